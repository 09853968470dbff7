#include "engine/SceneManager.h"
namespace engine {
void SceneManager::Tick() {}
void SceneManager::EndOfFrame() { (void)engine_; }
}  // namespace engine
