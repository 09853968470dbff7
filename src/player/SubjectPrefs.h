#pragma once
// A settings-store entry that notifies its subscribers when it is assigned: SubjectPrefsInt,
// SubjectPrefsFloat and SubjectPrefsString.
#include <string>

#include "player/Subject.h"

namespace prefs_detail {
bool Has(const std::string& key);
int Read(const std::string& key, int def);
float Read(const std::string& key, float def);
std::string Read(const std::string& key, const std::string& def);
void Write(const std::string& key, int value);
void Write(const std::string& key, float value);
void Write(const std::string& key, const std::string& value);
}  // namespace prefs_detail

template <typename T>
class SubjectPrefs {
public:
    // Touches nothing in the settings store.
    SubjectPrefs(std::string key, T defaultValue) : _key(std::move(key)), _defaultValue(std::move(defaultValue)) {}
    SubjectPrefs(const SubjectPrefs&) = delete;
    SubjectPrefs& operator=(const SubjectPrefs&) = delete;

    // The stored entry, or the default while the key is absent.
    T value() const { return prefs_detail::Has(_key) ? prefs_detail::Read(_key, _defaultValue) : _defaultValue; }
    // Writes the entry, then notifies onNotify (never onNotifyDelta).
    void SetValue(const T& value) {
        prefs_detail::Write(_key, value);
        _subject.Notify(value);
    }
    Subject<T>& subject() { return _subject; }
    const std::string& key() const { return _key; }

private:
    Subject<T> _subject;
    std::string _key;
    T _defaultValue;
};

using SubjectPrefsInt = SubjectPrefs<int>;
using SubjectPrefsFloat = SubjectPrefs<float>;
using SubjectPrefsString = SubjectPrefs<std::string>;
