#pragma once
// What each store product grants, shown in the common reward popup (which adds it to the records):
// "gem_1" and "gem_2" the gems of the money rows 4 and 5, "package_1" 3000 gems and the weekly
// package marked bought, "package_2" 300 gems, 350000 gold and 30 pieces of tank 4, offered once.
#include <string>
#include <vector>

#include "data/StoreData.h"

class ShopProducts {
public:
    static constexpr const char* Package1_InappCode = "package_1";
    static constexpr int Package1_Gem = 3000;
    static constexpr const char* Package2_InappCode = "package_2";
    static constexpr int Package2_Gem = 300;
    static constexpr int Package2_Gold = 350000;
    static constexpr int Package2_pieceIndex = 4;
    static constexpr int Package2_pieceCount = 30;
    static inline const std::vector<std::string> Gem_InappCode = {"", "gem_1", "gem_2"};

    // Grants a paid product; false for a product that grants nothing (it is still recorded).
    static bool Grant(const std::string& productId);

    // The store rows of one tab, in table order.
    static std::vector<StoreData> TabRows(int tapType);
    // Row `position` of the tab; none when the table has fewer.
    static const StoreData* TabRow(int tapType, std::size_t position);
};
