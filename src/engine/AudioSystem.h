#pragma once
// Audio sources play through one device; headless runs use the null device.
namespace engine {
class AudioSystem {
public:
    void Update(double /*dt*/) {}
};
}  // namespace engine
