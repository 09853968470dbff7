/*
 * Parses a sprite listing line by line into an atlas that keeps the names twice: a vector for file
 * order and a set for lookups. A bad line throws, so the caller never receives a partly filled
 * atlas.
 */
#include "engine/Atlas.h"

#include <stdexcept>

namespace engine {

Atlas Atlas::Parse(std::string name, std::string_view text, std::string_view source) {
    Atlas atlas;
    atlas.name_ = std::move(name);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark from an editor
    std::size_t lineNo = 0;
    while (!text.empty()) {
        // Counted before blank lines and comments are skipped, so error messages give the line as
        // an editor shows it.
        ++lineNo;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still read; the text then becomes empty and ends the
        // loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        for (char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                throw std::runtime_error(std::string(source) + " line " + std::to_string(lineNo) +
                                         ": sprite name contains a control character");
        std::string sprite(line);
        // The set takes its own copy, as the name is still needed for the message and the vector.
        // Names compare byte for byte, so case matters.
        if (!atlas.index_.insert(sprite).second)
            throw std::runtime_error(std::string(source) + " line " + std::to_string(lineNo) + ": sprite \"" + sprite +
                                     "\" is listed twice");
        atlas.sprites_.push_back(std::move(sprite));
    }
    return atlas;
}

}  // namespace engine
