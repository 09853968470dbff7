/*
 * Passes the typed reads and writes of SubjectPrefs on to the engine's settings store, one
 * overload per stored type.
 */
#include "player/SubjectPrefs.h"

#include "engine/Engine.h"
#include "engine/SettingsStore.h"

namespace prefs_detail {
namespace {
// Looked up anew on each call, so constructing a SubjectPrefs needs no running engine; reading or
// writing one does.
engine::SettingsStore& Store() { return engine::Engine::Current().Settings(); }
}  // namespace

bool Has(const std::string& key) { return Store().Has(key); }
int Read(const std::string& key, int def) { return Store().GetInt(key, def); }
float Read(const std::string& key, float def) { return Store().GetFloat(key, def); }
std::string Read(const std::string& key, const std::string& def) { return Store().GetString(key, def); }
void Write(const std::string& key, int value) { Store().SetInt(key, value); }
void Write(const std::string& key, float value) { Store().SetFloat(key, value); }
void Write(const std::string& key, const std::string& value) { Store().SetString(key, value); }
}  // namespace prefs_detail
