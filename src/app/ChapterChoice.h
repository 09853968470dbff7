#pragma once
// The chapters an assets folder holds a wave script for, so that the command line can refuse a
// chapter that is not there with a usage error that lists the ones that are.
#include <filesystem>
#include <string>
#include <vector>

class ChapterChoice {
public:
    // Chapter numbers from 1 with a script, then 999 when the event map has one.
    static std::vector<int> Available(const std::filesystem::path& assetsDir);
    // "1, 2, 3, 4, 5 and 999 (the event map)"; "none" when empty.
    static std::string Describe(const std::vector<int>& chapters);
};
