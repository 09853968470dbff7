#pragma once
// 2D trigger world: colliders, overlap queries, ray casts and contact-begin events.
namespace engine {
class Physics2D {
public:
    // Sends OnTriggerEnter for every pair that began to overlap since the last pass.
    void ContactPass();
};
}  // namespace engine
