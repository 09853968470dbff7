/*
 * Builds the object trees for the tanks' shots and offers them to the resource registry as builder
 * functions. A builder creates a root, hangs pictures, colliders and child objects on it and
 * returns it as a unique_ptr, so the caller owns the whole tree. The bullet and the laser mover
 * are handed over inactive and show nothing until they are switched on, while the tornado is
 * handed over active.
 */
#include "scenes/BulletTemplates.h"

#include "battle/tanks/LaserTankMover.h"
#include "battle/shots/MyBullet.h"
#include "battle/shots/MyBulletRange.h"
#include "engine/CapsuleCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageFlipbook.h"
#include "scenes/PhysicsLayers.h"

using namespace engine;

namespace {

// Sizes the object's own transform and gives it a picture that ignores raycasts, so it doesn't
// catch touches. The Image is returned so that a caller can go on styling it, as the splash circle
// does with its alpha.
Image& AddPicture(SceneObject& o, const std::string& atlas, const std::string& sprite, Vec2 size) {
    o.GetTransform().SetSize(size);
    auto& image = o.AddComponent<Image>(AtlasSprite{atlas, sprite});
    image.raycastTarget = false;
    return image;
}

// The shot: its picture and trigger, the splash circle as the first child, and the laser's glow.
std::unique_ptr<SceneObject> BuildBullet() {
    auto root = SceneObject::Create("MyBullet");
    root->SetLayer(PhysicsLayers::SHOT);
    AddPicture(*root, "Bullets", "bullet_0", MyBullet::SPRITE_SIZE);
    root->AddComponent<CapsuleCollider2D>(Vec2{20, 20});

    SceneObject& range = root->CreateChild("BulletRange");
    range.SetLayer(PhysicsLayers::SHOT);
    AddPicture(range, "Battle", "range_splash", {100, 100}).SetAlpha(0.35f);
    // The 50 is half of the picture's 100 units; change both together, or the drawn circle stops
    // matching the area it stands for.
    range.AddComponent<CircleCollider2D>(50.0f);
    range.AddComponent<MyBulletRange>();
    range.SetActive(false);

    SceneObject& glow = root->CreateChild("LaserEffect");
    AddPicture(glow, "Battle", "laser_glow", {56, 56});
    glow.SetActive(false);

    // Added after both children, so the tree below the root is complete by the time the component
    // joins it.
    root->AddComponent<MyBullet>();
    root->SetActive(false);
    return root;
}

std::unique_ptr<SceneObject> BuildLaserMover() {
    auto root = SceneObject::Create("LaserTankMover");
    AddPicture(*root, "Battle", "laser_end", {48, 48});
    root->AddComponent<LaserTankMover>();
    root->SetActive(false);
    return root;
}

std::unique_ptr<SceneObject> BuildTornado() {
    auto root = SceneObject::Create(BulletTemplates::TORNADO_NAME);
    // A tall funnel whose swirl turns (three pictures in a loop), standing with its foot on the
    // road point rather than centred on it.
    AddPicture(*root, "Battle", "tornado_1", {84, 140});
    root->GetTransform().SetPivot({0.5f, 0.12f});
    auto& swirl = root->AddComponent<ImageFlipbook>();
    // The loop starts with the picture the root already shows. Three frames of 0.08 s make one
    // turn of the swirl last 0.24 s.
    for (const char* frame : {"tornado_1", "tornado_2", "tornado_3"}) swirl.frames.push_back(AtlasSprite{"Battle", frame});
    swirl.frameTime = 0.08f;
    auto& particles = root->AddComponent<ParticleSystem>();
    particles.loop = true;
    particles.emissionRate = 20.0f;
    particles.startLifetime = 0.6f;
    particles.startSpeed = 60.0f;
    particles.startSize = 8.0f;
    particles.startColor = Color{0.75f, 0.95f, 0.9f, 0.8f};
    return root;
}

}  // namespace

void BulletTemplates::Register(Resources& resources) {
    resources.RegisterTemplate(BULLET, &BuildBullet);
    resources.RegisterTemplate(LASER_MOVER, &BuildLaserMover);
    resources.RegisterTemplate(TORNADO, &BuildTornado);
}
