/*
 * Parses the driver's script language into typed steps. DriveScript::Parse walks the text line by
 * line, Tokenize splits a line into words, and ParseLine picks the command and checks its
 * arguments with the small helpers above it. The helpers throw Fail, which Parse catches and turns
 * into a message with the line number, so the first bad line rejects the whole script. DriveRunner
 * relies on what is checked here, such as the number of targets, the allowed words and well-formed
 * fault rules, and does not repeat most of it.
 */
#include "app/DriveScript.h"

#include <charconv>
#include <cmath>

#include "backend/BackendFaults.h"

namespace {

// The word text:"Enter" becomes prefix text: and quoted Enter. The flag is needed because an empty
// pair of quotes would otherwise look like no quotes at all.
struct Token {
    std::string prefix;  // before a quoted part, or the whole word
    std::string quoted;
    bool hasQuote = false;
};

// Thrown by the helpers and caught only in DriveScript::Parse, which adds the line number, so
// messages here leave it out.
struct Fail {
    std::string message;
};

// Must agree with the engine's fixed step and with the 60.0 by which DriveRunner::Until turns
// frames back into seconds.
constexpr double kFramesPerSecond = 60.0;
constexpr double kDefaultTimeoutSeconds = 10.0;
// Longer waits are surely typing mistakes (a day of frames is 5 million).
constexpr double kMaxSeconds = 24.0 * 3600.0;

// Words, with "..." quoted parts (\" and \\ inside); `#` outside quotes ends the line.
std::vector<Token> Tokenize(std::string_view line, std::string& rest) {
    std::vector<Token> out;
    std::size_t i = 0;
    const std::size_t n = line.size();
    std::size_t end = n;
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= n) break;
        // Tested only where a word begins, so a # in the middle of a word, as in a#b, stays part
        // of it.
        if (line[i] == '#') {
            end = i;
            break;
        }
        Token t;
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"') t.prefix += line[i++];
        if (i < n && line[i] == '"') {
            t.hasQuote = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                // Only an escaped quote or backslash loses its backslash. Any other pair is kept
                // as written, so \n in a script stays two characters.
                if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) {
                    t.quoted += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    t.quoted += c;
                }
            }
            if (!closed) throw Fail{"a quoted text is not closed"};
            // Rules out words such as "a"b, which a Token could not represent, as it has no place
            // for text after the quotes.
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                throw Fail{"a quoted text must end its word"};
        }
        out.push_back(std::move(t));
    }
    // Gives the command as written, for reports: the trailing comment and the outer blanks go, so
    // "  tap gameStart  # go" becomes "tap gameStart".
    rest = std::string(line.substr(0, end));
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.erase(rest.begin());
    return out;
}

