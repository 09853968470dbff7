/*
 * Fills the purchase sheet and reports one answer. Show stores the callback and wires both buttons
 * to Answer, which closes the sheet before it calls back.
 */
#include "online/PurchaseScreen.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void PurchaseScreen::Show(const std::string& title, const std::string& price, std::function<void(bool)> done) {
    _done = std::move(done);
    if (text_title) text_title->SetText(title);
    if (text_price) text_price->SetText(price);
    engine::Ref<PurchaseScreen> self(this);
    if (buy)
        buy->onClick.AddListener([self] {
            if (self) self->Answer(true);
        });
    if (cancel)
        cancel->onClick.AddListener([self] {
            if (self) self->Answer(false);
        });
}

void PurchaseScreen::Answer(bool bought) {
    if (!_done) return;
    // Taken out of the member first, so a second click finds it empty and returns, and the
    // callback outlives the destroyed sheet.
    auto done = std::move(_done);
    _done = {};
    engine::SceneObject* root = &Owner();
    while (root->Parent()) root = root->Parent();
    root->Destroy();
    done(bought);
}
