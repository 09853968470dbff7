#pragma once
// A stage button of a map page: its number, a lock while the stage is not yet open, and up to three
// stars for the best result.
#include <array>
#include <functional>

#include "core/ConstValue.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

class WorldMapButton : public engine::Component {
public:
    std::function<void(int)> Del_OnEventStagebutton;
    int btnIndex = 0;

    // Finds "LockImg", "StageNum" and the stars under "Achievement"; once.
    void InitCache();
    void SetStageData(int stageNum);
    bool StageEnabled() const { return _bEnableStage; }

    void OnPointerClick(const engine::PointerEvent& e) override;

private:
    std::array<engine::Ref<engine::SceneObject>, ConstValue::STAGE_STAR_COUNT> _starBgArray;
    std::array<engine::Ref<engine::SceneObject>, ConstValue::STAGE_STAR_COUNT> _starArray;
    bool _bInit = false;
    bool _bEnableStage = false;
    engine::Ref<engine::Image> _buttonImage;
    engine::Ref<engine::SceneObject> _lockImg;
    engine::Ref<engine::Text> _stageNumTxt;
};
