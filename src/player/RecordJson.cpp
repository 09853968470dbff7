/*
 * Parses a stored text once and copies its members into typed fields. The first failure, of
 * parsing, type or range, is kept in error_, and from then on Member returns null, so later Read
 * calls leave their fields alone. A caller can thus read many members in a row and test Ok() at
 * the end. Fields read before the failure keep their new values, so a half-read record has to be
 * discarded.
 */
#include "player/RecordJson.h"

#include <limits>

#include "player/TimeTicks.h"

RecordJson::RecordJson(std::string_view record, std::string_view text) : record_(record) {
    // The last argument turns exceptions off: a syntax error gives a discarded value, which the
    // next test turns into the error.
    json_ = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json_.is_discarded())
        error_ = record_ + ": the stored text is not JSON (or is cut short)";
    else if (!json_.is_object())
        error_ = record_ + ": the stored text is not a JSON object";
}

const nlohmann::json* RecordJson::Member(const char* member) const {
    if (!Ok()) return nullptr;
    auto it = json_.find(member);
    return it == json_.end() ? nullptr : &*it;
}

void RecordJson::Fail(const std::string& member, const std::string& problem) {
    if (Ok()) error_ = record_ + ": member \"" + member + "\" " + problem;
}

void RecordJson::CheckTime(const char* member, std::int64_t ticks) {
    if (ticks < 0 || ticks > TimeTicks::kMaxValue) Fail(member, "is not a point in time from year 1 to 9999");
}

bool RecordJson::ToInt64(const nlohmann::json& v, std::int64_t& out) {
    // Tested first because is_number_integer also holds for unsigned values; 9223372036854775808
    // would otherwise turn negative in the conversion instead of being refused.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    // A number written with a fraction or exponent, even 3.0, is stored as floating point and is
    // refused here.
    if (!v.is_number_integer()) return false;
    out = v.get<std::int64_t>();
    return true;
}

bool RecordJson::ToInt(const nlohmann::json& v, int& out) {
    std::int64_t wide = 0;
    // Compared while still 64 bits wide, since 2147483648 would no longer show as too large after
    // the cast.
    if (!ToInt64(v, wide) || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(wide);
    return true;
}

void RecordJson::Read(const char* member, int& out) {
    const nlohmann::json* v = Member(member);
    if (!v) return;
    int value = 0;
    if (!ToInt(*v, value)) return Fail(member, "is not a 32-bit whole number");
    out = value;
}

void RecordJson::Read(const char* member, std::int64_t& out) {
    const nlohmann::json* v = Member(member);
    if (!v) return;
    std::int64_t value = 0;
    if (!ToInt64(*v, value)) return Fail(member, "is not a 64-bit whole number");
    out = value;
}

void RecordJson::Read(const char* member, bool& out) {
    const nlohmann::json* v = Member(member);
    if (!v) return;
    if (!v->is_boolean()) return Fail(member, "is not true or false");
    out = v->get<bool>();
}

void RecordJson::Read(const char* member, std::string& out) {
    const nlohmann::json* v = Member(member);
    if (!v) return;
    // Only this overload accepts null; in the others it fails the type test.
    if (v->is_null()) {
        out.clear();
        return;
    }
    if (!v->is_string()) return Fail(member, "is not a text");
    out = v->get<std::string>();
}

void RecordJson::Read(const char* member, std::vector<int>& out) {
    const nlohmann::json* v = Member(member);
    if (!v) return;
    if (!v->is_array()) return Fail(member, "is not a list of whole numbers");
    // Gathered aside so that a bad element leaves the field untouched; a good list replaces the
    // old content, and [] empties it.
    std::vector<int> values;
    for (const auto& e : *v) {
        int x = 0;
        if (!ToInt(e, x)) return Fail(member, "holds an element that is not a 32-bit whole number");
        values.push_back(x);
    }
    out = std::move(values);
}

void RecordJson::Read(const char* member, std::vector<std::string>& out) {
    const nlohmann::json* v = Member(member);
    if (!v) return;
    if (!v->is_array()) return Fail(member, "is not a list of texts");
    std::vector<std::string> values;
    for (const auto& e : *v) {
        if (!e.is_string()) return Fail(member, "holds an element that is not a text");
        values.push_back(e.get<std::string>());
    }
    out = std::move(values);
}
