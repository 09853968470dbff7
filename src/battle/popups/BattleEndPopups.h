#pragma once
// Hands the end of a battle to its popups: the first defeat opens the continue offer, whose answers
// go back to the battle controller, and the recorded result opens the result popup.
class GameController;

class BattleEndPopups {
public:
    static void Wire(GameController& game);
};
