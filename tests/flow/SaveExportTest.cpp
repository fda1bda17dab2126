// Export and import from the pause menu, as a player does it: export in one
// zone, start the other, import, and find the same hero.
#include <gtest/gtest.h>

#include "city/MapZhuCheng.h"
#include "flow/CityOverlay.h"
#include "support/Finger.h"
#include "support/TestGame.h"

namespace xiyou::testing {
namespace {

// A clipboard held in memory carries exported text between separate TestGame instances, so a save
// can leave one game and enter another. The SaveExportTest fixture plugs it into its game and
// drives the menus by tapping named buttons, letting loop time run after each tap. pickZone() has
// to come before press(), because it finds the overlay that press() taps on. The tests then
// compare hero data, message labels and the files on disk.
class FakeClipboard : public Clipboard {
public:
    std::optional<std::string> text() override {
        return readable ? std::optional(held) : std::nullopt;
    }
    bool setText(const std::string& t) override {
        held = t;
        return true;
    }
    std::string held;
    bool readable = true;
};

class SaveExportTest : public ::testing::Test {
protected:
    SaveExportTest() { g.clipboard = &clip; }
    void pickZone(const char* button) {
        EXPECT_TRUE(testing::Finger(g.tree).tap(*g.tree.currentScreen(), button));
        // The tap only starts the change of screen. The overlay is looked up after this run, since
        // before it the pointer could still be null.
        t.run(1.5);
        overlay = g.tree.overlayLayer().findAs<CityOverlay>("CityOverlay");
        ASSERT_NE(overlay, nullptr);
    }
    void press(const char* name) {
        EXPECT_TRUE(testing::Finger(g.tree).tap(*overlay, name));
        t.run(0.2);
    }

    TestGame t;
    Game& g = *t.game;
    FakeClipboard clip;
    CityOverlay* overlay = nullptr;
};

TEST_F(SaveExportTest, ExportInOneRunImportInAnotherZoneFindsTheSameHero) {
    pickZone("btnQu1");
    g.ggInfo.playerData.dj = 44;
    g.ggInfo.playerData.uname = "悟空";
    g.saves.baocunshujv_info();
    press("TextureButton");
    press("btnDaoChu");
    // rfind with position 0 matches only at the very start, so a result of 0 means the text begins
    // with this prefix.
    ASSERT_EQ(clip.held.rfind("XYEXPORT1.", 0), 0u);
    EXPECT_NE(overlay->lblPauseMsg().text.find("剪贴板"), std::string::npos);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(t.dir.path())) {
        if (e.path().filename().string().rfind("xiyou-export-1-", 0) == 0) ++files;
    }
    EXPECT_EQ(files, 1);

    // A new run of the game, the second zone: a level-0 hero.
    TestGame t2;
    Game& g2 = *t2.game;
    g2.clipboard = &clip;
    // t2 already has a directory of its own, hence overwrite_existing. The first zone's saves come
    // along too, so the level 0 checked below shows that the second zone does not pick up the
    // first zone's hero.
    std::filesystem::copy(t.dir.path(), t2.dir.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(testing::Finger(g2.tree).tap(*g2.tree.currentScreen(), "btnQu2"));
    t2.run(1.5);
    auto* o2 = g2.tree.overlayLayer().findAs<CityOverlay>("CityOverlay");
    ASSERT_NE(o2, nullptr);
    EXPECT_EQ(g2.ggInfo.playerData.dj, 0);
    EXPECT_TRUE(testing::Finger(g2.tree).tap(*o2, "TextureButton"));
    EXPECT_TRUE(testing::Finger(g2.tree).tap(*o2, "btnDaoRu"));
    ASSERT_TRUE(o2->importConfirm().visible);
    EXPECT_NE(o2->get<Label>("lblDaoRuShuoMing").text.find("等级 44级"), std::string::npos);
    EXPECT_EQ(g2.ggInfo.playerData.dj, 0) << "nothing changes before the confirmation";
    EXPECT_TRUE(testing::Finger(g2.tree).tap(*o2, "btnDaoRuOK"));
    t2.run(1.5);
    EXPECT_EQ(g2.ggInfo.playerData.dj, 44);
    EXPECT_EQ(g2.ggInfo.playerData.uname, "悟空");
    EXPECT_FALSE(g2.loop.paused());
    EXPECT_NE(dynamic_cast<MapZhuCheng*>(g2.tree.currentScreen()), nullptr);
    // The second zone's own files now hold him.
    TestGame t3;
    std::filesystem::copy(t2.dir.path(), t3.dir.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // "1" selects the second zone's files, and it must be set before the load. t3 never sees the
    // clipboard, so level 44 can only come from disk.
    t3.game->saves.setZone("1");
    t3.game->saves.duqvshujv_info();
    EXPECT_EQ(t3.game->ggInfo.playerData.dj, 44);
}

TEST_F(SaveExportTest, ABadClipboardIsRefusedWithItsReasonAndChangesNothing) {
    pickZone("btnQu1");
    press("TextureButton");
    const std::string before = g.saves.serialiseInfo();
    clip.held = "随便什么文字";
    press("btnDaoRu");
    EXPECT_FALSE(overlay->importConfirm().visible);
    EXPECT_EQ(overlay->lblPauseMsg().text, "这不是西游挂机传的存档文本");
    clip.readable = false;
    press("btnDaoRu");
    EXPECT_NE(overlay->lblPauseMsg().text.find("无法读取剪贴板"), std::string::npos);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both serialised saves in full.
    EXPECT_TRUE(g.saves.serialiseInfo() == before);
    // Cancelling a good one changes nothing either.
    clip.readable = true;
    // Exporting puts a valid text in the clipboard in place of the refused one, so this import
    // gets as far as the question.
    press("btnDaoChu");
    press("btnDaoRu");
    ASSERT_TRUE(overlay->importConfirm().visible);
    press("btnDaoRuCancel");
    EXPECT_FALSE(overlay->importConfirm().visible);
    EXPECT_TRUE(overlay->menuShown());
}

}  // namespace
}  // namespace xiyou::testing
