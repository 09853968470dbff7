#pragma once
// One talk line of a tank's character: a row of the "CharTalk" table.
#include <string>

class RowReader;

struct CharTalkData {
    int key = 0;  // the tank index of the speaking character
    std::string kor;
    std::string eng;

    static CharTalkData FromRow(const RowReader& r);
};
