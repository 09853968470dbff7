#pragma once
// The three records that are stored in the player's server tables, and their table names.
#include <string_view>

enum class DATA_TYPE { E_BASE = 0, E_INVEN = 1, E_SHOP = 2 };

constexpr std::string_view TableNameOf(DATA_TYPE type) {
    switch (type) {
        case DATA_TYPE::E_BASE: return "basedata";
        case DATA_TYPE::E_INVEN: return "invendata";
        case DATA_TYPE::E_SHOP: return "shopdata";
    }
    return "";
}
