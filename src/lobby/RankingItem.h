#pragma once
// One row of the ranking: rank (with a crown for the first three), name, wave and score.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class RankingItem : public engine::Component {
public:
    // The line this row shows; for the player's own row, the rank.
    int Index = 0;
    engine::Ref<engine::Text> text_rank;
    engine::Ref<engine::Text> text_name;
    engine::Ref<engine::Text> text_wave;
    engine::Ref<engine::Text> text_score;
    engine::Ref<engine::Image> img_icon;

    void SetData(int index, const std::string& name, int score, int wave, bool bMine);
};
