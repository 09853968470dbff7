#include "player/ChapterProgressService.h"

// Nothing to report to until the account link is built.
engine::Routine ChapterProgressService::ReportChapterClear(int) { co_return; }
