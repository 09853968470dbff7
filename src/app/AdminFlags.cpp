/*
 * Serves the flag commands on top of the notices: a flag is a notice whose title is in the
 * NoticeFlags catalogue and whose content is the value. Problem judges the words without touching
 * the store. Run then indexes them unchecked, so it may be called only after Problem came back
 * empty. Set and clear go straight to the store, while get and list look through AsTheGameReads.
 */
#include "app/AdminFlags.h"

#include <ostream>

#include "app/TerminalText.h"
#include "backend/BackendAdmin.h"
#include "online/NoticeFlags.h"

namespace {

// The game asks for this many notices, newest first.
constexpr std::size_t kNoticesRead = 10;

std::string FlagNames() {
    std::string names;
    for (const NoticeFlags::Flag& f : NoticeFlags::Catalogue()) names += (names.empty() ? "" : ", ") + std::string(f.title);
    return names;
}

// The flags as the game's sign-in reads them: the newest notices only, and among rows of one title
// the later in the list wins.
NoticeFlags::FlagMap AsTheGameReads(const std::vector<NoticeStore::Notice>& notices) {
    NoticeFlags::FlagMap flags;
    // With twelve notices, indexes 0 to 9 are read and the last two are ignored. If indexes 2 and
    // 5 share a title, the content of 5 replaces that of 2.
    for (std::size_t i = 0; i < notices.size() && i < kNoticesRead; ++i) flags[notices[i].title] = notices[i].content;
    return flags;
}

void Show(std::ostream& out, const std::string& title, const std::string& value) {
    out << title << " = " << TerminalText::Escape(value);
    if (std::string problem = NoticeFlags::Problem(title, value); !problem.empty())
        out << "  (does not fit its format: the game treats it as absent)";
    out << "\n";
}

}  // namespace

std::string AdminFlags::Problem(const std::vector<std::string>& words) {
    const std::string verb = words.size() > 1 ? words[1] : "";
    // The count includes "flag" itself, so set with its NAME and VALUE makes four. Zero marks a
    // verb that is not known.
    const std::size_t want = verb == "set" ? 4 : verb == "get" || verb == "clear" ? 3 : verb == "list" ? 2 : 0;
    if (want == 0) return "flag needs set, get, list or clear";
    if (words.size() != want)
        return verb == "set" ? "flag set needs a NAME and a VALUE (quote a value with spaces)"
                             : verb == "list" ? "flag list takes no more words" : "flag " + verb + " needs a NAME";
    if (verb == "list") return {};
    // Set, get and clear all pass here, which keeps Run from writing or removing a notice that is
    // not a flag.
    if (!NoticeFlags::Find(words[2])) return "\"" + words[2] + "\" is not a flag; the flags are " + FlagNames();
    if (verb == "set") return NoticeFlags::Problem(words[2], words[3]);
    return {};
}

int AdminFlags::Run(BackendAdmin& admin, const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const std::string& verb = words[1];
    if (verb == "set") {
        const bool replaced = admin.PutNotice(words[2], words[3]);
        out << (replaced ? "Replaced " : "Set ") << words[2] << " = " << TerminalText::Escape(words[3]) << "\n";
        return 0;
    }
    if (verb == "clear") {
        // Asks the store by title and not the ten-notice view, so the notice need not be among the
        // newest.
        if (!admin.RemoveNotice(words[2])) {
            err << "brasshold admin: the flag " << words[2] << " is not set\n";
            return 1;
        }
        out << "Cleared " << words[2] << "\n";
        return 0;
    }
    const std::vector<NoticeStore::Notice> notices = admin.Notices();
    const NoticeFlags::FlagMap flags = AsTheGameReads(notices);
    if (verb == "get") {
        auto it = flags.find(words[2]);
        if (it == flags.end()) {
            err << "brasshold admin: the flag " << words[2] << " is not set";
            // Added when there are more notices than the game reads, since the flag may then be
            // set in an older one.
            if (notices.size() > kNoticesRead) err << " among the " << kNoticesRead << " newest notices the game reads";
            err << "\n";
            return 1;
        }
        out << TerminalText::Escape(it->second) << "\n";
        // The value goes to `out` and the warning to `err`, so a script can read the value alone;
        // the exit code stays 0.
        if (std::string problem = NoticeFlags::Problem(words[2], it->second); !problem.empty())
            err << "brasshold admin: " << problem << "; the game treats the flag as absent\n";
        return 0;
    }
    // Walks the catalogue and not the notices, so unset flags are listed and ordinary notices are
    // left out.
    for (const NoticeFlags::Flag& f : NoticeFlags::Catalogue()) {
        auto it = flags.find(f.title);
        if (it == flags.end())
            out << f.title << " (not set)\n";
        else
            Show(out, it->first, it->second);
        out << "    " << f.format << "\n";
    }
    if (notices.size() > kNoticesRead)
        out << "The game reads only the " << kNoticesRead << " newest of the " << notices.size()
            << " notices; older ones count as not set.\n";
    return 0;
}
