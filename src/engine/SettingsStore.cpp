/*
 * Keeps the settings in a map in memory and mirrors that whole map to one JSON document with a
 * section per value type. The constructor loads the file through StoreFile; getters read the map
 * alone. A change goes into the map first, marks it dirty and rewrites the complete file, so a
 * commit also carries earlier changes that failed to reach disk. Only a successful commit clears
 * the mark, which tells Save() whether anything is left to retry.
 */
#include "engine/SettingsStore.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

using nlohmann::json;

namespace {

constexpr int kFormat = 1;

int ReadInt(const std::string& key, const json& v) {
    // The range is tested in the widest type of matching sign, because get<int>() narrows without
    // a check: 2147483648 must be refused, not wrapped. 3.0 is refused too, being a floating-point
    // number to the parser.
    const bool fits = v.is_number_unsigned() ? v.get<unsigned long long>() <= std::numeric_limits<int>::max()
                      : v.is_number_integer()
                          ? v.get<long long>() >= std::numeric_limits<int>::min() &&
                                v.get<long long>() <= std::numeric_limits<int>::max()
                          : false;
    if (!fits) throw std::runtime_error("\"ints\" entry \"" + key + "\" is not a 32-bit integer");
    return v.get<int>();
}

float ReadFloat(const std::string& key, const json& v) {
    // A non-number becomes NaN, so one test refuses it along with values beyond float range, such
    // as 1e39. Whole numbers pass: 1 loads as 1.0f.
    const double d = v.is_number() ? v.get<double>() : std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw std::runtime_error("\"floats\" entry \"" + key + "\" is not a float");
    return static_cast<float>(d);
}

std::string ReadString(const std::string& key, const json& v) {
    if (!v.is_string()) throw std::runtime_error("\"strings\" entry \"" + key + "\" is not text");
    return v.get<std::string>();
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, Options options)
    : file_(std::move(file), options.label, options.mode, options.privateOnly) {
    Load();
}

void SettingsStore::Load() {
    std::optional<std::string> text = file_.Read();
    if (!text) return;
    // Filled on the side and moved into values_ at the end, so a bad entry leaves the store empty
    // rather than half loaded.
    std::map<std::string, Value, std::less<>> loaded;
    // Parser messages quote the bytes they stop at, which in a credential file may be a secret:
    // reports carry positions, keys and shapes only.
    try {
        json doc = json::parse(*text);
        if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
        // A missing version is accepted. The integer test comes first because get<long long>()
        // would cut 1.5 down to 1.
        if (auto v = doc.find("version"); v != doc.end() && (!v->is_number_integer() || v->get<long long>() != kFormat))
            throw std::runtime_error("unknown format version");
        // A section may be absent. All sections fill one map, so a key under both "ints" and
        // "floats" makes emplace fail and the file count as damaged.
        auto section = [&](const char* name, auto read) {
            auto it = doc.find(name);
            if (it == doc.end()) return;
            if (!it->is_object()) throw std::runtime_error(std::string("\"") + name + "\" is not an object");
            for (auto& [key, value] : it->items())
                if (!loaded.emplace(key, Value(read(key, value))).second)
                    throw std::runtime_error("key \"" + key + "\" is stored twice");
        };
        section("ints", ReadInt);
        section("floats", ReadFloat);
        section("strings", ReadString);
    } catch (const json::parse_error& e) {
        // This handler must come before the std::exception one, which would also match and pass on
        // the parser's full message.
        file_.Damaged("not valid JSON near byte " + std::to_string(e.byte));
        return;
    } catch (const std::exception& e) {
        file_.Damaged(e.what());
        return;
    }
    values_ = std::move(loaded);
}

bool SettingsStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

int SettingsStore::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    // Types are not converted: a key stored as the float 3.0 yields def here.
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : def;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

bool SettingsStore::SetInt(std::string_view key, int value) { return Put(key, value); }

bool SettingsStore::SetFloat(std::string_view key, float value) {
    // JSON has no form for these, and a volume or contrast of NaN is a bug upstream.
    if (!std::isfinite(value)) {
        file_.Report("refused a non-finite value for \"" + std::string(key) + "\"");
        return false;
    }
    return Put(key, value);
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    // Checked before the map is touched: invalid text in values_ would make dump() throw in every
    // later Write().
    if (!StoreFile::IsStorableText(value)) {
        file_.Report("refused a value for \"" + std::string(key) + "\" that is not UTF-8 text");
        return false;
    }
    return Put(key, std::string(value));
}

bool SettingsStore::Put(std::string_view key, Value value) {
    if (!StoreFile::IsStorableText(key)) {
        file_.Report("refused a key that is not UTF-8 text");
        return false;
    }
    // The new value may change the type held, which moves the key to another section of the file.
    if (auto it = values_.find(key); it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
    dirty_ = true;
    return Write();
}

bool SettingsStore::Delete(std::string_view key) {
    auto it = values_.find(key);
    // Nothing to erase, but an earlier change may still be waiting, so the answer comes from
    // Save().
    if (it == values_.end()) return Save();
    values_.erase(it);
    dirty_ = true;
    return Write();
}

bool SettingsStore::DeleteAll() {
    values_.clear();
    dirty_ = true;
    return Write();
}

// With nothing pending, a protected file still gives false, since it does not mirror the store.
bool SettingsStore::Save() { return dirty_ ? Write() : !file_.Protected(); }

bool SettingsStore::Write() {
    // The section records the type for Load(). Floats widen to double exactly, so ReadFloat() gets
    // the same float back.
    json ints = json::object(), floats = json::object(), strings = json::object();
    for (auto& [key, value] : values_) {
        if (auto i = std::get_if<int>(&value))
            ints[key] = *i;
        else if (auto f = std::get_if<float>(&value))
            floats[key] = *f;
        else
            strings[key] = std::get<std::string>(value);
    }
    json doc = {{"version", kFormat}, {"ints", ints}, {"floats", floats}, {"strings", strings}};
    if (!file_.Commit(doc.dump(2) + "\n")) return false;
    dirty_ = false;
    return true;
}

}  // namespace engine
