#pragma once
// The three records that are stored in the player's server tables, their table names, and a
// record's text on its way to them.
#include <string>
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

// One record's stored text on its way to the server.
struct RecordText {
    DATA_TYPE type;
    std::string data;
};
