// The export bundle: a mid-game zone goes out and comes back whole; a
// damaged, foreign or future bundle is refused and changes nothing; the
// files an import replaces stay restorable.
#include <gtest/gtest.h>

#include "save/SaveBundle.h"
#include "save/SaveTestSupport.h"
#include "save/SaveText.h"
#include "save/ValueBounds.h"
#include "support/TestGame.h"

namespace xiyou::testing {
namespace {

class SaveBundleTest : public ::testing::Test {
protected:
    SaveBundleTest() {
        game = gameOn(clock, dir.path());
        game->saves.setZone("");
        game->saves.duqvshujv_all();
        // Mid-game: a level, a stage, a worn piece, an item, a task counter.
        PlayerRecord& p = game->ggInfo.playerData;
        p.dj = 56;
        p.gq1 = 7;
        p.gq2 = 3;
        p.uname = "齐天小圣";
        game->ggInfo.SetZBByTypeAndDengJi(2, "zi", 50);
        game->daojvlan.zhuangbeilan[2] = game->daojvlan.daojvlan[0];
        game->daojvlan.daojvlan[0].reset();
        game->ggInfo.SetWuPin("dj-bt", 7);
        game->ggInfo.SetRenWuAdd("杀敌数", 123);
        game->saves.baocunshujv_info();
        game->saves.baocunshujv_zhuangbeilan();
        EXPECT_TRUE(game->saves.flushSaves());
    }
    std::string exported() {
        BundleSummary s;
        s.exportedAt = clock.unixSeconds();
        s.when = "2026年12月30日 09:00";
        s.level = 56;
        s.stage = "7-3";
        s.combatPower = 12345;
        auto text = SaveBundleCodec::exportZone(game->saves, s);
        EXPECT_TRUE(text.has_value());
        return text.value_or("");
    }
    std::string parts() const {
        GameSaves& s = game->saves;
        return s.serialiseInfo() + s.serialiseDaojvlan() + s.serialiseZhuangbeilan() +
               s.serialiseRenwu();
    }

    TempDir dir;
    SettableClock clock;
    std::unique_ptr<Game> game;
};

TEST_F(SaveBundleTest, AZoneGoesOutAndComesBackWhole) {
    const std::string text = exported();
    ASSERT_EQ(text.rfind("XYEXPORT1.", 0), 0u);

    // Another device, same pass phrase: the second zone of a fresh game.
    TempDir other;
    auto g2 = gameOn(clock, other.path());
    g2->saves.setZone("1");
    g2->saves.duqvshujv_all();
    std::string error;
    // Line breaks a chat app added are of no harm.
    const auto bundle =
        SaveBundleCodec::read(g2->saves, text.substr(0, 40) + "\n" + text.substr(40), error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->summary.level, 56);
    EXPECT_EQ(bundle->summary.stage, "7-3");
    EXPECT_EQ(bundle->summary.when, "2026年12月30日 09:00");
    std::vector<std::filesystem::path> kept;
    ASSERT_TRUE(SaveBundleCodec::apply(g2->saves, *bundle, 100, kept, error)) << error;
    // Every part equal afterwards: as a new run on the first device reads it.
    auto origin = gameOn(clock, dir.path());
    origin->saves.setZone("");
    origin->saves.duqvshujv_all();
    GameSaves& s = g2->saves;
    EXPECT_TRUE(s.serialiseInfo() == origin->saves.serialiseInfo());
    EXPECT_TRUE(s.serialiseDaojvlan() == origin->saves.serialiseDaojvlan());
    EXPECT_TRUE(s.serialiseZhuangbeilan() == origin->saves.serialiseZhuangbeilan());
    EXPECT_TRUE(s.serialiseRenwu() == origin->saves.serialiseRenwu());
    EXPECT_EQ(g2->ggInfo.GetRenWu("杀敌数"), 123);
    EXPECT_EQ(g2->ggInfo.playerData.uname, "齐天小圣");
    // And the files hold it: a new run of the game reads the same hero.
    auto g3 = gameOn(clock, other.path());
    g3->saves.setZone("1");
    g3->saves.duqvshujv_all();
    EXPECT_TRUE(g3->saves.serialiseInfo() == origin->saves.serialiseInfo());
}

TEST_F(SaveBundleTest, BadBundlesAreRefusedAndChangeNothing) {
    const std::string text = exported();
    std::string flipped = text;
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    std::string future = text;
    future.replace(0, 10, "XYEXPORT2.");
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"a flipped character", flipped, "存档文本已损坏，无法导入"},
        {"a truncated text", text.substr(0, text.size() - 9), "存档文本已损坏，无法导入"},
        {"a future version", future, "存档版本不符，无法导入"},
        {"something else", "你好", "这不是西游挂机传的存档文本"},
        {"nothing", "  \n", "剪贴板里没有存档文本"},
    };
    const std::string before = parts();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SaveBundleCodec::read(game->saves, c.text, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
    // Sealed with another pass phrase.
    TempDir other;
    auto stranger = gameOn(clock, other.path(), "another-pass-phrase");
    std::string error;
    EXPECT_FALSE(SaveBundleCodec::read(stranger->saves, text, error));
    EXPECT_EQ(error, "存档口令不符，无法导入");
    EXPECT_TRUE(parts() == before);
}

TEST_F(SaveBundleTest, AnImportKeepsTheReplacedFilesRestorable) {
    const std::string text = exported();
    const std::string oldInfo = slurpFile(game->saves.savePathInfo);
    game->ggInfo.playerData.dj = 3;  // the bundle holds level 56
    game->saves.baocunshujv_info();
    ASSERT_TRUE(game->saves.flushSaves());
    const std::string level3 = slurpFile(game->saves.savePathInfo);
    ASSERT_NE(level3, oldInfo);

    std::string error;
    const auto bundle = SaveBundleCodec::read(game->saves, text, error);
    ASSERT_TRUE(bundle) << error;
    std::vector<std::filesystem::path> kept;
    ASSERT_TRUE(SaveBundleCodec::apply(game->saves, *bundle, 777, kept, error)) << error;
    EXPECT_EQ(game->ggInfo.playerData.dj, 56);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0].filename(), "save-info.json.before-import-777");
    EXPECT_EQ(slurpFile(kept[0]), level3) << "the level-3 record is kept byte for byte";
}

