/*
 * Checks two swipe widgets by feeding them drags and button calls, then stepping frames until
 * their animations end. Scroll moves one wide content object inside a scroll view, so a page is
 * simply an x offset. RewardScroll moves five cards between five fixed slots and rotates its list,
 * so that the card at list index i belongs on slot i again. Both choose their target from the
 * share of a page or card dragged, either on release or, past a larger share, while still held.
 * The delegates are recorded in counters and lists to show how often each one fires.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "ui/RewardScroll.h"
#include "ui/Scroll.h"

namespace widgettest {
namespace {

// Viewport width and also the distance from one page to the next.
constexpr float kPage = 720.0f;
constexpr engine::Vec2 kMiddle{360, 700};

// The world map's pages: three chapter pages side by side in a viewport of one page.
struct PagedScrollTest : WidgetFixture {
    Scroll* scroll = nullptr;
    engine::ScrollView* view = nullptr;
    engine::SceneObject* content = nullptr;
    int changed = 0;
    // Pages reported by delegate_PageSettled, in order, so that both the page and the number of
    // reports can be checked.
    std::vector<int> settled;

    PagedScrollTest() {
        engine::SceneObject& viewport = UiFactory::Panel(*canvas, "ScrollView", {0, 60}, {kPage, 900}, "").Owner();
        view = &viewport.AddComponent<engine::ScrollView>();
        view->vertical = false;
        // The map lets a drag run past its ends; the pages snap back.
        view->movement = engine::ScrollView::Movement::Unrestricted;
        content = &viewport.CreateChild("Content");
        // With the pivot on the left edge, child positions count from the start of the content,
        // which puts the page centres at 360, 1080 and 1800.
        content->GetTransform().SetPivot({0, 0.5f});
        content->GetTransform().SetLocalPosition({-kPage * 0.5f, 0, 0});
        content->GetTransform().SetSize({3 * kPage, 900});
        view->SetContent(content);

        // Pages are laid out from the content's origin; the scroller reads the content's x.
        engine::SceneObject& holder = viewport.CreateChild("Scroll");
        scroll = &holder.AddComponent<Scroll>();
        scroll->rt = content;
        scroll->sr = view;
        for (int i = 0; i < 3; ++i) {
            auto& page = UiFactory::Panel(*content, "Chapter" + std::to_string(i), {kPage * (i + 0.5f), 0}, {600, 800}, "map");
            scroll->ChapterList.emplace_back(&page.Owner());
        }
        scroll->delegate_CurPageChanged = [this] { ++changed; };
        scroll->delegate_PageSettled = [this](int page) { settled.push_back(page); };
        // The content's x counts from its resting place at page 0.
        content->GetTransform().SetLocalPosition({0, 0, 0});
    }
    // 0 at page 0, -720 at page 1 and -1440 at page 2.
    float ContentX() const { return content->GetTransform().LocalPosition().x; }
};

// One drag and the page it must end on. With release false the pointer stays down, which tests the
// turn made during the drag.
struct DragCase {
    int startPage;
    float dx;  // share of a page, right positive
    bool release;
    int expectPage;
    const char* what;
};

// GoogleTest finds this by overload lookup and prints the text for the case instead of its raw
// bytes.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.what; }

class PagedScrollDrag : public PagedScrollTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PagedScrollDrag, EndsOnThePage) {
    const DragCase c = GetParam();
    scroll->SetPage(c.startPage);
    // SetPage itself reports a settled page, so the records are cleared to leave only what the
    // drag causes.
    settled.clear();
    changed = 0;
    Drag(kMiddle, {c.dx * kPage, 0}, c.release);
    EXPECT_EQ(scroll->curPage, c.expectPage);
    Step(60);  // the glide takes at most half a second
    EXPECT_FLOAT_EQ(ContentX(), -kPage * c.expectPage);
    // One report is due even when the drag snaps back to the page it started from.
    EXPECT_EQ(settled, std::vector<int>{c.expectPage});
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(view->Enabled());
    EXPECT_FALSE(scroll->IsMoving());
    // Held cases still have the pointer down, so it is lifted before the test ends.
    if (!c.release) eng.Pointer().Release(kMiddle);
}

// Cases on both sides of each limit: 20 % released snaps back while 35 % turns, and 75 % turns
// without a release. For example, page 1 dragged 0.35 * 720 = 252 to the right ends on page 0 at x
// 0. At either end the target stays within pages 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Pages, PagedScrollDrag,
    ::testing::Values(DragCase{0, 0.8f, true, 0, "first page dragged right 80 % stays"},
                      DragCase{0, -0.4f, true, 1, "released 40 % to the left turns"},
                      DragCase{0, -0.2f, true, 0, "released 20 % to the left snaps back"},
                      DragCase{0, -0.75f, false, 1, "dragged 75 % turns while still held"},
                      DragCase{2, -0.4f, true, 2, "last page released 40 % to the left stays"},
                      DragCase{1, 0.35f, true, 0, "released 35 % to the right goes back"},
                      DragCase{1, 0.9f, false, 0, "dragged 90 % to the right turns back while held"}));

TEST_F(PagedScrollTest, TheGlideIgnoresTheScrollViewAndEndsOnThePage) {
    Drag(kMiddle, {-0.4f * kPage, 0});
    ASSERT_EQ(scroll->curPage, 1);
    // The view is switched off during the glide, otherwise it would move the same content as the
    // animation.
    EXPECT_FALSE(view->Enabled());
    // A drag during the glide does not move the content away from its path.
    const float before = ContentX();
    // Drags right, against the glide to the left. If the view still followed the pointer, x would
    // rise above the earlier value.
    Drag({300, 700}, {200, 0}, false, 1);
    EXPECT_LE(ContentX(), before);
    eng.Pointer().Release({500, 700});
    Step(40);
    EXPECT_FLOAT_EQ(ContentX(), -kPage);
}

TEST_F(PagedScrollTest, ButtonsTurnOnlyToPagesThatExistAndSetPagePlacesAtOnce) {
    EXPECT_FALSE(scroll->isPrevButtonOn());
    EXPECT_TRUE(scroll->isNextButtonOn());
    scroll->PrevPage();
    EXPECT_EQ(changed, 0);

    scroll->NextPage();
    EXPECT_EQ(scroll->curPage, 1);
    EXPECT_FALSE(view->Enabled());
    // Stops in mid-glide, so x must lie strictly between the two pages.
    Step(10);
    EXPECT_LT(ContentX(), 0.0f);
    EXPECT_GT(ContentX(), -kPage);
    Step(30);
    EXPECT_FLOAT_EQ(ContentX(), -kPage);
    EXPECT_EQ(settled, std::vector<int>{1});

    // No glide here: the content is in place and the view enabled without a single step.
    scroll->SetPage(2);
    EXPECT_FLOAT_EQ(ContentX(), -2 * kPage);
    EXPECT_FALSE(scroll->isNextButtonOn());
    EXPECT_TRUE(view->Enabled());
    scroll->NextPage();
    scroll->SetPage(3);  // no such page
    scroll->SetPage(-1);
    EXPECT_EQ(scroll->curPage, 2);
    // Only the glide to 1 and the jump to 2 were reported; the three refused calls add nothing.
    EXPECT_EQ(settled, (std::vector<int>{1, 2}));
}

// ---- the stage reward carousel ----

constexpr float kCard = 800.0f;

struct RewardScrollTest : WidgetFixture {
    RewardScroll* carousel = nullptr;
    // Keeps the order of creation while tsChapter is rotated, so comparing the two shows which
    // card has moved where.
    std::vector<engine::SceneObject*> cards;
    // One entry for each rotation: true after a move to the next row, false after a move back.
    std::vector<bool> rotated;
    int hidden = 0;
    int updated = 0;

    RewardScrollTest() {
        engine::SceneObject& root = canvas->CreateChild("Carousel");
        // Kept inactive until the cards, root, rows and delegates are set, so that the carousel is
        // first enabled with its values in place.
        root.SetActive(false);
        carousel = &root.AddComponent<RewardScroll>();
        for (int i = 0; i < 5; ++i) {
            engine::SceneObject& card = UiFactory::Panel(root, "Card" + std::to_string(i), {}, {500, 700}, "card").Owner();
            cards.push_back(&card);
            carousel->tsChapter.emplace_back(&card);
        }
        carousel->tsRoot = &root;
        // Rows run from 0 to 9. Starting at 4 leaves room to move both ways.
        carousel->rowCount = 10;
        carousel->centerPage = 4;
        carousel->Del_HideReward = [this] { ++hidden; };
        carousel->Del_CardsRotated = [this](bool isR) { rotated.push_back(isR); };
        carousel->Del_UpdateChapter = [this] { ++updated; };
        root.SetActive(true);
    }
    // Takes a place in the list, not a fixed card: after a rotation the same index names another
    // card.
    float X(int listIndex) const { return carousel->tsChapter[listIndex]->GetTransform().LocalPosition().x; }
    void ExpectOnSlots() {
        for (int i = 0; i < 5; ++i) {
            const engine::Transform& t = carousel->tsChapter[i]->GetTransform();
            EXPECT_EQ(t.LocalPosition(), carousel->SlotPosition(i)) << "card " << i;
            EXPECT_EQ(t.LocalScale(), RewardScroll::SlotScale(i)) << "card " << i;
        }
    }
};

TEST_F(RewardScrollTest, CardsStartOnTheirSlots) {
    ExpectOnSlots();
    // Slots are 800 apart with slot 2 at x 0, so slot 0 is at -2 * 800 = -1600.
    EXPECT_EQ(carousel->SlotPosition(0), (engine::Vec3{-1600, 450, 1}));
    EXPECT_EQ(carousel->SlotPosition(2), (engine::Vec3{0, 135, 1}));
    EXPECT_EQ(RewardScroll::SlotScale(4), (engine::Vec3{0.6f, 0.6f, 1}));
}

TEST_F(RewardScrollTest, ReleasedBeforeHalfACardTheyReturnToTheSameRow) {
    // 320 of 800, short of half a card, and still held so that the cards can be checked under the
    // drag.
    Drag(kMiddle, {-0.4f * kCard, 0}, false);
    // The cards follow the drag: the centre card is 40 % of the way to the left slot.
    EXPECT_NEAR(X(2), -0.4f * kCard, 1.0f);
    EXPECT_FLOAT_EQ(X(0), -2 * kCard);  // the leftmost card stays
    EXPECT_GT(hidden, 0);
    eng.Pointer().Release(kMiddle + engine::Vec2{-0.4f * kCard, 0});
    // One frame is enough for the release to start the return, during which isScroll is set.
    Step();
    EXPECT_TRUE(carousel->isScroll);
    Step(40);
    EXPECT_FALSE(carousel->isScroll);
    EXPECT_EQ(carousel->centerPage, 4);
    EXPECT_TRUE(rotated.empty());
    EXPECT_EQ(carousel->tsChapter[0].Get(), cards[0]);
    ExpectOnSlots();
    // The update comes once, even though the row is unchanged.
    EXPECT_EQ(updated, 1);
}

TEST_F(RewardScrollTest, ReleasedPastHalfACardTheyMoveOneRowAndTheCardsRotate) {
    // 480 of 800 is past half a card, so the row goes from 4 to 5 and each card moves one slot to
    // the left.
    Drag(kMiddle, {-0.6f * kCard, 0});
    Step(40);
    EXPECT_EQ(carousel->centerPage, 5);
    EXPECT_EQ(rotated, std::vector<bool>{true});
    EXPECT_EQ(carousel->tsChapter[4].Get(), cards[0]);  // the first card went to the end
    EXPECT_EQ(carousel->tsChapter[0].Get(), cards[1]);
    ExpectOnSlots();

    // The opposite drag must undo everything, including the order of the list.
    Drag(kMiddle, {0.6f * kCard, 0});
    Step(40);
    EXPECT_EQ(carousel->centerPage, 4);
    EXPECT_EQ(rotated, (std::vector<bool>{true, false}));
    EXPECT_EQ(carousel->tsChapter[0].Get(), cards[0]);
    ExpectOnSlots();
}

TEST_F(RewardScrollTest, AtTheEndsTheCardsReturnAndDraggingPast70PercentMovesWhileHeld) {
    // Set directly to reach the last row without swiping there. A drag that would turn elsewhere
    // must now return.
    carousel->centerPage = 9;
    Drag(kMiddle, {-0.6f * kCard, 0});
    Step(40);
    EXPECT_EQ(carousel->centerPage, 9);
    carousel->centerPage = 0;
    // 600 of 800 is past the 70 % limit of 560, but row 0 has nothing before it, so the cards
    // return.
    Drag(kMiddle, {0.75f * kCard, 0}, false);
    Step(40);
    EXPECT_EQ(carousel->centerPage, 0);
    eng.Pointer().Release(kMiddle);
    Step();
    EXPECT_TRUE(rotated.empty());
    ExpectOnSlots();

    // The same distance the other way from row 0 moves to row 1 before the pointer is lifted.
    Drag(kMiddle, {-0.75f * kCard, 0}, false);
    Step(40);
    EXPECT_EQ(carousel->centerPage, 1);
    eng.Pointer().Release(kMiddle);
    Step();
    // The release that follows must not count as a second swipe.
    EXPECT_EQ(carousel->centerPage, 1);
}

TEST_F(RewardScrollTest, ButtonsMoveOneRowAndInputWaitsForTheAnimation) {
    EXPECT_TRUE(carousel->isPrevButtonOn());
    carousel->NextPage();
    carousel->NextPage();  // ignored while the first move runs
    Drag(kMiddle, {-0.6f * kCard, 0});  // likewise
    Step(40);
    // Two calls and a drag came in, but only the first call counted: row 5, not 6 or 7.
    EXPECT_EQ(carousel->centerPage, 5);
    EXPECT_EQ(rotated.size(), 1u);
    ExpectOnSlots();

    carousel->centerPage = 9;
    EXPECT_FALSE(carousel->isNextButtonOn());
    // At the last row the call itself is refused, not just reported as unavailable by
    // isNextButtonOn.
    carousel->NextPage();
    Step(40);
    EXPECT_EQ(carousel->centerPage, 9);
    carousel->centerPage = 0;
    carousel->PrevPage();
    Step(40);
    EXPECT_EQ(carousel->centerPage, 0);
}

}  // namespace
}  // namespace widgettest
