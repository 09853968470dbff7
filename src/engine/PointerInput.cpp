#include "engine/PointerInput.h"
namespace engine {
void PointerInput::Dispatch() {}
}  // namespace engine
