#pragma once
// One card of the stage reward carousel: the chapter's picture, its number and the wave the reward
// is for.
#include "engine/AtlasSprite.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
struct ChapterRewardData;

class ChapterRewardItem : public engine::Component {
public:
    // Set by the template.
    engine::Ref<engine::Image> world;
    engine::Ref<engine::Text> text_wave;
    engine::Ref<engine::Text> text_chapter;

    // Without a row the card hides.
    void SetData(const ChapterRewardData* data, const engine::AtlasSprite& worldSprite);
};
