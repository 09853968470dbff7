/*
 * Reads, writes and searches the list of taken wave rewards. Format can write the list as if one
 * more wave were taken while leaving the list itself unchanged, so the text of the next state can
 * be made before that state is adopted.
 */
#include "online/ChapterWaveRewardText.h"

#include <algorithm>

#include "online/StoredText.h"

std::vector<std::string> ChapterWaveRewardText::Parse(std::string_view text, Taken& into) {
    std::vector<std::string> unread;
    for (std::string_view piece : StoredText::Split(text, ';')) {
        if (piece.empty()) continue;
        const std::size_t tilde = piece.find('~');
        int chapter = 0;
        if (tilde == std::string_view::npos || !StoredText::ToInt(piece.substr(0, tilde), chapter) || chapter < 0) {
            unread.emplace_back(piece);
            continue;
        }
        // The chapter is created even if no wave follows: "3~;" is held as chapter 3 with an empty
        // list.
        std::vector<int>& waves = into[chapter];
        for (std::string_view w : StoredText::Split(piece.substr(tilde + 1), '_')) {
            if (w.empty()) continue;
            int wave = 0;
            if (!StoredText::ToInt(w, wave)) {
                // The chapter is put back in front, so "2~5_x_;" keeps wave 5 and returns "2~x".
                unread.push_back(std::to_string(chapter) + "~" + std::string(w));
                continue;
            }
            if (std::find(waves.begin(), waves.end(), wave) == waves.end()) waves.push_back(wave);
        }
    }
    return unread;
}

std::string ChapterWaveRewardText::Format(const Taken& taken, int chapter, int wave) {
    std::string text;
    bool written = false;
    auto one = [&text](int c, const std::vector<int>& waves, const int* extra) {
        text += std::to_string(c) + "~";
        for (int w : waves) text += std::to_string(w) + "_";
        if (extra) text += std::to_string(*extra) + "_";
        text += ";";
    };
    for (const auto& [c, waves] : taken) {
        // With chapter 0 holding 5 and 10, wave 15 gives "0~5_10_15_;". A wave already held is not
        // written twice, and the default -1 adds nothing.
        const bool adds = c == chapter && wave >= 0 && std::find(waves.begin(), waves.end(), wave) == waves.end();
        one(c, waves, adds ? &wave : nullptr);
        written = written || c == chapter;
    }
    // A chapter the list does not hold yet comes last, as it will once the wave is added.
    if (!written && chapter >= 0 && wave >= 0) one(chapter, {}, &wave);
    return text;
}

bool ChapterWaveRewardText::Holds(const Taken& taken, int chapter, int wave) {
    const std::vector<int>* waves = taken.Find(chapter);
    return waves && std::find(waves->begin(), waves->end(), wave) != waves->end();
}
