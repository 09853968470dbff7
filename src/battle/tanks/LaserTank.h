#pragma once
// Body of a laser tank: its beam comes from its bullet type; it runs the base attack loop unchanged.
#include "battle/tanks/MyTank.h"

class LaserTank : public MyTank {};
