#include <gtest/gtest.h>

#include <map>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScanner.h"

namespace uitest {
namespace {

// A screen as a game builds one: a labelled button, a disabled one, a password field, a list in a
// scroll view reaching past its viewport, and a dialog with a block beneath it over the lower half.
struct ScannerFixture : UiFixture {
    SceneObject& canvas = MakeCanvas("Main");
    std::map<std::string, UiElement> seen;

    ScannerFixture() {
        SceneObject& play = MakeBox(canvas, "play", {200, 900}, {200, 80});
        play.AddComponent<Button>();
        play.CreateChild("Label").AddComponent<Text>("Play");
        SceneObject& off = MakeBox(canvas, "off", {500, 900}, {200, 80});
        off.AddComponent<Button>().SetInteractable(false);
        MakeBox(canvas, "ghost", {360, 1100}, {100, 100}).GetComponent<Image>()->SetAlpha(0);
        canvas.CreateChild("blank").AddComponent<Text>("");
        SceneObject& field = MakeBox(canvas, "password", {360, 1000}, {300, 60});
        auto& input = field.AddComponent<InputField>();
        input.SetContentType(InputField::ContentType::Password);
        input.SetText("hunter2");

        SceneObject& view = MakeBox(canvas, "List", {360, 700}, {400, 100});
        auto& scroll = view.AddComponent<ScrollView>();
        SceneObject& content = view.CreateChild("Content");
        scroll.SetContent(&content);
        MakeBox(content, "row0", {0, 0}, {400, 60});
        MakeBox(content, "row1", {0, -60}, {400, 60});   // half out of the viewport
        MakeBox(content, "row2", {0, -400}, {400, 60});  // wholly out of it

        SceneObject& popups = MakeCanvas("Popups", 10);
        MakeBox(popups, "Block", {360, 320}, {720, 640});
        SceneObject& dialog = MakeBox(popups, "Dialog", {360, 300}, {400, 200});
        MakeBox(dialog, "yes", {0, 0}, {100, 60}).AddComponent<Button>();
        SceneObject& under = MakeBox(canvas, "under", {100, 100}, {100, 100});
        under.AddComponent<Button>();
        engine.Step();
        for (const UiElement& e : UiScanner::Visible(engine)) seen[e.path] = e;
    }
};

TEST_F(ScannerFixture, ListsWhatShowsWithItsKindTextAndVisiblePart) {
    ASSERT_TRUE(seen.count("Main/play"));
    EXPECT_EQ(seen["Main/play"].kind, "button");
    EXPECT_EQ(seen["Main/play"].text, "Play");
    EXPECT_EQ(seen["Main/play/Label"].kind, "text");
    EXPECT_EQ(seen["Main/play"].rect, (Rect{{100, 860}, {300, 940}}));
    EXPECT_EQ(seen["Main/password"].kind, "input");
    EXPECT_EQ(seen["Main/password"].text, "*******");
    EXPECT_EQ(seen["Main/List"].kind, "scroll");
    // Clipped to the viewport (y 650 to 750); a row outside it and invisible elements are left out.
    EXPECT_EQ(seen["Main/List/Content/row1"].rect, (Rect{{160, 650}, {560, 670}}));
    for (const char* absent : {"Main/List/Content/row2", "Main/ghost", "Main/blank", "Main"})
        EXPECT_FALSE(seen.count(absent)) << absent;
}

TEST_F(ScannerFixture, TakesInputOnlyWhereAPressWouldReachIt) {
    const std::pair<const char*, bool> cases[] = {
        {"Main/play", true},
        {"Main/play/Label", true},  // a press on the label clicks the button
        {"Main/off", false},        // disabled
        {"Main/password", true},
        {"Main/List/Content/row0", true},  // the list takes the drag
        {"Popups/Dialog/yes", true},
        {"Popups/Dialog", false},  // a plain panel
        {"Main/under", false},     // beneath the dialog's block
    };
    for (const auto& [path, interactable] : cases) {
        ASSERT_TRUE(seen.count(path)) << path;
        EXPECT_EQ(seen[path].interactable, interactable) << path;
    }
}

}  // namespace
}  // namespace uitest
