#pragma once
// One reward slot of the battle result and the stage reward list: the item's icon and count, a
// "nothing" look for an empty slot, and a mark for a reward already taken.
#include <string>

#include "engine/AtlasSprite.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/RewardItem.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

class StageRewardItem : public engine::Component {
public:
    // Set by the template.
    engine::Ref<engine::Image> rewardImg;
    engine::Ref<engine::SceneObject> goNone;
    engine::Ref<engine::Text> text_count;
    engine::Ref<engine::SceneObject> goCompleteImg;

    // Shows `item`, or the empty look when it is none. `isResult` marks a battle result's slot,
    // which looks the same.
    void Init(int listIndex, const RewardItem* item, bool isResult, bool isComplete);
    int listIndex() const { return _listindex; }

    // The count as the slot shows it: empty for 0, gold in the short form ("12k").
    static std::string CountText(const RewardItem& item);
    // The icon of an item; pieces and tanks the player does not own show as shadows.
    static engine::AtlasSprite IconOf(const RewardItem& item);

private:
    int _listindex = -1;
};
