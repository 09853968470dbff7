/*
 * Provides address opening, the system language and device information on Linux. Device gathers
 * its facts once and keeps them, reading system files, the locale variables and an identifier
 * stored in the data directory. OpenURL passes an address to the installed handler only after
 * IsOpenableUrl accepts it. Failures go through Report, which prints them and keeps the latest
 * text for LastError; a later success does not clear it.
 */
#include "engine/Application.h"

#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <utility>

#include "engine/AtomicFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIdentifierFile = "device-id";
constexpr std::size_t kIdentifierLength = 32;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which a plain char above
    // 0x7f can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // The reverse search stops at the last character to keep, and base() points just past it. A
    // string of spaces is already empty by now, which this line handles as well.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    // A file that cannot be opened gives an empty string, which ReadModel treats as a missing
    // part.
    if (in) std::getline(in, line);
    return Trim(line);
}

// Accepts exactly what NewIdentifier produces: 32 digits in lowercase hexadecimal. Uppercase
// letters are refused, so changing the generator means changing this check, or stored identifiers
// would be replaced on the next run.
bool IsIdentifier(std::string_view id) {
    return id.size() == kIdentifierLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); });
}

std::string NewIdentifier() {
    std::random_device device;
    std::string id;
    static constexpr char kHex[] = "0123456789abcdef";
    while (id.size() < kIdentifierLength) {
        std::uint32_t word = device();
        // Each 32-bit word gives eight digits, lowest four bits first, so a full identifier takes
        // four words.
        for (int i = 0; i < 8 && id.size() < kIdentifierLength; ++i, word >>= 4) id += kHex[word & 0xf];
    }
    return id;
}

std::string ReadModel() {
    std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
    std::string product = FirstLine("/sys/class/dmi/id/product_name");
    // Trimming the joined text drops the separating space when either part is missing, and leaves
    // nothing when both are. Then the machine type from uname is used, or "PC" if that fails too.
    std::string model = Trim(vendor + " " + product);
    if (!model.empty()) return model;
    utsname u{};
    return ::uname(&u) == 0 ? std::string(u.machine) : std::string("PC");
}

std::string ReadOperatingSystem() {
    std::string os = "Linux";
    utsname u{};
    if (::uname(&u) == 0) os = std::string(u.sysname) + " " + u.release;
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            // Matches only at the start of the line; the key with its equals sign is 12
            // characters, which the substr below skips.
            if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
            std::string name = line.substr(12);
            // Quotes are removed only as a matching pair, and the size check keeps a lone quote
            // from counting as both ends.
            if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
                name = name.substr(1, name.size() - 2);
            // The first PRETTY_NAME found ends the search, even an empty one, so the second file
            // is read only if the first has no such line.
            return name.empty() ? os : os + " " + name;
        }
    }
    return os;
}

}  // namespace

Application::Application(fs::path dataDir) : dataDir_(std::move(dataDir)) {}

void Application::Report(std::string message) {
    error_ = std::move(message);
    std::cerr << "application: " << error_ << '\n';
}

bool Application::IsOpenableUrl(std::string_view url) {
    const std::string lower = Lower(url.substr(0, 8));
    std::size_t schemeLength = 0;
    for (std::string_view scheme : {"http://", "https://", "mailto:"})
        if (lower.rfind(scheme, 0) == 0) schemeLength = scheme.size();
    // A bare scheme with nothing after it is refused too.
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    // Printable ASCII only: callers percent-encode the rest, and a launcher must never see a
    // space, a newline or a byte it could read as an option.
    return std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Report("refused to open an address that is not a plain http, https or mailto address");
        return false;
    }
    // Recorded before the handler runs, so an address the system failed to open still counts as
    // the last one, while a refused address leaves the earlier one in place.
    lastUrl_.assign(url);
    if (!urlHandler_) return true;
    if (urlHandler_(lastUrl_)) return true;
    Report("the system could not open " + lastUrl_);
    return false;
}

