#pragma once
// The shop's one-second message (not enough money), shown above every open popup.
#include <string>

class ShopMessage {
public:
    static void Show(const std::string& text);
};
