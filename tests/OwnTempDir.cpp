// Every test process gets a temporary folder of its own, removed when it ends, so tests that run
// side by side never share settings files, databases or pictures through the common one.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct OwnTempDir {
    std::string path;
    OwnTempDir() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "brasshold-test-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data())) {
            path = pattern;
            ::setenv("TEST_TMPDIR", path.c_str(), 1);  // what ::testing::TempDir() answers
        }
    }
    ~OwnTempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

const OwnTempDir g_ownTempDir;

}  // namespace