// Anyone can seal a text (the pass phrase ships with the game): a document
// missing a key, or holding one of the wrong type, is refused whole.
TEST_F(SaveBundleTest, ASealedTextMissingOrMistypingAKeyIsRefused) {
    const std::string four = R"("info":"[]","djl":"[]","zbl":"[]","rw":"[]")";
    const std::string docs[] = {
        R"({"v":1,"at":5})",                                       // no parts
        R"({"parts":{)" + four + "}}",                             // no version
        R"({"v":"1","parts":{)" + four + "}}",                     // a version as text
        R"({"v":1,"parts":[]})",                                   // parts not a map
        R"({"v":1,"parts":{"info":"[]","djl":"[]","zbl":"[]"}})",  // a part missing
        R"({"v":1,"parts":{"info":5,"djl":"[]","zbl":"[]","rw":"[]"}})",
        R"([1,2])",
        R"("text")",
        R"({})",
    };
    const std::string before = parts();
    for (const std::string& doc : docs) {
        const auto text = SaveBundleCodec::sealDocument(game->saves, doc);
        ASSERT_TRUE(text);
        std::string error;
        EXPECT_FALSE(SaveBundleCodec::read(game->saves, *text, error)) << doc;
        EXPECT_EQ(error, "存档内容有误，无法导入") << doc;
    }
    EXPECT_TRUE(parts() == before);

    // Without `at` (or any summary key) the parts still decide: the summary reads as none.
    const std::string mine = R"("info":)" + SaveText::toJsonText(game->saves.serialiseInfo()) +
                             R"(,"djl":)" + SaveText::toJsonText(game->saves.serialiseDaojvlan()) +
                             R"(,"zbl":)" +
                             SaveText::toJsonText(game->saves.serialiseZhuangbeilan()) +
                             R"(,"rw":)" + SaveText::toJsonText(game->saves.serialiseRenwu());
    for (const std::string& head :
         {std::string(R"({"v":1,)"), std::string(R"({"v":1,"at":1e308,"dj":-5,"zl":"x",)")}) {
        const auto text =
            SaveBundleCodec::sealDocument(game->saves, head + R"("parts":{)" + mine + "}}");
        std::string error;
        const auto b = SaveBundleCodec::read(game->saves, *text, error);
        ASSERT_TRUE(b) << error;
        EXPECT_EQ(b->summary.exportedAt, 0);
        EXPECT_EQ(b->summary.level, 0);
        EXPECT_EQ(b->summary.combatPower, 0);
    }
}

// Values beyond the game's bounds cost only themselves on the way in.
TEST_F(SaveBundleTest, AHostileRecordIsBoundedOnImport) {
    std::string bag = "[";
    for (int i = 0; i < 150000; ++i) bag += i ? ",null" : "null";
    bag += "]";
    std::string bar = "[";
    for (int i = 0; i < 500000; ++i) bar += i ? ",null" : "null";
    bar += "]";
    const std::string info =
        R"([["ShuXing",{"dj":-5,"mxy":1e308,"jy":-1,"fbsp":12,"gq1":2.5e300}],["Pet",[]]])";
    const std::string doc = R"({"v":1,"parts":{"info":)" + SaveText::toJsonText(info) +
                            R"(,"djl":)" + SaveText::toJsonText(bag) + R"(,"zbl":)" +
                            SaveText::toJsonText(bar) + R"(,"rw":"[]"}})";
    const auto text = SaveBundleCodec::sealDocument(game->saves, doc);
    std::string error;
    const auto b = SaveBundleCodec::read(game->saves, *text, error);
    ASSERT_TRUE(b) << error;
    std::vector<std::filesystem::path> kept;
    ASSERT_TRUE(SaveBundleCodec::apply(game->saves, *b, 100, kept, error)) << error;
    const PlayerRecord& p = game->ggInfo.playerData;
    EXPECT_GE(p.dj, 0);
    EXPECT_LE(p.mxy, bounds::kMaxAmount);
    EXPECT_GE(p.jy, 0);
    EXPECT_LE(p.gq1, bounds::kMaxAmount);
    EXPECT_EQ(p.fbsp, 12) << "the values within their bounds are taken";
    EXPECT_LE(game->daojvlan.daojvlan.size(), bounds::kMaxBagSlots);
    EXPECT_EQ(game->daojvlan.zhuangbeilan.size(), static_cast<std::size_t>(Daojvlan::kBarSize));
    // The files written back are of the game's size again.
    game->saves.baocunshujv_zhuangbeilan();
    ASSERT_TRUE(game->saves.flushSaves());
    EXPECT_LT(std::filesystem::file_size(game->saves.pathOf(SaveFile::ZBL)), 4096u);
}

}  // namespace
}  // namespace xiyou::testing
