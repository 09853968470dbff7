// Every data table with one of them replaced by the input (the first byte picks which): a broken
// table must end in a DataError naming it, never in a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "data/DataError.h"
#include "data/DataTable.h"
#include "data/DataValidator.h"

namespace {
const CSVReader::TextLoader& Shipped() {
    static const CSVReader::TextLoader loader =
        CSVReader::FolderLoader(std::getenv("BRASSHOLD_ASSETS") ? std::getenv("BRASSHOLD_ASSETS") : "assets");
    return loader;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& names = DataTable::TableNames();
    const std::string replaced = "CSV/" + names[data[0] % names.size()];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    DataTable table([&](std::string_view path) -> std::optional<std::string> {
        if (path == replaced) return text;
        return Shipped()(path);
    });
    try {
        table.LoadData();
        DataValidator::CheckChapterScripts(table);
        DataValidator::CheckTexts(table);
    } catch (const DataError&) {
    }
    return 0;
}
