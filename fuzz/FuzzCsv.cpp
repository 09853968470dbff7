// The CSV reader on any text: splitting lines and cells, and typing every cell.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/CSVReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CSVReader::Parse(text);
    for (std::string_view line : CSVReader::SplitLines(text))
        for (std::string_view cell : CSVReader::SplitCells(line)) CSVReader::MakeCell(cell);
    return 0;
}
