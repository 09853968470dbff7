#pragma once
// A line of three deck positions; a deck always shows at least six positions.
#include <array>

#include "engine/Component.h"
#include "engine/Ref.h"

class InvenDeckTank;

class InvenDeckTankLine : public engine::Component {
public:
    static constexpr int LineItemMax = 3;
    std::array<engine::Ref<InvenDeckTank>, LineItemMax> deck;

    void Init(int select, int line);

private:
    int _selectDeck = 0;
    int _lineIdx = 0;
};
