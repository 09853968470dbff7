/*
 * Turns paths relative to one root folder into text, atlases, sounds and object trees. Atlases and
 * clips are kept in maps by name or path, failed loads included, so a later request is answered
 * without touching the disk. Text is read afresh on each call. A clip may first be loaded
 * undecoded; Decoded then finishes it through its stored source path and replaces the map entry.
 * Failures other than a missing text go through Report, which keeps the latest message and prints
 * it.
 */
#include "engine/Resources.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/Atlas.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {

constexpr std::string_view kAtlasFolder = "Atlases/";

// An empty file gives an empty string, while a missing or unopenable one, or a directory, gives
// nullopt. The error_code overload makes a failed lookup count as missing instead of throwing.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

Resources::~Resources() = default;

void Resources::Report(std::string message) {
    error_ = std::move(message);
    std::cerr << "resources: " << error_ << '\n';
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    // The first existing file wins: "a/b" tries a/b.csv, a/b.txt, a/b.json, then a/b itself. The
    // empty last entry is what lets a path with its own extension work.
    for (const char* ext : {".csv", ".txt", ".json", ""})
        if (auto text = ReadFile(root_ / (std::string(path) + ext))) return text;
    return std::nullopt;
}

const Atlas* Resources::GetAtlas(std::string_view name) {
    // "Atlases/ui" and "ui" must share one map entry, so the folder is cut off before the lookup.
    if (name.substr(0, kAtlasFolder.size()) == kAtlasFolder) name.remove_prefix(kAtlasFolder.size());
    if (auto it = atlases_.find(name); it != atlases_.end()) return it->second.get();
    const std::string source = std::string(kAtlasFolder) + std::string(name) + ".txt";
    std::optional<std::string> text = name.empty() || name.find("..") != std::string_view::npos
                                          ? std::nullopt
                                          : ReadFile(root_ / source);
    std::unique_ptr<Atlas> atlas;
    if (text)
        atlas = std::make_unique<Atlas>(Atlas::Parse(std::string(name), *text, source));
    else
        Report("no atlas \"" + std::string(name) + "\" (" + source + ")");
    // A miss is remembered too, so a missing atlas is reported once, not every frame.
    return atlases_.emplace(std::string(name), std::move(atlas)).first->second.get();
}

bool Resources::HasSprite(std::string_view atlas, std::string_view sprite) {
    const Atlas* a = GetAtlas(atlas);
    return a && a->Has(sprite);
}

void Resources::LoadAllAtlases() {
    // With the error code, a missing folder yields an empty loop rather than an exception.
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(root_ / kAtlasFolder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") GetAtlas(entry.path().stem().string());
}

std::shared_ptr<const AudioClip> Resources::LoadClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    const std::string file = std::string(path) + ".wav";
    const std::size_t slash = path.rfind('/');
    // The clip is named by the last path segment: "sfx/ui/click" gives "click".
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (path.empty() || path.find("..") != std::string_view::npos) {
        Report("no sound \"" + std::string(path) + "\"");
    } else if (std::optional<std::string> bytes = ReadFile(root_ / file)) {
        std::string error;
        if (auto decoded = AudioClip::FromWav(std::move(name), *bytes, error, !decodeOnFirstPlay_)) {
            // Decoded needs this path to find both the map entry and the file again.
            decoded->source = std::string(path);
            clip = std::make_shared<const AudioClip>(std::move(*decoded));
        } else
            Report("sound " + file + " cannot be played: " + error);
    } else {
        Report("no sound \"" + std::string(path) + "\" (" + file + ")");
    }
    // A null clip is stored as well, so a failed path is reported once and stays null until
    // RegisterClip replaces it.
    clips_.emplace(std::string(path), clip);
    return clip;
}

std::shared_ptr<const AudioClip> Resources::Decoded(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || !clip->pending) return clip;
    auto it = clips_.find(clip->source);
    // Another holder of the same pending clip may have had it decoded already; that result is
    // shared.
    if (it != clips_.end() && it->second && !it->second->pending) return it->second;
    const std::string file = clip->source + ".wav";
    std::string error = "the file is gone";
    if (std::optional<std::string> bytes = ReadFile(root_ / file)) {
        if (auto decoded = AudioClip::FromWav(clip->name, *bytes, error)) {
            decoded->source = clip->source;
            auto full = std::make_shared<const AudioClip>(std::move(*decoded));
            clips_.insert_or_assign(clip->source, full);
            return full;
        }
    }
    // The caller gets the still pending clip back, and as the map is unchanged, the next call
    // tries the file again.
    Report("sound " + file + " cannot be played: " + error);
    return clip;
}

void Resources::RegisterClip(std::string path, AudioClip clip) {
    clips_.insert_or_assign(std::move(path), std::make_shared<const AudioClip>(std::move(clip)));
}

SceneObject* Resources::Instantiate(std::string_view path, SceneObject* parent) {
    std::unique_ptr<SceneObject> tree = templates_.Build(path);
    if (!tree) {
        Report("no template \"" + std::string(path) + "\"");
        return nullptr;
    }
    if (parent) return &parent->AddChild(std::move(tree));
    Engine& engine = Engine::Current();
    Scene* scene = engine.ActiveScene();
    if (!scene) {
        // No scene was made active (a scene activated by hand): the newest loaded one stands in.
        std::vector<Scene*> loaded = engine.LoadedScenes();
        for (auto it = loaded.rbegin(); it != loaded.rend() && !scene; ++it)
            if (*it != &engine.PersistentScene()) scene = *it;
        if (!scene) scene = &engine.PersistentScene();
    }
    return &scene->AddRoot(std::move(tree));
}

}  // namespace engine
