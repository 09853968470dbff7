#include "shell/BaseController.h"
