#pragma once
// One text in both languages: a row of the "Localization" table.
#include <string>

class RowReader;

struct LocalizeData {
    std::string key;
    std::string eng;
    std::string kor;

    static LocalizeData FromRow(const RowReader& r);
};
