#pragma once
// Body of a shield tank: plain shots by its table row; it runs the base attack loop unchanged.
#include "battle/tanks/MyTank.h"

class ShieldTank : public MyTank {};
