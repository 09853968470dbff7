/*
 * Picks folders from environment variables first and then from fallback places, creating none of
 * them.
 */
#include "engine/Paths.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

fs::path Paths::DefaultDataDir() {
    // A variable set to an empty string counts as unset.
    if (const char* d = std::getenv("BRASSHOLD_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "brasshold";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/brasshold";
    return fs::current_path() / ".brasshold";
}

fs::path Paths::DefaultAssetsDir() {
    if (const char* a = std::getenv("BRASSHOLD_ASSETS"); a && *a) return a;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An unreadable link or missing folder leads on to the working directory instead of throwing.
    if (!ec) {
        fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside;
    }
    return fs::current_path() / "assets";
}

}  // namespace engine
