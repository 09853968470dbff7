/*
 * Fills one reward card from a data row, or hides the card's object when there is none.
 */
#include "lobby/ChapterRewardItem.h"

#include <string>

#include "data/ChapterRewardData.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Utils.h"

void ChapterRewardItem::SetData(const ChapterRewardData* data, const engine::AtlasSprite& worldSprite) {
    Owner().SetActive(data != nullptr);
    if (!data) return;
    if (world) world->SetSprite(worldSprite);
    if (text_wave) text_wave->SetText(std::to_string(data->Wave));
    // Shown one above the stored number, so Chapter 0 reads as 1.
    if (text_chapter)
        text_chapter->SetText(CustomUtils::Utils::GetLocalizeValue(E_LocalizeKey::chapter) + " " +
                              std::to_string(data->Chapter + 1));
}
