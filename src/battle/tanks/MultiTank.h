#pragma once
// Body of a multi-shot tank: plain shots by its table row; it runs the base attack loop unchanged.
#include "battle/tanks/MyTank.h"

class MultiTank : public MyTank {};
