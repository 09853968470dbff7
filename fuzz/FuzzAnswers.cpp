// Back-end answers as the game reads them: rows of "S"/"N" cells, ranking scores, the stored
// chapter bests and nickname texts, and the server time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "backend/BackendResult.h"
#include "backend/InDateClock.h"
#include "online/BestScoreText.h"
#include "player/TimeTicks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // With exceptions turned off, text that is not JSON gives a discarded value instead of a
    // throw. Such input skips the rows and still reaches the plain text parsers below.
    nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (!body.is_discarded()) {
        BackendResult answer = BackendResult::Ok(std::move(body));
        for (const BackendRow& row : answer.Rows()) {
            for (const char* column : {"data", "score", "rank", "wavescore", "extranickname", "wave", "inDate"}) {
                row.Text(column);
                // A cell that gives no number skips the score conversions; the same cell has
                // already been read as text.
                if (auto n = row.Number(column)) {
                    BestScoreText::UnpackEventScore(*n);
                    BestScoreText::WholeInt(*n);
                }
            }
        }
    }
    OrderedMap<int, ChapterData> bests;
    // What the parser made of the input is handed straight to the formatter, so the two are run as
    // a pair on whatever entries the text produced.
    BestScoreText::ParseChapterWaves(text, bests);
    BestScoreText::FormatChapterWaves(bests);
    BestScoreText::ParseExtraNickname(text);
    TimeTicks::ParseDateTime(text);
    InDateClock::Parse(text);
    return 0;
}
