#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace uitest {
namespace {

TEST_F(UiFixture, ButtonListenersRunInOrderAndCanBeReplaced) {
    SceneObject& canvas = MakeCanvas("C");
    Button& b = MakeBox(canvas, "B", {100, 100}, {100, 100}).AddComponent<Button>();
    b.onClick.AddListener([&] { log.push_back("first"); });
    const auto second = b.onClick.AddListener([&] { log.push_back("second"); });
    Click({100, 100});
    b.onClick.RemoveListener(second);
    Click({100, 100});
    b.onClick.RemoveAllListeners();
    b.onClick.AddListener([&] { log.push_back("only"); });
    Click({100, 100});
    EXPECT_EQ(log, (Log{"first", "second", "first", "only"}));
}

// A 200-unit-wide slider from x 100 to 300, range 0..10.
struct SliderFixture : UiFixture {
    SceneObject& canvas = MakeCanvas("C");
    SceneObject& bar = MakeBox(canvas, "Slider", {200, 100}, {200, 40});
    Slider& slider = bar.AddComponent<Slider>();
    Image& fill = MakeBox(bar, "Fill", {0, 0}, {200, 40}, false).GetComponent<Image>()[0];
    SceneObject& handle = MakeBox(bar, "Handle", {0, 0}, {20, 40});
    std::vector<float> changes;

    SliderFixture() {
        slider.SetRange(0, 10);
        slider.SetFill(&fill);
        slider.SetHandle(&handle);
        slider.onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
};

TEST_F(SliderFixture, PressAndDragSetTheValueAlongTheSlider) {
    Press({150, 100});
    EXPECT_FLOAT_EQ(slider.Value(), 2.5f);
    MoveTo({250, 120});
    EXPECT_FLOAT_EQ(slider.Value(), 7.5f);
    MoveTo({900, 120});  // past the end: the maximum
    Release({900, 120});
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f);
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 7.5f, 10.0f}));
    EXPECT_FLOAT_EQ(fill.FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(handle.GetTransform().LocalPosition().x, 100.0f);
}

TEST_F(SliderFixture, ValueRulesAndNotInteractableSlider) {
    slider.SetWholeNumbers(true);
    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider.Value(), 3.0f);
    slider.SetValue(3.2f);  // rounds to the same value: no change reported
    slider.SetValue(-5);
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    slider.SetValueWithoutNotify(std::nanf(""));
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    EXPECT_EQ(changes, (std::vector<float>{3.0f, 0.0f}));

    slider.SetInteractable(false);  // a progress bar
    Drag({150, 100}, {280, 100});
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    slider.SetDirection(Slider::Direction::RightToLeft);
    slider.SetInteractable(true);
    Press({150, 100});
    EXPECT_FLOAT_EQ(slider.Value(), 8.0f);  // 7.5 rounded
    EXPECT_FLOAT_EQ(handle.GetTransform().LocalPosition().x, -60.0f);
}

TEST_F(UiFixture, ToggleFlipsOnClickAndShowsItsCheckmark) {
    SceneObject& canvas = MakeCanvas("C");
    SceneObject& box = MakeBox(canvas, "T", {100, 100}, {60, 60});
    Toggle& t = box.AddComponent<Toggle>();
    SceneObject& mark = MakeBox(box, "Check", {0, 0}, {40, 40});
    t.SetCheckmark(&mark);
    std::vector<bool> seen;
    t.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    EXPECT_FALSE(mark.ActiveSelf());
    Click({100, 100});  // through the checkmark's own picture
    EXPECT_TRUE(t.IsOn());
    EXPECT_TRUE(mark.ActiveSelf());
    Click({100, 100});
    EXPECT_FALSE(t.IsOn());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(UiFixture, ToggleGroupKeepsOneOn) {
    SceneObject& canvas = MakeCanvas("C");
    ToggleGroup& group = canvas.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        Toggle& t = MakeBox(canvas, "T" + std::to_string(i), {100.0f + 100 * i, 100}, {60, 60}).AddComponent<Toggle>();
        t.SetGroup(&group);
        toggles.push_back(&t);
    }
    toggles[0]->SetIsOn(true);
    Click({300, 100});
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    Click({300, 100});  // the last one on cannot be switched off
    EXPECT_TRUE(toggles[2]->IsOn());
    group.allowSwitchOff = true;
    Click({300, 100});
    EXPECT_FALSE(group.AnyOn());
    toggles[1]->Owner().Destroy();
    engine.Step();
    Click({100, 100});
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{toggles[0]}));
}

// An input field at (200, 200) with its text component, and a button elsewhere.
struct FieldFixture : UiFixture {
    SceneObject& canvas = MakeCanvas("C");
    SceneObject& box = MakeBox(canvas, "Field", {200, 200}, {300, 60});
    InputField& field = box.AddComponent<InputField>();
    Text& shown = box.CreateChild("Text").AddComponent<Text>();
    SceneObject& placeholder = box.CreateChild("Placeholder");
    SceneObject& other = MakeBox(canvas, "Other", {200, 600}, {100, 100});
    std::vector<std::string> ended;

    FieldFixture() {
        field.SetTextComponent(&shown);
        field.SetPlaceholder(&placeholder);
        field.onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    }
    // The engine outlives this fixture's members, and tearing the scene down ends the edit.
    ~FieldFixture() override { field.onEndEdit.RemoveAllListeners(); }
};

