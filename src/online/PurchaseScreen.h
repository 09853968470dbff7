#pragma once
// The desktop store's purchase sheet: the product's name and price over the game, with Buy and
// Cancel. Either button answers once and closes the sheet.
#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class PurchaseScreen : public engine::Component {
public:
    // Set by the template.
    engine::Ref<engine::Text> text_title;
    engine::Ref<engine::Text> text_price;
    engine::Ref<engine::Button> buy;
    engine::Ref<engine::Button> cancel;

    // Shows the product and answers `done(true)` for Buy, `done(false)` for Cancel.
    void Show(const std::string& title, const std::string& price, std::function<void(bool)> done);

private:
    void Answer(bool bought);

    std::function<void(bool)> _done;
};
