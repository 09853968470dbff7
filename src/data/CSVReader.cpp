/*
 * Turns table text into typed rows. Read fetches the text through a loader and passes it to Parse,
 * which splits it into lines, takes the first as the header and splits each later line into cells.
 * MakeCell then cleans a cell and tries it as an integer, then as a float, and otherwise keeps it
 * as text. The split functions return views into the caller's text, so that text must outlive
 * them; the finished rows own their data.
 */
#include "data/CSVReader.h"

#include <charconv>
#include <limits>
#include <memory>

#include "data/DataError.h"
#include "engine/Engine.h"
#include "engine/Resources.h"

namespace {

bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && IsNumberSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsNumberSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The search resumes after the inserted text, so a replacement is not itself replaced.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

}  // namespace

CSVReader::TextLoader CSVReader::EngineLoader() {
    // The engine is looked up at each load, not when the loader is made.
    return [](std::string_view path) { return engine::Engine::Current().Res().LoadText(path); };
}

CSVReader::TextLoader CSVReader::FolderLoader(const std::filesystem::path& assetsDir) {
    // Shared ownership keeps the resources alive as long as some copy of the loader exists.
    auto res = std::make_shared<engine::Resources>(assetsDir);
    return [res](std::string_view path) { return res->LoadText(path); };
}

std::string CSVReader::FileName(std::string_view infileName) { return "CSV/" + std::string(infileName) + ".csv"; }

std::vector<CsvRow> CSVReader::Read(std::string_view infileName, const TextLoader& loader) {
    // The loader gets the path without its extension; only the error message names the .csv file.
    std::optional<std::string> text = loader("CSV/" + std::string(infileName));
    if (!text) throw DataError(FileName(infileName), 0, "", "the table file is missing");
    return Parse(*text);
}

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            // A two-character break counts once in either order, while "\n\n" gives an empty line
            // between. Quotes are not considered here, so a break inside a quoted cell still ends
            // the line.
            char pair = c == '\r' ? '\n' : '\r';
            i += (i + 1 < text.size() && text[i + 1] == pair) ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // Text ending in a line break yields a last empty line, which Parse skips.
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
    // A comma separates cells when the rest of the line holds an even number of quotes.
    std::size_t quotesAfter = 0;
    for (char c : line)
        if (c == '"') ++quotesAfter;
    // For 1,"a,b",2 the first comma has two quotes after it and splits, the inner one has one and
    // stays, and the last has none and splits, giving three cells.
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.push_back(line.substr(start));
    return cells;
}

bool CSVReader::ParseInt32(std::string_view text, std::int32_t& out) {
    std::string_view s = TrimSpace(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    long long value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the sum far from overflow however long the input is. The
        // bound is one above the largest int32 so that -2147483648 gets through; the check after
        // the sign is applied refuses +2147483648.
        if (value > 2147483648LL) return false;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

bool CSVReader::ParseFloat(std::string_view text, float& out) {
    std::string_view s = TrimSpace(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // digits [. digits] [e [sign] digits], with at least one digit before the exponent
    std::size_t i = 0, digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    // "5." and ".5" both pass, a lone "." does not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expStart = j;
        while (j < s.size() && IsDigit(s[j])) ++j;
        // An exponent mark needs digits after it, so "1e" stays text.
        if (j == expStart) return false;
        i = j;
    }
    if (i != s.size()) return false;
    // from_chars takes neither '+' nor a bare leading '.', so hand it a normalised copy.
    std::string number = s.front() == '.' ? "0" + std::string(s) : std::string(s);
    float value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    // A number outside the range of float, such as 1e40, is refused here and the cell stays text.
    if (ec != std::errc() || ptr != number.data() + number.size()) return false;
    out = negative ? -value : value;
    return true;
}

CsvValue CSVReader::MakeCell(std::string_view raw) {
    std::size_t b = raw.find_first_not_of(TRIM_CHARS);
    std::string cell;
    if (b != std::string_view::npos) {
        std::size_t e = raw.find_last_not_of(TRIM_CHARS);
        cell.assign(raw.substr(b, e - b + 1));
    }
    // This matches a backslash followed by the letter n, two characters in the file. The
    // replacements come before typing, so "1<c>5" becomes the text 1,5.
    ReplaceAll(cell, "\\n", "\n");
    ReplaceAll(cell, "<br>", "\n");
    ReplaceAll(cell, "<c>", ",");
    std::int32_t i = 0;
    // Integers go first because ParseFloat would accept them too. 3000000000 does not fit an int32
    // and becomes a float; "007" becomes 7.
    if (ParseInt32(cell, i)) return i;
    float f = 0;
    if (ParseFloat(cell, f)) return f;
    return cell;
}

std::vector<CsvRow> CSVReader::Parse(std::string_view text) {
    // A byte-order mark from a spreadsheet export would otherwise become part of the first column name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<CsvRow> rows;
    std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < 2) return rows;

    std::vector<std::string> names;
    // Header names are kept exactly as written: neither quotes nor spaces are trimmed, so lookups
    // must match them to the character.
    for (std::string_view n : SplitCells(lines[0])) names.emplace_back(n);
    auto header = std::make_shared<const CsvHeader>(std::move(names));
    const std::size_t columns = header->names.size();

    for (std::size_t l = 1; l < lines.size(); ++l) {
        std::vector<std::string_view> raw = SplitCells(lines[l]);
        // A line whose first cell is empty is skipped, even if later cells are filled.
        if (raw.empty() || raw.front().empty()) continue;
        // Cells beyond the header are dropped; a short line gives a row that lacks the last
        // columns.
        std::size_t n = std::min(columns, raw.size());
        std::vector<CsvValue> cells;
        cells.reserve(n);
        for (std::size_t j = 0; j < n; ++j) cells.push_back(MakeCell(raw[j]));
        rows.emplace_back(header, std::move(cells), static_cast<int>(l + 1));
    }
    return rows;
}
