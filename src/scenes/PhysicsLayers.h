#pragma once
// The battle's trigger colliders by physics layer, and which layers report contacts to each other:
// only the pairs something reacts to, so the crowd on the road and the full grid cost no contact
// tests among themselves. Queries (pointer hits, range searches) still see every layer.
namespace engine {
class Physics2D;
}

struct PhysicsLayers {
    static constexpr int UNIT = 8;        // monsters and bosses
    static constexpr int TANK_BLOCK = 9;  // the grid's blocks and the jelly or rock on them
    static constexpr int SHOT = 10;       // tank bullets and their splash circles
    static constexpr int BOSS_SHOT = 11;  // boss projectiles falling on a block
    static constexpr int BARRIER = 12;    // barrier blocks raised by a boss
    static constexpr int QUERY_ONLY = 13; // hit by pointer and ray tests only (the no-drop areas)

    // A bullet meets units and barriers, a boss projectile meets blocks; nothing else on these
    // layers reports contacts with anything.
    static void Apply(engine::Physics2D& physics);
};
