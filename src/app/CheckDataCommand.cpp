/*
 * Loads all data tables from an assets folder, runs the validator over them and prints the row
 * counts. The exit code is 0 for consistent data, 1 for a data error and 2 for a wrong command
 * line or a missing CSV folder.
 */
#include "app/CheckDataCommand.h"

#include <filesystem>
#include <iomanip>
#include <ostream>

#include "app/CommandLine.h"
#include "data/DataError.h"
#include "data/DataTable.h"
#include "data/DataValidator.h"
#include "engine/Paths.h"

int RunCheckData(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (std::string problem = cl.Problem({"assets", "data-dir"}); !problem.empty()) {
        err << "check-data: " << problem << "\nusage: brasshold check-data [--assets DIR]\n";
        return 2;
    }
    std::filesystem::path assets = cl.Has("assets") ? std::filesystem::path(cl.Get("assets")) : engine::Paths::DefaultAssetsDir();
    std::error_code ec;
    // The error code overload returns false for a missing or unreadable path instead of throwing,
    // so both end in the same message.
    if (!std::filesystem::is_directory(assets / "CSV", ec)) {
        err << "check-data: no CSV folder in the assets folder " << assets.string() << "\n";
        return 2;
    }
    // Loading and both checks come before the first output, so a DataError from them leaves out
    // empty and only err gets text.
    try {
        DataTable table(CSVReader::FolderLoader(assets));
        table.LoadData();
        std::vector<DataValidator::ScriptSummary> scripts = DataValidator::CheckChapterScripts(table);
        DataValidator::CheckTexts(table);

        out << "Tables in " << assets.string() << "\n";
        for (const auto& [name, rows] : table.RowCounts())
            out << "  " << std::left << std::setw(24) << name << std::right << std::setw(5) << rows << " rows\n";
        for (const DataValidator::ScriptSummary& s : scripts)
            out << "  " << std::left << std::setw(24) << s.table << std::right << std::setw(5) << s.rows << " rows, "
                << s.waves << " waves, " << s.monsters << " monsters\n";
        out << "All tables are consistent.\n";
        return 0;
    } catch (const DataError& e) {
        err << "check-data: " << e.what() << "\n";
        return 1;
    }
}
