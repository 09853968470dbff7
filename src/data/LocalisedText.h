#pragma once
// A text of the localisation table, by key or by name; empty while the tables are not loaded, so
// that a sign-in dialog before the tables still opens.
#include <string>
#include <string_view>

#include "data/E_LocalizeKey.h"

class LocalisedText {
public:
    static const std::string& Of(E_LocalizeKey key);
    static const std::string& Of(std::string_view key);
};
