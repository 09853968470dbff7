#pragma once
// One tank kind's count on the battle screen's tank count panel.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class TankCountInfoUI : public engine::Component {
public:
    int tankIndex() const { return _tankindex; }
    int tankCount() const { return _tankCount; }
    std::string countText() const;

    void SetData(int tankindex);
    void ResetGame();
    void AddTankCount(bool bAdd);

protected:
    void Awake() override;

private:
    engine::Ref<engine::Text> _tankCountText;
    int _tankCount = 0;
    int _tankindex = -1;
    engine::Ref<engine::Image> _tankImage;
};
