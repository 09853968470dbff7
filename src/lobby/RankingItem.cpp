/*
 * Writes one ranking line into its texts and picks the crown, for both list rows and the player's
 * own row.
 */
#include "lobby/RankingItem.h"

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

void RankingItem::SetData(int index, const std::string& name, int score, int wave, bool bMine) {
    Index = index;
    // A list row passes a zero-based line, the player's own row its rank as it stands; a negative
    // index means no rank.
    if (text_rank) text_rank->SetText(index < 0 ? "-" : std::to_string(bMine ? index : index + 1));
    if (text_name) text_name->SetText(name);
    if (text_score) text_score->SetText(Utils::GetCommaFormat(score));
    if (text_wave) text_wave->SetText(Utils::GetCommaFormat(wave));
    if (!img_icon) return;
    static constexpr const char* kCrowns[] = {"common_icon_crown gold", "common_icon_crown silver", "common_icon_crown copper"};
    const int k = Index - (bMine ? 1 : 0);
    const bool crowned = index >= 0 && k >= 0 && k < 3;
    img_icon->Owner().SetActive(crowned);
    if (crowned)
        if (auto sprite = Utils::GetImageInAtlas("CommonUIAtlas", kCrowns[k])) img_icon->SetSprite(*sprite);
}