// The whole text has to be a number: "12x" is refused, and so are "inf" and "nan", which
// from_chars would accept. A minus sign is allowed, so callers check the range themselves.
std::optional<double> Number(std::string_view s) {
    double v = 0;
    if (s.empty() || s.front() == '+') return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Used wherever quotes have no meaning, so that a quoted argument is an error instead of being
// silently unquoted. The second argument names the command in the message.
std::string Plain(const Token& t, const char* what) {
    if (t.hasQuote) throw Fail{std::string(what) + " takes no quotes: " + t.prefix + "\"" + t.quoted + "\""};
    return t.prefix;
}

// "2.5s", "500ms", "3m", "25h", "2d" in seconds.
double Duration(const Token& token, const char* what) {
    const std::string s = Plain(token, what);
    // The order counts: "ms" must be tried before "s", or 500ms would match "s" and leave "500m",
    // which is not a number.
    static const std::pair<const char*, double> units[] = {{"ms", 0.001}, {"s", 1}, {"m", 60}, {"h", 3600}, {"d", 86400}};
    for (const auto& [unit, scale] : units) {
        const std::string_view u(unit);
        // A bare unit such as "s" has no number in front; it matches nothing and ends at the last
        // error below.
        if (s.size() <= u.size() || s.compare(s.size() - u.size(), u.size(), u) != 0) continue;
        const auto v = Number(std::string_view(s).substr(0, s.size() - u.size()));
        // The ceiling is 400 days because advance-clock uses this too. Waits and timeouts get the
        // tighter limit of one day in FramesOf.
        if (!v || *v < 0 || *v * scale > kMaxSeconds * 400)
            throw Fail{std::string(what) + " takes a time such as 2.5s, 500ms, 3m, 25h or 2d, not \"" + s + "\""};
        return *v * scale;
    }
    throw Fail{std::string(what) + " takes a time with its unit (ms, s, m, h, d), not \"" + s + "\""};
}

// Rounds to the nearest frame: 2.5 s gives 150 and 10 ms gives 1, while 8 ms (0.48 of a frame)
// gives 0.
std::uint64_t FramesOf(double seconds, const char* what) {
    if (seconds > kMaxSeconds) throw Fail{std::string(what) + " is longer than a day of game time"};
    return static_cast<std::uint64_t>(std::llround(seconds * kFramesPerSecond));
}

// Tries the forms in order: quoted text, point, then scene path. The path comes last because
// almost any word would pass as one.
DriveTarget Target(const Token& t) {
    DriveTarget target;
    if (t.prefix == "text:" && t.hasQuote) {
        if (t.quoted.empty()) throw Fail{"text:\"\" names no text"};
        target.kind = DriveTarget::Kind::Text;
        target.value = t.quoted;
        return target;
    }
    if (t.hasQuote) throw Fail{"a target is a path, text:\"...\" or at:X,Y, not " + t.prefix + "\"" + t.quoted + "\""};
    if (t.prefix.rfind("at:", 0) == 0) {
        const std::string xy = t.prefix.substr(3);
        const std::size_t comma = xy.find(',');
        // Split at the first comma, so at:360,640 gives 360 and 640, while a second comma ends up
        // in the y part and makes it fail as a number.
        const auto x = comma == std::string::npos ? std::nullopt : Number(std::string_view(xy).substr(0, comma));
        const auto y = comma == std::string::npos ? std::nullopt : Number(std::string_view(xy).substr(comma + 1));
        if (!x || !y) throw Fail{"at: takes a canvas point such as at:360,640, not \"" + t.prefix + "\""};
        target.kind = DriveTarget::Kind::At;
        target.at = {static_cast<float>(*x), static_cast<float>(*y)};
        // The word as written is kept for Describe; the runner takes the point itself from
        // target.at.
        target.value = t.prefix;
        return target;
    }
    // Without this, text:Enter would be taken for a scene path and fail much later as a target
    // that is not found.
    if (t.prefix.rfind("text:", 0) == 0) throw Fail{"text: takes a quoted text, as in text:\"Enter\""};
    const std::string& p = t.prefix;
    // Refuses paths with an empty last or middle name, such as "a/" or "a//b". A leading slash is
    // accepted.
    if (p.empty() || p == "/" || p.back() == '/' || p.find("//") != std::string::npos)
        throw Fail{"\"" + p + "\" is not a scene path (names joined by /, ... for any part in between)"};
    target.value = p;
    return target;
}

// The first word is the command itself and is not counted, so the limits are on arguments. The
// list must not be empty.
void Count(const std::vector<Token>& words, std::size_t min, std::size_t max, const char* usage) {
    const std::size_t given = words.size() - 1;
    if (given < min || given > max) throw Fail{std::string("usage: ") + usage};
}

// Needs at least one word; Parse skips blank and comment lines before calling it. The line number
// and source text are filled in by Parse afterwards.
DriveStep ParseLine(const std::vector<Token>& w) {
    DriveStep s;
    const std::string command = Plain(w[0], "a command");
    using Op = DriveStep::Op;
    if (command == "wait") {
        Count(w, 1, 1, "wait FRAMES | wait 2.5s");
        s.op = Op::Wait;
        const std::string& a = Plain(w[1], "wait");
        // Digits alone are frames, anything else needs a unit: "wait 90" is 90 frames, "wait 90s"
        // is 5400. The count is divided by 60 and multiplied back in FramesOf so that the one-day
        // limit (5184000 frames) applies here too.
        if (!a.empty() && a.find_first_not_of("0123456789") == std::string::npos) {
            const auto v = Number(a);
            s.frames = FramesOf(*v / kFramesPerSecond, "wait");
        } else {
            s.frames = FramesOf(Duration(w[1], "wait"), "wait");
        }
    } else if (command == "until") {
        Count(w, 1, 4, "until TARGET [visible|hidden] [timeout 10s]");
        s.op = Op::Until;
        s.targets.push_back(Target(w[1]));
        s.word = "visible";
        s.frames = FramesOf(kDefaultTimeoutSeconds, "timeout");
        for (std::size_t i = 2; i < w.size(); ++i) {
            const std::string a = Plain(w[i], "until");
            // The state word is taken only straight after the target, so "until X timeout 5s"
            // keeps the default visible, and "until X timeout 5s hidden" is an error.
            if ((a == "visible" || a == "hidden") && i == 2) {
                s.word = a;
            } else if (a == "timeout" && i + 1 < w.size()) {
                // Steps i past the duration, so the loop does not read it as a word of its own.
                s.frames = FramesOf(Duration(w[++i], "timeout"), "timeout");
            } else {
                throw Fail{"usage: until TARGET [visible|hidden] [timeout 10s]"};
            }
        }
    } else if (command == "tap") {
        Count(w, 1, 1, "tap TARGET");
        s.op = Op::Tap;
        s.targets.push_back(Target(w[1]));
    } else if (command == "drag") {
        Count(w, 2, 2, "drag TARGET TARGET");
        s.op = Op::Drag;
        s.targets = {Target(w[1]), Target(w[2])};
    } else if (command == "scroll") {
        Count(w, 3, 3, "scroll TARGET DX DY");
        s.op = Op::Scroll;
        s.targets.push_back(Target(w[1]));
        const auto dx = Number(Plain(w[2], "scroll")), dy = Number(Plain(w[3], "scroll"));
        if (!dx || !dy || std::abs(*dx) > 100000 || std::abs(*dy) > 100000)
            throw Fail{"scroll takes two distances in canvas units, such as scroll list 0 -300"};
        s.delta = {static_cast<float>(*dx), static_cast<float>(*dy)};
    } else if (command == "type") {
        Count(w, 2, 2, "type TARGET \"text\"");
        s.op = Op::Type;
        s.targets.push_back(Target(w[1]));
        // Quotes are required even for a single word; an empty pair is accepted and types nothing.
        if (!w[2].hasQuote || !w[2].prefix.empty()) throw Fail{"type takes its text in quotes: type TARGET \"text\""};
        s.text = w[2].quoted;
    } else if (command == "key") {
        Count(w, 1, 1, "key back|return|backspace");
        s.op = Op::Key;
        s.word = Plain(w[1], "key");
        if (s.word != "back" && s.word != "return" && s.word != "backspace")
            throw Fail{"key takes back, return or backspace, not \"" + s.word + "\""};
    } else if (command == "expect") {
        Count(w, 2, 3, "expect TARGET visible|hidden|text \"...\"|interactable|not-interactable");
        s.op = Op::Expect;
        s.targets.push_back(Target(w[1]));
        s.word = Plain(w[2], "expect");
        if (s.word == "text") {
            // Count allows two or three arguments for all forms, so the exact number is settled
            // here: text needs its quoted value, and the other words must have nothing after them.
            if (w.size() != 4 || !w[3].hasQuote || !w[3].prefix.empty())
                throw Fail{"expect TARGET text takes the text in quotes: expect TARGET text \"Enter\""};
            s.text = w[3].quoted;
        } else if (w.size() != 3 || (s.word != "visible" && s.word != "hidden" && s.word != "interactable" &&
                                     s.word != "not-interactable")) {
            throw Fail{"usage: expect TARGET visible|hidden|text \"...\"|interactable|not-interactable"};
        }
    } else if (command == "expect-record") {
        Count(w, 3, 3, "expect-record FIELD ==|!=|<|<=|>|>= VALUE");
        s.op = Op::ExpectRecord;
        s.text = Plain(w[1], "expect-record");
        s.word = Plain(w[2], "expect-record");
        static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
        bool known = false;
        for (const char* op : ops) known = known || s.word == op;
        if (!known) throw Fail{"expect-record takes one of == != < <= > >=, not \"" + s.word + "\""};
        const std::string& f = s.text;
        // Each part between dots must have a name. Whether the field exists is known only when the
        // step runs, against the records held then.
        if (f.empty() || f.front() == '.' || f.back() == '.' || f.find("..") != std::string::npos)
            throw Fail{"\"" + f + "\" is not a record field (such as base.curGold)"};
        if (w[3].hasQuote) {
            if (!w[3].prefix.empty()) throw Fail{"a quoted value stands alone"};
            if (s.word != "==" && s.word != "!=") throw Fail{"a text is compared only with == or !="};
            // The quotes are put back to mark the value as text for DriveRunner::ExpectRecord,
            // which removes just the outer pair. Inner quotes therefore need no escape.
            s.value = "\"" + w[3].quoted + "\"";
        } else {
            s.value = w[3].prefix;
            if (!Number(s.value) && s.value != "true" && s.value != "false" && s.value != "null")
                throw Fail{"expect-record compares with a number, true, false, null or a quoted text, not \"" +
                           s.value + "\""};
            // An order between true, false or null is refused here, so the runner meets < or >
            // only with a number on the expected side.
            if (!Number(s.value) && s.word != "==" && s.word != "!=")
                throw Fail{"only numbers are compared with < <= > >="};
        }
    } else if (command == "advance-clock") {
        Count(w, 1, 1, "advance-clock 25h");
        s.op = Op::AdvanceClock;
        const double seconds = Duration(w[1], "advance-clock");
        // Rounded to whole milliseconds: 25h is 90000 s and becomes 90000000 ms.
        s.clock = std::chrono::milliseconds(std::llround(seconds * 1000.0));
    } else if (command == "dump") {
        Count(w, 0, 1, "dump [FILE]");
        s.op = Op::Dump;
        // A file name may be quoted to hold spaces. A word with text before its quotes goes to
        // Plain, which refuses it.
        if (w.size() == 2) s.text = w[1].hasQuote && w[1].prefix.empty() ? w[1].quoted : Plain(w[1], "dump");
    } else if (command == "screenshot") {
        Count(w, 1, 1, "screenshot FILE");
        s.op = Op::Screenshot;
        s.text = w[1].hasQuote && w[1].prefix.empty() ? w[1].quoted : Plain(w[1], "screenshot");
    } else if (command == "bot") {
        Count(w, 1, 1, "bot greedy|idle|off");
        s.op = Op::Bot;
        s.word = Plain(w[1], "bot");
        if (s.word != "greedy" && s.word != "idle" && s.word != "off")
            throw Fail{"bot takes greedy, idle or off, not \"" + s.word + "\""};
    } else if (command == "restart") {
        Count(w, 0, 0, "restart");
        s.op = Op::Restart;
    } else if (command == "admin") {
        if (w.size() < 2) throw Fail{"usage: admin ARGS... (as brasshold admin takes them; @me is the signed-in player)"};
        s.op = Op::Admin;
        // The quotes are dropped and both halves joined, so --name="A B" reaches the admin command
        // as one argument, --name=A B.
        for (std::size_t i = 1; i < w.size(); ++i) s.args.push_back(w[i].hasQuote ? w[i].prefix + w[i].quoted : w[i].prefix);
    } else if (command == "backend-fault") {
        Count(w, 1, 1, "backend-fault OPERATION[:TABLE]:STATUS[:COUNT]");
        s.op = Op::BackendFault;
        s.text = Plain(w[1], "backend-fault");
        std::string error;
        // Parsed only for its error. The text is stored and parsed again when the step runs, so
        // the rule takes effect from that line on and not from the start.
        if (!BackendFaults::Parse(s.text, error)) throw Fail{"backend-fault: " + error};
    } else {
        throw Fail{"unknown command \"" + command +
                   "\" (commands: wait, until, tap, drag, scroll, type, key, expect, expect-record, advance-clock, "
                   "dump, screenshot, bot, restart, admin, backend-fault)"};
    }
    return s;
}

}  // namespace

