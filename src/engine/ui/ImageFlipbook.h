#pragma once
// Shows a picture's frames in turn on the Image of its object, one every `frameTime` seconds of
// scaled time, looping: walk cycles, a spinning funnel. Starts again from the first frame each
// time it is enabled.
#include <vector>

#include "engine/AtlasSprite.h"
#include "engine/Component.h"

namespace engine {

class ImageFlipbook : public Component {
public:
    std::vector<AtlasSprite> frames;
    float frameTime = 0.1f;

    int CurrentFrame() const { return frame_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show(int frame);

    float elapsed_ = 0;
    int frame_ = -1;
};

}  // namespace engine
