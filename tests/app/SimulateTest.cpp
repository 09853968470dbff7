#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SimulateCommand.h"

namespace {

std::filesystem::path FreshProfile(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("sim-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

int Simulate(const std::vector<std::string>& args, std::string& out, std::string& err) {
    const CommandLine cl = CommandLine::Parse(args, {"chapter", "deck", "bot", "seed", "runs", "level", "data-dir", "assets"});
    std::ostringstream o, e;
    const int code = RunSimulate(cl, o, e);
    out = o.str();
    err = e.str();
    return code;
}

TEST(SimulateTest, Smoke) {
    const auto profile = FreshProfile("smoke");
    std::string out, err;
    EXPECT_EQ(Simulate({"simulate", "--chapter", "1", "--bot", "greedy", "--seed", "1", "--json", "--data-dir", profile.string(),
                        "--assets", BRASSHOLD_SOURCE_DIR "/assets"},
                       out, err),
              0)
        << err;
    std::cout << out << err;
}

}  // namespace