// Names the target in messages in the form the script uses. A point needs no case of its own,
// since its value already holds the whole at:X,Y word.
std::string DriveTarget::Describe() const {
    switch (kind) {
        case Kind::Text: return "text:\"" + value + "\"";
        case Kind::At:
        case Kind::Path: break;
    }
    return value;
}

std::optional<DriveScript> DriveScript::Parse(std::string_view text, std::string& error) {
    DriveScript script;
    int number = 0;
    bool inHeader = true;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Moves past the line before it is parsed. A last line without a newline is still read,
        // and a newline at the very end adds no empty line.
        start = nl == std::string_view::npos ? text.size() : nl + 1;
        // Counts blank and comment lines as well, so that reported numbers match the file.
        ++number;
        try {
            std::string source;
            const std::vector<Token> words = Tokenize(line, source);
            if (words.empty()) {
                std::string_view t = line;
                while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
                // Comments count as header lines only until the first command; blank lines in
                // between do not end the header.
                if (inHeader && t.size() > 1 && t.front() == '#') {
                    const std::string body(t.substr(1));
                    const std::size_t colon = body.find(':');
                    auto trim = [](std::string s) {
                        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(s.begin());
                        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
                        return s;
                    };
                    const std::string name = colon == std::string::npos ? "" : trim(body.substr(0, colon));
                    // "# sign-in: panel" gives the pair sign-in and panel. A comment without a
                    // colon, or with a space inside the part before it, is taken as prose and
                    // skipped.
                    if (!name.empty() && name.find(' ') == std::string::npos)
                        script.header.emplace_back(name, trim(body.substr(colon + 1)));
                }
                continue;
            }
            inHeader = false;
            DriveStep step = ParseLine(words);
            step.line = number;
            step.source = source;
            script.steps.push_back(std::move(step));
        } catch (const Fail& f) {
            // Only the first error is reported, and the steps gathered so far are discarded, so a
            // caller never gets part of a script.
            error = "line " + std::to_string(number) + ": " + f.message;
            return std::nullopt;
        }
    }
    return script;
}

bool DriveScript::Uses(DriveStep::Op op) const {
    for (const DriveStep& s : steps)
        if (s.op == op) return true;
    return false;
}
