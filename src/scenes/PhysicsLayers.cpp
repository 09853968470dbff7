/*
 * Clears the battle layers' contacts against all 32 layers first, then re-enables three pairs; in
 * reverse order the loops would erase them.
 */
#include "scenes/PhysicsLayers.h"

#include "engine/Physics2D.h"

void PhysicsLayers::Apply(engine::Physics2D& physics) {
    for (int layer : {UNIT, TANK_BLOCK, SHOT, BOSS_SHOT, BARRIER, QUERY_ONLY})
        for (int other = 0; other < 32; ++other) physics.SetLayerContacts(layer, other, false);
    physics.SetLayerContacts(SHOT, UNIT, true);
    physics.SetLayerContacts(SHOT, BARRIER, true);
    physics.SetLayerContacts(BOSS_SHOT, TANK_BLOCK, true);
}
