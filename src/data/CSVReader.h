#pragma once
// Reads one comma-separated table from the game's resources ("CSV/{name}") into rows of typed cells:
// each cell is an integer when it reads as one, else a float when it reads as one, else a text.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CsvRow.h"

class CSVReader {
public:
    // The cell separator: a comma followed by an even number of quotes up to the end of the line,
    // i.e. a comma outside a quoted cell. SplitCells does the same without a regex engine.
    static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    // The line separator, alternatives tried in this order. SplitLines does the same.
    static constexpr std::string_view LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
    // Characters trimmed from both ends of a cell.
    static constexpr std::string_view TRIM_CHARS = "\"";

    // Loads a text resource by path ("CSV/TankBaseData"); nothing when there is no such resource.
    using TextLoader = std::function<std::optional<std::string>(std::string_view)>;
    // Text resources of the running engine.
    static TextLoader EngineLoader();
    // Text resources of an assets folder, for tools and tests that run without an engine.
    static TextLoader FolderLoader(const std::filesystem::path& assetsDir);

    // Reads "CSV/{infileName}"; a missing table is a DataError.
    static std::vector<CsvRow> Read(std::string_view infileName, const TextLoader& loader);
    // The rows of a table text, in file order.
    static std::vector<CsvRow> Parse(std::string_view text);

    static std::vector<std::string_view> SplitLines(std::string_view text);
    static std::vector<std::string_view> SplitCells(std::string_view line);
    // Trims the quotes, replaces the escapes ("\n", "<br>", "<c>") and types the result.
    static CsvValue MakeCell(std::string_view raw);
    static bool ParseInt32(std::string_view text, std::int32_t& out);
    static bool ParseFloat(std::string_view text, float& out);

    // The file a table name stands for, as data errors name it: "CSV/TankBaseData.csv".
    static std::string FileName(std::string_view infileName);
};
