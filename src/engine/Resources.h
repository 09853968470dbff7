#pragma once
// The assets folder: text resources, sprite atlases, sound clips and object templates.
// Missing resources are reported (LastError and the error stream) and yield nothing.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/TemplateRegistry.h"

namespace engine {

class Atlas;
class AudioClip;
class SceneObject;

class Resources {
public:
    using TemplateBuilder = engine::TemplateBuilder;

    explicit Resources(std::filesystem::path root);
    ~Resources();
    const std::filesystem::path& Root() const { return root_; }

    // A text resource by path without extension ("CSV/TankBaseData" -> CSV/TankBaseData.csv or .txt);
    // nothing when there is no such file.
    std::optional<std::string> LoadText(std::string_view path) const;

    // Atlases by name ("UI" or "Atlases/UI"), read once from Atlases/<Name>.txt. nullptr for a
    // missing atlas; a malformed listing throws (file and line in the message).
    const Atlas* GetAtlas(std::string_view name);
    bool HasSprite(std::string_view atlas, std::string_view sprite);
    // Every atlas file of the folder, read now, so a bad listing stops start-up rather than a battle.
    void LoadAllAtlases();

    // A sound by path without extension ("Sound/BGM/World" -> Sound/BGM/World.wav), or one
    // registered in code; nullptr (reported) when there is none or the file cannot be decoded.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view path);
    void RegisterClip(std::string path, AudioClip clip);
    // With this on, LoadClip reads a sound's header only and leaves it pending (headless runs
    // never hear their sounds); Decoded reads the samples once one is played for real.
    void SetDecodeOnFirstPlay(bool on) { decodeOnFirstPlay_ = on; }
    // The clip with its samples: a pending clip is decoded once and replaces the kept one; any
    // other clip comes back as it is (a failed decode too, reported).
    std::shared_ptr<const AudioClip> Decoded(const std::shared_ptr<const AudioClip>& clip);

    // Object templates by path; see TemplateRegistry.
    void RegisterTemplate(std::string path, TemplateBuilder builder) { templates_.Register(std::move(path), std::move(builder)); }
    bool HasTemplate(std::string_view path) const { return templates_.Has(path); }
    // Builds the template and puts it under `parent`, or at the root of the active scene when
    // `parent` is null. nullptr (reported) for an unknown path.
    SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr);

    const std::string& LastError() const { return error_; }

private:
    void Report(std::string message);

    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<Atlas>, std::less<>> atlases_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    TemplateRegistry templates_;
    std::string error_;
    bool decodeOnFirstPlay_ = false;
};

}  // namespace engine
