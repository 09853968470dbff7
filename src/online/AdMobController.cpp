#include "online/AdMobController.h"
