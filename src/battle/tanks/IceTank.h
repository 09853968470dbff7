#pragma once
// Body of an ice tank: plain shots that slow by its table row; it runs the base attack loop unchanged.
#include "battle/tanks/MyTank.h"

class IceTank : public MyTank {};
