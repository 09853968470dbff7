#pragma once
// A UI picture: an atlas sprite tinted by a colour, optionally filled only in part (bars, timers).
#include "engine/AtlasSprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    // None draws the whole sprite; the others draw the part given by the fill amount.
    enum class FillMethod { None, Horizontal, Vertical, Radial };

    Image() = default;
    explicit Image(AtlasSprite sprite) : sprite_(std::move(sprite)) {}

    const AtlasSprite& GetSprite() const { return sprite_; }
    void SetSprite(AtlasSprite sprite) { sprite_ = std::move(sprite); }
    const std::string& SpriteName() const { return sprite_.name; }

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a NaN empties the fill rather than poisoning the renderer.
    void SetFillAmount(float amount);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }

    bool preserveAspect = false;

private:
    AtlasSprite sprite_;
    float fillAmount_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::None;
};

}  // namespace engine