TEST_F(FieldFixture, ClickFocusesTypingEntersAndAPressElsewhereEnds) {
    field.InsertText("ignored");  // not focused: typed text goes nowhere by itself
    EXPECT_EQ(InputField::Focused(), nullptr);
    Click({200, 200});
    EXPECT_TRUE(field.IsFocused());
    InputField::Focused()->InsertText("ab");
    InputField::Focused()->InsertText("한글");
    EXPECT_EQ(field.GetText(), "ignoredab한글");
    EXPECT_FALSE(placeholder.ActiveSelf());
    field.Backspace();
    EXPECT_EQ(shown.GetText(), "ignoredab한");
    Click({200, 200});  // a press on the field itself keeps the focus
    EXPECT_TRUE(field.IsFocused());
    Click({200, 600});
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, (Log{"ignoredab한"}));
}

TEST_F(FieldFixture, ReturnAndBackspaceKeysWhileFocused) {
    Click({200, 200});
    field.InsertText("xyz");
    engine.Keys().PressKey(KeyCode::Backspace);
    engine.Step();
    engine.Keys().PressKey(KeyCode::Return);
    engine.Step();
    EXPECT_EQ(ended, (Log{"xy"}));
    EXPECT_EQ(InputField::Focused(), nullptr);
}

TEST_F(FieldFixture, LimitPasswordAndFiltering) {
    field.SetCharacterLimit(4);
    field.SetContentType(InputField::ContentType::Password);
    Click({200, 200});
    field.InsertText("가\n나\t다라마바");  // line breaks and tabs never enter; the limit cuts
    EXPECT_EQ(field.GetText(), "가나다라");
    EXPECT_EQ(shown.GetText(), "****");
    field.SetText(std::string("a\xff") + "bcdef");  // a broken byte becomes one replacement character
    EXPECT_EQ(field.GetText(), "a\xEF\xBF\xBD" "bc");

    field.SetCharacterLimit(0);
    field.SetContentType(InputField::ContentType::IntegerNumber);
    field.SetText("-12a3-4");
    EXPECT_EQ(field.GetText(), "-1234");
    field.InsertText("-5x6");
    EXPECT_EQ(field.GetText(), "-123456");
}

TEST_F(FieldFixture, HidingTheFieldEndsTheEdit) {
    Click({200, 200});
    field.InsertText("q");
    box.SetActive(false);
    EXPECT_EQ(ended, (Log{"q"}));
    EXPECT_EQ(InputField::Focused(), nullptr);
}

TEST_F(UiFixture, TextRepairsBrokenUtf8AndShowsCapitals) {
    Text t;
    t.SetText("ok\xC3(");  // a lead byte without its continuation
    EXPECT_EQ(t.GetText(), "ok\xEF\xBF\xBD(");
    t.SetText("Wave 3 · épée 웨이브");
    t.upperCase = true;
    EXPECT_EQ(t.DisplayText(), "WAVE 3 · ÉPÉE 웨이브");
    EXPECT_EQ(t.GetText(), "Wave 3 · épée 웨이브");
}

// A 300 x 200 grid (pivot at the centre) with 100 x 50 cells and 10 units of spacing.
struct GridFixture : UiFixture {
    SceneObject& canvas = MakeCanvas("C");
    SceneObject& gridObj = canvas.CreateChild("Grid");
    GridLayout& grid = gridObj.AddComponent<GridLayout>();
    std::vector<SceneObject*> cells;

    GridFixture() {
        gridObj.GetTransform().SetSize({300, 200});
        grid.cellSize = {100, 50};
        grid.spacing = {10, 10};
        for (int i = 0; i < 5; ++i) cells.push_back(&gridObj.CreateChild("Cell" + std::to_string(i)));
    }
    Vec2 At(int i) const { return cells[static_cast<std::size_t>(i)]->GetTransform().LocalPosition().XY(); }
};

TEST_F(GridFixture, FlexibleGridFillsRowsFromTheTopLeftInSiblingOrder) {
    engine.Step();
    EXPECT_EQ(grid.Columns(5), 2);  // (300 + 10) / 110
    EXPECT_EQ(At(0), Vec2(-100, 75));
    EXPECT_EQ(At(1), Vec2(10, 75));
    EXPECT_EQ(At(2), Vec2(-100, 15));
    EXPECT_EQ(At(4), Vec2(-100, -45));
    EXPECT_EQ(cells[0]->GetTransform().Size(), Vec2(100, 50));
    // Hidden children leave no gap; sibling order decides the place.
    cells[0]->SetActive(false);
    cells[4]->SetAsFirstSibling();
    engine.Step();
    EXPECT_EQ(At(4), Vec2(-100, 75));
    EXPECT_EQ(At(1), Vec2(10, 75));
}

TEST_F(GridFixture, FixedColumnsAndCentredAlignment) {
    grid.constraint = GridLayout::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.childAlignment = Alignment::UpperCenter;
    grid.Rebuild();
    // Three columns are 320 wide in a 300 rectangle: centred, the block overhangs both sides by 10.
    EXPECT_EQ(At(0), Vec2(-110, 75));
    EXPECT_EQ(At(2), Vec2(110, 75));
    EXPECT_EQ(At(3), Vec2(-110, 15));
}

}  // namespace
}  // namespace uitest
