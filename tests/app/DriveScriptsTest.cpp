#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../ShellWord.h"
#include "../TempFolder.h"
#include "app/DriveScript.h"
#include "app/QuillbayStandIn.h"

// Every tests/drive/*.drive script, run by the real executable as a person would run it. The
// comment lines at a script's top may say `# data: fresh` (a new data folder, the default),
// `# exit: N` (the exit code the script must end with, 0 unless given) and `# window: yes` (played
// in the window, under SDL's offscreen driver), `# developer: yes` (the developer panel), and
// `# stand-in: quillbay` (a Quillbay platform stand-in runs on loopback and the profile's
// configuration points at it) with `# stand-in-reports: N` (the chapter clear reports it must have
// counted when the script ends). A script runs in its own folder, where the files it writes land.
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Scripts() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(BRASSHOLD_SOURCE_DIR "/tests/drive"))
        if (entry.path().extension() == ".drive") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DriveScriptsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DriveScriptsTest, RunsToItsExpectedEnd) {
    const fs::path script = fs::path(BRASSHOLD_SOURCE_DIR "/tests/drive") / (GetParam() + ".drive");
    std::string error;
    const auto parsed = DriveScript::Parse(Read(script), error);
    ASSERT_TRUE(parsed) << error;
    int wantedExit = 0, wantedReports = -1;
    bool window = false, developer = false, platformStandIn = false;
    for (const auto& [name, value] : parsed->header) {
        if (name == "data") {
            ASSERT_EQ(value, "fresh") << "the only data a script may ask for is a fresh folder";
        }
        if (name == "exit") wantedExit = std::stoi(value);
        if (name == "window") window = value == "yes";
        if (name == "developer") developer = value == "yes";
        if (name == "stand-in") {
            ASSERT_EQ(value, "quillbay") << "the only stand-in is quillbay";
            platformStandIn = true;
        }
        if (name == "stand-in-reports") wantedReports = std::stoi(value);
    }
    TempFolder folder;
    QuillbayStandIn platform;
    if (platformStandIn) {
        ASSERT_TRUE(platform.Start());
        fs::create_directories(folder / "data");
        std::ofstream(folder / "data" / "config.json") << "{\"quillbay_host\": \"" << platform.Url() << "\"}";
    }
    const fs::path out = folder / "out.txt", err = folder / "err.txt";
    const std::string command = "cd " + ShellQuoted(folder.Path()) + " && " +
                                (window ? "SDL_VIDEODRIVER=offscreen " : "") + ShellQuoted(BRASSHOLD_BINARY) +
                                " drive --script " + ShellQuoted(script) + " --data-dir " + ShellQuoted(folder / "data") +
                                " --assets " + ShellQuoted(BRASSHOLD_SOURCE_DIR "/assets") + (window ? " --window" : "") +
                                (developer ? " --developer" : "") + " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), wantedExit) << Read(err);
    if (wantedReports >= 0) {
        EXPECT_EQ(platform.ReportCount(), wantedReports) << "clear reports at the stand-in";
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, DriveScriptsTest, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
