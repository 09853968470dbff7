#pragma once
// A line of four tanks of the collection, laid out by table index: slot i of line L is the tank
// with index L x 4 + i.
#include <array>

#include "engine/Component.h"
#include "engine/Ref.h"

class TankSlotBase;

class InvenTankLine : public engine::Component {
public:
    static constexpr int LineTankMax = 4;
    std::array<engine::Ref<TankSlotBase>, LineTankMax> tank;

    void Init(int line, int selectDeck);
    void DeckChangeUpdateLine(int selectDeck);
    void SelectOnOffUpdate(int listindex, bool isOn);

private:
    int _lineIdx = 0;
};
