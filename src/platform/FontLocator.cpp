/*
 * Picks one font file by trying sources in a fixed order and stopping at the first that passes. An
 * existing file named in the environment skips fontconfig altogether; otherwise Find hands one
 * pattern after another to Match, under conditions that loosen from exact family plus Hangul, to
 * Hangul alone, to just a file that exists. Match fills the shared choice only on success, so a
 * failed try leaves the path empty and the note as it was.
 */
#include "platform/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

namespace platform {

namespace {

constexpr FcChar32 kHangulGa = 0xAC00;  // "가"

// The set is borrowed from the pattern, so it is not freed here. A font that lists no charset
// counts as not covering the character.
bool Covers(FcPattern* font, FcChar32 ch) {
    FcCharSet* set = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &set) == FcResultMatch && FcCharSetHasChar(set, ch);
}

// The best match for a pattern; a match that is only a substitute of another family is refused
// when `exactFamily` is set.
bool Match(FcConfig* config, const char* pattern, bool exactFamily, bool needHangul, FontChoice& out) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return false;
    // Both substitutions have to run before FcFontMatch, which expects a pattern already completed
    // by the configuration and the defaults.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pat, &result);
    bool ok = false;
    if (font) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        FcChar8* wanted = nullptr;
        FcPatternGetString(font, FC_FAMILY, 0, &family);
        // fontconfig answers with its nearest font even when the family is not installed, so a
        // request for NanumGothic can come back as some other sans face; comparing the names turns
        // that into a refusal.
        const bool familyOk = !exactFamily || (FcPatternGetString(pat, FC_FAMILY, 0, &wanted) == FcResultMatch && family &&
                                               FcStrCmpIgnoreCase(family, wanted) == 0);
        const bool hangul = Covers(font, kHangulGa);
        if (familyOk && (!needHangul || hangul) && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
            std::filesystem::exists(reinterpret_cast<const char*>(file))) {
            // The strings belong to the font pattern, so they are copied before it is destroyed
            // below.
            out.path = reinterpret_cast<const char*>(file);
            out.family = family ? reinterpret_cast<const char*>(family) : "";
            out.hangul = hangul;
            ok = true;
        }
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pat);
    return ok;
}

}  // namespace

FontChoice FontLocator::Find() {
    FontChoice choice;
    if (const char* env = std::getenv("BRASSHOLD_FONT"); env && *env) {
        if (std::filesystem::exists(env)) {
            choice.path = env;
            choice.family = std::filesystem::path(env).stem().string();
            choice.hangul = true;  // the user's choice; we cannot ask fontconfig about a loose file cheaply
            choice.note = "font from BRASSHOLD_FONT: " + choice.path;
            return choice;
        }
        // The search goes on after this, and later steps append to the note with +=, so the log
        // shows both the missing file and the font used instead.
        choice.note = std::string("BRASSHOLD_FONT names a missing file (") + env + "); ";
    }
    if (!FcInit()) {
        choice.note += "fontconfig could not start; texts are drawn as plain bars";
        return choice;
    }
    FcConfig* config = FcConfigGetCurrent();
    const char* preferred[] = {"NanumSquareRound:style=Bold", "NanumSquareRound", "NanumBarunGothic:style=Bold",
                               "NanumGothic:style=Bold", "NanumGothic", "NanumSquare:style=Bold"};
    for (const char* p : preferred)
        if (Match(config, p, true, true, choice)) {
            choice.note += "font " + choice.family + " (" + choice.path + ")";
            return choice;
        }
    if (Match(config, ":lang=ko", false, true, choice) || Match(config, "sans-serif:lang=ko", false, true, choice)) {
        choice.note += "font " + choice.family + " (" + choice.path + ") for Korean";
        return choice;
    }
    if (Match(config, "sans-serif", false, false, choice)) {
        choice.note += "no Korean font found (install fonts-nanum); Korean texts will show empty boxes. Using " + choice.family;
        return choice;
    }
    choice.note += "no font found (install fonts-nanum); texts are drawn as plain bars";
    return choice;
}

}  // namespace platform
