/*
 * Runs the check-data command in-process against real asset folders and reads its exit code and
 * its two output streams. The codes pinned here are 0 for sound tables, 1 for a fault in the data
 * and 2 for a folder that has no tables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/CheckDataCommand.h"
#include "app/CommandLine.h"
#include "data/DataTable.h"
#include "../TestFiles.h"

namespace {

namespace fs = std::filesystem;


// Hands back both streams through out and err, replacing what they held, and returns the exit
// code.
int RunOn(const fs::path& assets, std::string& out, std::string& err) {
    std::ostringstream o, e;
    int rc = RunCheckData(CommandLine::Parse({"check-data", "--assets", assets.string()}, {"assets"}), o, e);
    out = o.str();
    err = e.str();
    return rc;
}

TEST(CheckDataCommandTest, ShippedAssetsPassAndEveryTableIsListed) {
    std::string out, err;
    ASSERT_EQ(RunOn(ShippedAssets(), out, err), 0) << err;
    EXPECT_EQ(err, "");
    for (const std::string& table : DataTable::TableNames())
        EXPECT_NE(out.find("  " + table + " "), std::string::npos) << table;
    EXPECT_TRUE(std::regex_search(out, std::regex("TankBaseData +14 rows"))) << out;
    EXPECT_NE(out.find("Chapter/Chapter01"), std::string::npos);
    EXPECT_NE(out.find("Chapter/Event01"), std::string::npos);
}

TEST(CheckDataCommandTest, OneBrokenCellIsNamedByFileLineAndColumn) {
    fs::path copy = fs::path(::testing::TempDir()) / "brasshold_checkdata_copy";
    // Clears what an interrupted run may have left, so the copy starts empty. The shipped assets
    // themselves are not changed.
    fs::remove_all(copy);
    fs::create_directories(copy);
    fs::copy(ShippedAssets() / "CSV", copy / "CSV", fs::copy_options::recursive);

    // Line 4 of the monster table: its "Hp" (column 3) becomes a text.
    fs::path file = copy / "CSV" / "MonsterBaseData.csv";
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    in.close();
    ASSERT_GT(lines.size(), 4u);
    std::string& line = lines[3];
    // The third cell lies between the second and third commas. This plain search ignores quotes,
    // so a quoted comma earlier in the row would shift it.
    std::size_t c1 = line.find(','), c2 = line.find(',', c1 + 1), c3 = line.find(',', c2 + 1);
    line.replace(c2 + 1, c3 - c2 - 1, "tough");
    std::ofstream outFile(file, std::ios::trunc);
    for (const std::string& l : lines) outFile << l << "\n";
    // Closed before the command runs, so it reads the complete file.
    outFile.close();

    std::string out, err;
    EXPECT_EQ(RunOn(copy, out, err), 1);
    EXPECT_NE(err.find("CSV/MonsterBaseData.csv, line 4, column 3 \"Hp\""), std::string::npos) << err;
    EXPECT_NE(err.find("tough"), std::string::npos) << err;
    fs::remove_all(copy);
}

TEST(CheckDataCommandTest, AFolderWithoutTablesIsAUsageError) {
    std::string out, err;
    EXPECT_EQ(RunOn(fs::path(::testing::TempDir()) / "no_such_assets_folder", out, err), 2);
    EXPECT_NE(err.find("no CSV folder"), std::string::npos);
}

}  // namespace
