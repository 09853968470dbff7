#include "engine/Resources.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    for (const char* ext : {".csv", ".txt", ".json", ""}) {
        std::filesystem::path file = root_ / (std::string(path) + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    return std::nullopt;
}

}  // namespace engine
