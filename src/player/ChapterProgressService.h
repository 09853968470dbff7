#pragma once
// The server side of chapter progress: storing a chapter best, and reporting a cleared chapter to the
// linked Quillbay account. The sign-in controller provides it; without one a best is kept in the save
// data only.
#include "engine/Routine.h"

class ChapterProgressService {
public:
    virtual engine::Routine StoreChapterBest(int chapter, int wave, int score) = 0;
    // Runs before the best of a cleared chapter is stored, while an account is linked.
    virtual engine::Routine ReportChapterClear(int chapter);

protected:
    ~ChapterProgressService() = default;
};
