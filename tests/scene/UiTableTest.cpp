/*
 * Builds small screens from tables of rows and checks where widgets land and what they carry. A
 * row names its parent, and an empty name puts it on the screen itself. After ui::build the tests
 * look widgets up by name and compare parent, place and style. One test also taps a built button
 * to see its handler run; the other spreads parent and child over two builds, then names a parent
 * that does not exist.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "scene/SceneTree.h"
#include "scene/Sprite.h"
#include "scene/UiTable.h"
#include "support/Finger.h"

namespace xiyou {
namespace {

using K = ui::Kind;

class UiTableTest : public ::testing::Test {
protected:
    // Declaration order matters: the tree is constructed from the loop and the finger from the
    // tree, so each has to exist before the next.
    Loop loop;
    SceneTree tree{loop};
    testing::Finger finger{tree};

    // Makes the screen on first use and returns that one afterwards, so a second build in a test
    // adds to what the first put there.
    Screen& screen() {
        if (!tree.currentScreen()) tree.setScreen(std::make_unique<Screen>("screen"));
        return *tree.currentScreen();
    }
};

TEST_F(UiTableTest, RowsStandInTheirParentsAndAButtonTakesAFingersTap) {
    int wears = 0;
    // clang-format off
    const ui::Row rows[] = {
        {K::Panel,  "pnlFrame",  "",          {20, 100, 300, 200}, "", PanelStyle::Dark},
        {K::Scroll, "scrollBox", "pnlFrame",  {10, 10, 280, 120}},
        {K::Text,   "lblInList", "scrollBox", {0, 0, 200, 20}, "列表", theme::kCaption,
         ui::kCentered},
        {K::Text,   "lblHint",   "pnlFrame",  {0, 150, 300, 20}, "提示", theme::kHintText,
         ui::kHidden | ui::kBold},
        {K::Sprite, "sprIcon",   "pnlFrame",  {200, 130, 40, 30}, "icon-bag"},
        {K::Button, "btnWear",   "pnlFrame",  {10, 170, 80, 24}, "穿戴", ButtonStyle::Gold, 0, 13,
         [&wears] { ++wears; }},
    };
    // clang-format on
    ui::build(screen(), rows, Guard::none());

    auto& box = screen().get<ScrollBox>("scrollBox");
    auto& inList = screen().get<Label>("lblInList");
    // A row in a scroll box goes into its content, so it scrolls with it.
    EXPECT_EQ(inList.parent(), &box.content());
    EXPECT_EQ(inList.align, Align::Center);
    EXPECT_EQ(inList.fontSize, theme::kCaption.size);

    auto& hint = screen().get<Label>("lblHint");
    EXPECT_FALSE(hint.visible);
    EXPECT_TRUE(hint.bold);
    // A sprite's rectangle is its box: it stands at the box's centre.
    auto& icon = screen().get<Sprite>("sprIcon");
    EXPECT_EQ(icon.globalRect().x, 20 + 200);
    EXPECT_EQ(icon.globalRect().y, 100 + 130);
    EXPECT_EQ(icon.art, "icon-bag");

    auto& wear = screen().get<Button>("btnWear");
    // A row's rectangle is relative to its parent: the panel at (20, 100) plus the button's (10,
    // 170) gives (30, 270).
    EXPECT_EQ(wear.globalRect().x, 30);
    EXPECT_EQ(wear.globalRect().y, 270);
    EXPECT_EQ(wear.style, ButtonStyle::Gold);
    EXPECT_EQ(wear.fontSize, 13);
    EXPECT_TRUE(finger.tap(wear));
    EXPECT_EQ(wears, 1);
}

TEST_F(UiTableTest, ALaterTableFindsItsParentUnderTheRootAndAMissingParentIsRefused) {
    const ui::Row first[] = {{K::Panel, "pnlXiangQing", "", {0, 0, 100, 100}}};
    ui::build(screen(), first, Guard::none());
    const ui::Row second[] = {{K::Text, "lblPinZhi", "pnlXiangQing", {5, 5, 40, 20}, "白"}};
    ui::build(screen(), second, Guard::none());
    EXPECT_EQ(screen().get<Label>("lblPinZhi").parent(), &screen().get<Panel>("pnlXiangQing"));

    const ui::Row lost[] = {{K::Text, "lblLost", "pnlNowhere", {0, 0, 10, 10}, "?"}};
    EXPECT_THROW(ui::build(screen(), lost, Guard::none()), std::logic_error);
    // The refused row must leave nothing behind on the screen.
    EXPECT_EQ(screen().find("lblLost"), nullptr);
}

}  // namespace
}  // namespace xiyou
