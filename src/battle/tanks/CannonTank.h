#pragma once
// Body of a cannon: plain shots, splash by its table row; it runs the base attack loop unchanged.
#include "battle/tanks/MyTank.h"

class CannonTank : public MyTank {};
