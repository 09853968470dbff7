#pragma once
// A chapter's best wave and score, held by the save data; no table fills it.
struct ChapterData {
    int chapterIndex = 0;
    int waveindex = 0;
    int score = -1;  // -1: not recorded

    ChapterData() = default;
    ChapterData(int chapter, int wave, int bestScore) : chapterIndex(chapter), waveindex(wave), score(bestScore) {}
};
