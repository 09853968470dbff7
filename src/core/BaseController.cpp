#include "core/BaseController.h"
