#include "engine/Physics2D.h"
namespace engine {
void Physics2D::ContactPass() {}
}  // namespace engine