void Application::SetAppVersion(std::string version) {
    appVersion_ = std::move(version);
    // Copied here as well because Device fills its record only once; a version set after that
    // would otherwise not show.
    device_.appVersion = appVersion_;
}

std::string Application::LanguageFromLocale(std::string_view locale) {
    const std::size_t end = locale.find_first_of("_.@-");
    const std::string lang = Lower(locale.substr(0, end));
    // Only an underscore introduces a region. For "zh_TW.UTF-8" end is 2 and the dot is at 5, so
    // two characters, "tw", are taken. Without a dot or at sign the length is huge and substr
    // stops at the end of the text. "zh-TW" gets no region and so gives plain "Chinese".
    const std::string region = end != std::string_view::npos && locale[end] == '_'
                                   ? Lower(locale.substr(end + 1, locale.find_first_of(".@", end) - end - 1))
                                   : std::string();
    if (lang == "zh") {
        if (region == "cn" || region == "sg") return "ChineseSimplified";
        if (region == "tw" || region == "hk" || region == "mo") return "ChineseTraditional";
        return "Chinese";
    }
    // Codes must match exactly, and several may share a name, such as the older "iw" beside "he".
    // Keep the array size equal to the number of entries: a larger size leaves null pointers at
    // the end, which the comparison below cannot take.
    static const std::array<std::pair<const char*, const char*>, 50> kNames{{
        {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
        {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
        {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
        {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hi", "Hindi"},      {"hu", "Hungarian"},
        {"is", "Icelandic"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},
        {"ko", "Korean"},    {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"nn", "Norwegian"},
        {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},
        {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"},
        {"sk", "Slovak"},    {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
        {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"ga", "Irish"},      {"ms", "Malay"},
        {"fa", "Persian"},
    }};
    for (auto& [code, name] : kNames)
        if (lang == code) return name;
    return "English";
}

std::string Application::SystemLanguage() {
    // The first variable that is set and not empty decides, even if its locale is unknown:
    // LC_ALL=C gives English whatever LANG says.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return LanguageFromLocale(v);
    return "English";
}

const DeviceInfo& Application::Device() {
    if (!deviceReady_) {
        device_.systemLanguage = SystemLanguage();
        device_.deviceModel = ReadModel();
        device_.operatingSystem = ReadOperatingSystem();
        // Without a data directory each call makes a new random identifier, so keeping the result
        // here is what holds it steady for the run.
        device_.deviceUniqueIdentifier = LoadOrCreateIdentifier();
        device_.appVersion = appVersion_;
        device_.platform = "Linux";
        deviceReady_ = true;
    }
    return device_;
}

std::string Application::LoadOrCreateIdentifier() {
    if (dataDir_.empty()) return NewIdentifier();
    const fs::path file = dataDir_ / kIdentifierFile;
    std::string error;
    // There are three outcomes: text was read, reading failed with an error, or there is no text
    // and no error, which counts as no identifier yet and goes on to create one.
    if (std::optional<std::string> text = AtomicFile::Read(file, false, error)) {
        std::string id = Trim(*text);
        if (IsIdentifier(id)) return id;
        // Keep the unusable one for inspection; a fresh identifier replaces it.
        std::string moveError;
        auto aside = AtomicFile::MoveAside(file, moveError);
        Report(file.string() + " does not hold a device identifier" +
               (aside ? "; kept as " + aside->string() : "; " + moveError));
        // If the old file could not be moved, it is left untouched and this run uses an unsaved
        // identifier.
        if (!aside) return NewIdentifier();
    } else if (!error.empty()) {
        // Unreadable: do not replace what may be a good identifier.
        Report(error + "; using a temporary device identifier");
        return NewIdentifier();
    }
    std::string id = NewIdentifier();
    // Mode 0600 limits the file to its owner. The added newline is trimmed off again on reading,
    // and a failed write still returns the new identifier.
    if (!AtomicFile::Write(file, id + "\n", 0600, error)) Report(error + "; the device identifier lasts for this run only");
    return id;
}

}  // namespace engine
