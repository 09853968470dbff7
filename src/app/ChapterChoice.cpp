/*
 * Finds the playable chapters by testing, for each chapter number, whether its script file exists
 * in the assets folder, and words the result for a message.
 */
#include "app/ChapterChoice.h"

#include <algorithm>
#include <system_error>

#include "core/ConstValue.h"
#include "data/CSVReader.h"
#include "data/DataTable.h"

namespace {

bool HasScript(const std::filesystem::path& assetsDir, int chapter) {
    std::error_code ec;
    return std::filesystem::is_regular_file(
        assetsDir / CSVReader::FileName(DataTable::ChapterTableName(chapter)), ec);
}

}  // namespace

std::vector<int> ChapterChoice::Available(const std::filesystem::path& assetsDir) {
    std::vector<int> chapters;
    // The event map's index lies far above the normal chapters, so this loop tests every number
    // below it and gaps are allowed.
    for (int chapter = 1; chapter < ConstValue::EVENTMAP_INDEX; ++chapter)
        if (HasScript(assetsDir, chapter)) chapters.push_back(chapter);
    if (HasScript(assetsDir, ConstValue::EVENTMAP_INDEX)) chapters.push_back(ConstValue::EVENTMAP_INDEX);
    return chapters;
}

std::string ChapterChoice::Describe(const std::vector<int>& chapters) {
    if (chapters.empty()) return "none";
    std::string text;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        // The last entry is joined with "and": 1, 2, 999 gives "1, 2 and 999 (the event map)".
        if (i > 0) text += i + 1 == chapters.size() ? " and " : ", ";
        text += std::to_string(chapters[i]);
        if (chapters[i] == ConstValue::EVENTMAP_INDEX) text += " (the event map)";
    }
    return text;
}
