#pragma once
// A fresh, empty folder, removed again with everything in it when the object goes. Tests and
// benchmarks take their scratch folders from here.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class TempFolder {
public:
    // A new folder named `prefix`-XXXXXX under `parent`.
    explicit TempFolder(const std::filesystem::path& parent = DefaultParent(), const std::string& prefix = "brasshold") {
        std::string pattern = (parent / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed under " + parent.string());
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // The test process's own folder when it has one (TEST_TMPDIR, what ::testing::TempDir() answers),
    // else the system's.
    static std::filesystem::path DefaultParent() {
        if (const char* own = std::getenv("TEST_TMPDIR"); own && *own) return own;
        return std::filesystem::temp_directory_path();
    }

private:
    std::filesystem::path path_;
};
