#include <gtest/gtest.h>

#include "app/TargetFinder.h"

namespace {

TEST(TargetFinderTest, PathPatternsMatchTailsWithGapsAndAnchors) {
    const std::string path = "PopupCanvas/Popup_Shop/Context/Goods/buyGem";
    const std::pair<const char*, bool> cases[] = {
        {"buyGem", true},
        {"Goods/buyGem", true},
        {"Popup_Shop/.../buyGem", true},
        {"PopupCanvas/.../Context/.../buyGem", true},
        {"Popup_Shop/.../Goods/buyGem", true},
        {"Popup_Shop/...", true},
        {"/PopupCanvas/.../buyGem", true},
        {"/Popup_Shop/.../buyGem", false},  // anchored at a root it is not
        {"buy", false},                     // names match whole
        {"Popup_Shop/buyGem", false},       // without "..." the names are adjacent
        {"Context", false},                 // a tail, not a middle part
    };
    for (const auto& [pattern, wanted] : cases) EXPECT_EQ(TargetFinder::PathMatches(pattern, path), wanted) << pattern;
}

engine::UiElement Element(std::string path, std::string kind, std::string text = "") {
    engine::UiElement e;
    e.path = std::move(path);
    e.kind = std::move(kind);
    e.hasText = !text.empty();
    e.text = std::move(text);
    e.rect = {{0, 0}, {100, 50}};
    return e;
}

TEST(TargetFinderTest, ATextPointsAtTheLabelAndAnAmbiguousNameListsTheMatches) {
    const std::vector<engine::UiElement> screen = {
        Element("Intro/enterButton", "button", "Enter"),
        Element("Intro/enterButton/Text", "text", "ENTER"),
        Element("Dialog/yes", "button", "Yes"),
        Element("Other/yes", "button", "Yes"),
    };
    DriveTarget text{DriveTarget::Kind::Text, "Enter", {}};
    const auto found = TargetFinder::Find(screen, text);
    ASSERT_TRUE(found.ok) << found.problem;
    EXPECT_EQ(found.element->path, "Intro/enterButton/Text");
    EXPECT_EQ(found.point, engine::Vec2(50, 25));

    DriveTarget yes{DriveTarget::Kind::Path, "yes", {}};
    const auto twice = TargetFinder::Find(screen, yes);
    EXPECT_FALSE(twice.ok);
    EXPECT_EQ(twice.problem, "yes matches 2 elements");
    EXPECT_EQ(twice.candidates.size(), 2u);

    DriveTarget typo{DriveTarget::Kind::Path, "enter", {}};
    const auto none = TargetFinder::Find(screen, typo);
    EXPECT_FALSE(none.ok);
    ASSERT_FALSE(none.candidates.empty());
    EXPECT_EQ(none.candidates.front(), "Intro/enterButton (button, \"Enter\")");
}

}  // namespace
