/*
 * Checks the CSV parser from whole tables down to its two splitters. The case table gives a text
 * and the typed cells it must yield, and one parameterized test compares them. Further tests cover
 * file lines, a missing table, and agreement between the hand-written splitters and the regular
 * expressions they stand for, on random input.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "data/CSVReader.h"
#include "data/DataError.h"

namespace {

// Expected cell: which type and what value.
struct Cell {
    std::string column;
    CsvValue value;
};
struct ParseCase {
    const char* name;
    std::string text;
    std::vector<std::vector<Cell>> rows;  // only the listed columns are checked, and their count
};

// GoogleTest finds this function by its name and uses it to print the parameter, so a failure
// shows the case name and not raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// Puts the type in front of the value, so comparing two descriptions checks both: a whole 3 reads
// "int 3" and a float reads "float 3.000000". The final get throws if the value holds none of the
// three types.
std::string Describe(const CsvValue& v) {
    if (IsInt(v)) return "int " + std::to_string(std::get<std::int32_t>(v));
    if (IsFloat(v)) return "float " + std::to_string(std::get<float>(v));
    return "text \"" + std::get<std::string>(v) + "\"";
}

class CSVParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CSVParseTest, YieldsExpectedCells) {
    const ParseCase& c = GetParam();
    std::vector<CsvRow> rows = CSVReader::Parse(c.text);
    // Must stop the test on a mismatch, because the loop indexes c.rows by the parsed row count.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The number of columns is compared as well, so a column that should be absent, as after a
        // short line, cannot slip through.
        EXPECT_EQ(rows[r].ColumnNames().size(), c.rows[r].size()) << "row " << r;
        for (const Cell& cell : c.rows[r]) {
            const CsvValue* got = rows[r].Find(cell.column);
            ASSERT_NE(got, nullptr) << "row " << r << " lacks " << cell.column;
            EXPECT_EQ(Describe(*got), Describe(cell.value)) << "row " << r << " column " << cell.column;
        }
    }
}

using I = std::int32_t;
// The edges matter most here: 2147483647 is the largest 32-bit whole number, so one more turns
// into a float. An empty first cell drops the line, while a quoted empty one keeps it.
const ParseCase kCases[] = {
    {"Empty", "", {}},
    {"HeaderOnly", "name,count", {}},
    {"HeaderAndLineBreak", "name,count\n", {}},
    {"QuotedComma", "name,count\n\"a,b\",7", {{{"name", std::string("a,b")}, {"count", I{7}}}}},
    {"BreakAndCommaEscapes", "t\nHello<br>world<c> again", {{{"t", std::string("Hello\nworld, again")}}}},
    {"BackslashN", "t\nHello\\nworld", {{{"t", std::string("Hello\nworld")}}}},
    {"NumberTyping",
     "a,b,c,d,e,f,g\n3,3.0,1e3,-4,abc,,\" 12 \"",
     {{{"a", I{3}}, {"b", 3.0f}, {"c", 1000.0f}, {"d", I{-4}}, {"e", std::string("abc")}, {"f", std::string("")},
       {"g", I{12}}}}},
    {"WholeNumberBeyond32BitsIsFloat", "a,b\n2147483647,2147483648", {{{"a", I{2147483647}}, {"b", 2147483648.0f}}}},
    {"SignedAndSpaced", "a,b,c\n+5, -6 ,- 7", {{{"a", I{5}}, {"b", I{-6}}, {"c", std::string("- 7")}}}},
    {"FirstCellEmptySkipsLine", "a,b,c\n,5,6\n1,2,3", {{{"a", I{1}}, {"b", I{2}}, {"c", I{3}}}}},
    {"BlankLinesSkipped", "a\n\n1\n\n2\n", {{{"a", I{1}}}, {{"a", I{2}}}}},
    {"LongLineCut", "a,b\n1,2,3,4", {{{"a", I{1}}, {"b", I{2}}}}},
    {"ShortLineLacksColumns", "a,b,c\n1,2", {{{"a", I{1}}, {"b", I{2}}}}},
    {"LaterDuplicateColumnWins", "a,b,a\n1,2,3", {{{"a", I{3}}, {"b", I{2}}}}},
    {"DuplicateBeyondShortLine", "a,b,a\n1,2", {{{"a", I{1}}, {"b", I{2}}}}},
    {"FourLineBreaks", "a\r\n1\n\r2\n3\r4", {{{"a", I{1}}}, {{"a", I{2}}}, {{"a", I{3}}}, {{"a", I{4}}}}},
    {"QuotedEmptyFirstCellKept", "a,b\n\"\",5", {{{"a", std::string("")}, {"b", I{5}}}}},
    {"QuotesTrimmedOnlyAtEnds", "a\n\"\"x\"y\"\"", {{{"a", std::string("x\"y")}}}},
    {"ByteOrderMark", "\xEF\xBB\xBFindex\n4", {{{"index", I{4}}}}},
};

// The case name becomes part of the test name, so it must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, CSVParseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CSVReaderTest, RowsKnowTheirFileLine) {
    std::vector<CsvRow> rows = CSVReader::Parse("a,b\n\n1,2\n,9\n3,4");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Line(), 3);
    EXPECT_EQ(rows[1].Line(), 5);
    EXPECT_EQ(rows[1].ColumnNumber("b"), 2);
}

TEST(CSVReaderTest, MissingTableIsADataError) {
    // An empty optional is how a loader says that the table does not exist.
    auto none = [](std::string_view) { return std::optional<std::string>(); };
    try {
        CSVReader::Read("NoSuchTable", none);
        FAIL() << "expected a DataError";
    } catch (const DataError& e) {
        EXPECT_EQ(e.File(), "CSV/NoSuchTable.csv");
    }
}

// Splits the way a regex split does: the pieces between matches, including empty ones.
std::vector<std::string> RegexSplit(const std::string& s, const std::regex& re) {
    std::vector<std::string> out;
    auto begin = s.cbegin();
    std::smatch m;
    // The pattern must not match empty text: begin would then stay where it is and the loop would
    // never end.
    while (std::regex_search(begin, s.cend(), m, re)) {
        out.emplace_back(begin, m[0].first);
        begin = m[0].second;
    }
    // Adds what follows the last match, so there is at least one piece, even for empty input.
    out.emplace_back(begin, s.cend());
    return out;
}

std::vector<std::string> ToStrings(const std::vector<std::string_view>& v) { return {v.begin(), v.end()}; }

// Random lines over the characters that matter to the splitters agree with the regular expressions.
TEST(CSVReaderTest, HandSplittersMatchTheRegularExpressions) {
    const std::regex cellRe{std::string(CSVReader::SPLIT_RE)};
    const std::regex lineRe{std::string(CSVReader::LINE_SPLIT_RE)};
    const char alphabet[] = {'a', ',', '"', ' ', '1', '\r', '\n'};
    // The fixed seed gives the same 3000 strings on each run, so a failure can be repeated.
    std::mt19937 gen(12345);
    for (int round = 0; round < 3000; ++round) {
        std::string s;
        int len = static_cast<int>(gen() % 14);
        // The array is a list of single characters with no closing zero, so its size is exactly
        // the number of choices.
        for (int i = 0; i < len; ++i) s += alphabet[gen() % sizeof(alphabet)];
        EXPECT_EQ(ToStrings(CSVReader::SplitLines(s)), RegexSplit(s, lineRe)) << "lines of [" << s << "]";
        std::string line;
        // The cell splitter works on one line, so the line breaks are taken out first.
        for (char c : s)
            if (c != '\r' && c != '\n') line += c;
        EXPECT_EQ(ToStrings(CSVReader::SplitCells(line)), RegexSplit(line, cellRe)) << "cells of [" << line << "]";
    }
}

}  // namespace
