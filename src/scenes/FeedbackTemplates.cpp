/*
 * Builds what the player sees when a shot lands: a number that floats up and fades, and a short
 * particle burst coloured by tank kind. The number's motion is an animator state whose sample
 * function poses the label from the clip's progress, while the burst is a particle system with
 * fixed settings. Both are returned inactive, and the burst doesn't play on awake either, so it
 * has to be switched on and then played.
 */
#include "scenes/FeedbackTemplates.h"

#include <array>

#include "battle/hud/BoomParticle.h"
#include "battle/hud/DamageText.h"
#include "engine/Animator.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

std::unique_ptr<SceneObject> BuildDamageText() {
    auto root = SceneObject::Create("DamageText");
    root->GetTransform().SetSize({160, 50});
    // The label sits on a child because the clip overwrites that child's local position at every
    // sample; the root's own position stays free for whoever places the number.
    SceneObject& textObject = root->CreateChild("Text");
    textObject.GetTransform().SetSize({160, 50});
    auto& text = textObject.AddComponent<Text>();
    text.SetFontSize(30);
    text.SetAlignment(Alignment::MiddleCenter);
    // Saturated orange: it reads on grass, sand and snow alike.
    text.SetColor(Color{1.0f, 0.5f, 0.08f, 1.0f});
    auto& anim = root->AddComponent<Animator>();
    AnimatorState rise;
    rise.name = DamageText::kClip;
    rise.length = DamageText::kClipLength;
    // The number rises 60 units and fades out over its last 40 %. Each number is built anew, so
    // the pose holds its own label rather than look it up at every frame.
    rise.sample = [textRef = Ref<SceneObject>(&textObject), labelRef = Ref<Text>(&text)](SceneObject&, float progress) {
        SceneObject* moved = textRef.Get();
        if (!moved) return;
        moved->GetTransform().SetLocalPosition({0, DamageText::kRise * progress, 0});
        // Fully opaque up to progress 0.6, then linear to zero: at 0.8 the alpha is 0.2 / 0.4 =
        // 0.5.
        if (Text* label = labelRef.Get()) label->SetAlpha(progress < 0.6f ? 1.0f : (1.0f - progress) / 0.4f);
    };
    anim.AddState(std::move(rise));
    root->AddComponent<DamageText>();
    root->SetActive(false);
    return root;
}

// A burst in the kind's colour; the controller scales the effect by 10, so these are tenths.
Color KindColor(int tankIndex) {
    // Indexed by tank kind, so the order must not change. Raising KIND_COUNT without adding a
    // colour still compiles, and the new kind then gets a value-initialised Color.
    static constexpr std::array<Color, FeedbackTemplates::KIND_COUNT> colors{{
        {1.0f, 0.55f, 0.2f, 1},  {0.75f, 0.55f, 0.3f, 1}, {0.55f, 0.85f, 1.0f, 1}, {1.0f, 0.85f, 0.3f, 1},
        {0.5f, 0.9f, 0.3f, 1},   {0.85f, 0.85f, 0.9f, 1}, {1.0f, 1.0f, 0.6f, 1},   {1.0f, 0.4f, 0.25f, 1},
        {0.95f, 0.6f, 0.1f, 1},  {0.6f, 0.7f, 1.0f, 1},   {0.7f, 1.0f, 0.9f, 1},   {0.6f, 0.45f, 0.25f, 1},
        {1.0f, 0.3f, 0.5f, 1},   {0.9f, 0.5f, 1.0f, 1},
    }};
    // An index outside the table gives white instead of reading past the array.
    return tankIndex >= 0 && tankIndex < FeedbackTemplates::KIND_COUNT ? colors[static_cast<std::size_t>(tankIndex)]
                                                                        : Color::White();
}

std::unique_ptr<SceneObject> BuildHitEffect(int tankIndex) {
    auto root = SceneObject::Create("Hit_" + std::to_string(tankIndex));
    auto& particles = root->AddComponent<ParticleSystem>();
    particles.duration = 0.2f;
    particles.loop = false;
    particles.playOnAwake = false;
    // With no continuous emission, the burst of 8 is the whole effect. After the scaling by 10,
    // speed 8 becomes 80 and size 2 becomes 20.
    particles.emissionRate = 0;
    particles.burstCount = 8;
    particles.maxParticles = 16;
    particles.startLifetime = 0.35f;
    particles.startSpeed = 8.0f;
    particles.startSize = 2.0f;
    particles.startColor = KindColor(tankIndex);
    // Gives every kind its own fixed seed; the + 1 keeps kind 0 from using seed 0.
    particles.seed = static_cast<std::uint32_t>(tankIndex + 1);
    root->AddComponent<BoomParticle>();
    root->SetActive(false);
    return root;
}

}  // namespace

std::string FeedbackTemplates::HitEffectPath(int tankIndex) { return "Effects/Hit_" + std::to_string(tankIndex); }

void FeedbackTemplates::Register(Resources& resources) {
    resources.RegisterTemplate(DAMAGE_TEXT, &BuildDamageText);
    // k is captured by value because the builder outlives the loop step that made it.
    for (int k = 0; k < KIND_COUNT; ++k) resources.RegisterTemplate(HitEffectPath(k), [k] { return BuildHitEffect(k); });
}
