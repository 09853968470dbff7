// Every test process gets a temporary folder of its own, removed when it ends, so tests that run
// side by side never share settings files, databases or pictures through the common one.
#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <memory>

#include "TempFolder.h"

namespace {

struct OwnTempDir {
    std::unique_ptr<TempFolder> folder;
    OwnTempDir() {
        try {
            folder = std::make_unique<TempFolder>(std::filesystem::temp_directory_path(), "brasshold-test");
            ::setenv("TEST_TMPDIR", folder->Path().c_str(), 1);  // what ::testing::TempDir() answers
        } catch (const std::exception&) {
            // Without a folder of its own the process shares the common one.
        }
    }
};

const OwnTempDir g_ownTempDir;

}  // namespace
