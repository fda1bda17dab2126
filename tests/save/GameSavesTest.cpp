/*
 * Tests the loading and writing of the save files for the record, the inventory, the equipment bar
 * and the tasks in a temporary directory. A typical test changes the game in memory, has the files
 * marked for writing, calls flushSaves, and then uses restart() to see what a new game on the same
 * directory reads. Others damage or replace files by hand and check lastLoad, the files moved
 * aside and the defaults. The zone has to be set before reading, as it selects the file names, and
 * a save must be read before it can be overwritten.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "flow/GameGlobal.h"
#include "save/GameSaves.h"
#include "save/SaveStore.h"
#include "save/SaveTestSupport.h"
#include "save/SaveText.h"

namespace xiyou {
namespace {

using testing::countFilesStartingWith;
using testing::gameOn;
using testing::slurpFile;
using testing::TempDir;
using testing::writeFile;

class GameSavesTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the game needs the directory and
    // the clock to exist before it and to outlive it.
    TempDir dir;
    SettableClock clock;
    std::unique_ptr<Game> game = gameOn(clock, dir.path());
    GameSaves& gg() { return game->saves; }
    Daojvlan& d() { return game->daojvlan; }
    PlayerRecord& rec() { return game->ggInfo.playerData; }

    // The next start: a new game on the same directory, zone read.
    std::unique_ptr<Game> restart(const std::string& passphrase = "testkey",
                                  const std::string& zone = "") {
        // The zone comes before the read because it selects the files. The first game stays alive
        // with its own memory, so changes it has not flushed are not seen here.
        auto g = gameOn(clock, dir.path(), passphrase);
        g->saves.setZone(zone);
        g->saves.duqvshujv_all();
        return g;
    }
    std::filesystem::path file(const char* name) const { return dir.path() / name; }
    // Stores JSON text in a file the way the game does.
    void store(const char* name, const std::string& jsonText) {
        ASSERT_TRUE(gg().save_encrypted(file(name), jsonText));
    }
};

TEST_F(GameSavesTest, PathsNameTheFirstZoneUntilAZoneIsPicked) {
    EXPECT_EQ(gg().savePathInfo, file("save-info.json"));
    EXPECT_EQ(gg().savePathDJL, file("save-djl.json"));
    EXPECT_EQ(gg().savePathZBL, file("save-zbl.json"));
    EXPECT_EQ(gg().savePathRW, file("save-rw.json"));
    // The zone is put between the file's name and its ending: "1" turns save-info.json into
    // save-info1.json, and the empty zone leaves the name as it is.
    gg().setZone("1");
    EXPECT_EQ(gg().savePathInfo, file("save-info1.json"));
    EXPECT_EQ(gg().savePathRW, file("save-rw1.json"));
    EXPECT_EQ(gg().DaoJuLanGeShu, 192);
    EXPECT_EQ(gg().encryKey, "testkey");
    ASSERT_EQ(gg().shujvb.size(), 72u);
    EXPECT_EQ(gg().shujvb[6], "zb-toukui0");
    EXPECT_EQ(gg().shujvbIndex("dj-lsxll"), 71);
}

TEST_F(GameSavesTest, FirstStartGivesDefaultsAndThreePurpleLevelTenPiecesAndWritesOnlyThem) {
    gg().duqvshujv_all();
    ASSERT_EQ(d().daojvlan.size(), 200u);
    const char* names[] = {"zb-toukui10", "zb-shenti10", "zb-wuqi10"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(d().daojvlan[i]) << i;
        EXPECT_EQ(d().daojvlan[i]->name(), names[i]);
        EXPECT_EQ(d().daojvlan[i]->pz(), "zi");
    }
    EXPECT_EQ(d().freeSlotCount(), 197);
    EXPECT_EQ(d().zhuangbeilan, SlotList(4));
    EXPECT_EQ(rec(), PlayerRecord{});
    EXPECT_EQ(game->ggInfo.rwUserData.entries().size(), 46u);
    for (int f = 0; f < kSaveFileCount; ++f) {
        EXPECT_EQ(gg().lastLoad(static_cast<SaveFile>(f)).state, SaveLoadReport::State::Missing);
    }
    // Only the starting set marked a file for writing, so the inventory is written and the other
    // three files do not come into being.
    ASSERT_TRUE(gg().flushSaves());
    EXPECT_TRUE(std::filesystem::exists(gg().savePathDJL));
    EXPECT_FALSE(std::filesystem::exists(gg().savePathInfo));
    EXPECT_FALSE(std::filesystem::exists(gg().savePathZBL));
    EXPECT_FALSE(std::filesystem::exists(gg().savePathRW));
}

TEST_F(GameSavesTest, EverythingWrittenReadsBackTheSame) {
    gg().duqvshujv_all();
    rec().uname = "齐天大圣";
    rec().dj = 37;
    rec().ktcw = {1, 4};
    game->ggInfo.SetRenWuAdd("杀敌数", 12);
    d().changeCount("dj-bt", 4);
    Item odd(7, Json{{"daojvname", "zb-wuqi200"},
                     {"daojvshuliang", 1},
                     {"daojvtubiao", "1005000"},
                     {"gj", 1234},
                     {"pz", "cheng"},
                     {"nl2", 88},
                     {"futurekey", {1, 2}}});
    d().placeRecord(odd);
    d().zhuangbeilan[0] = d().daojvlan[0];
    d().daojvlan[0].reset();
    // The task progress and the inventory changes above need no such call, as SetRenWuAdd and
    // changeCount mark their files. The record's fields and the bar's slots are written directly,
    // so their files are marked by hand.
    gg().baocunshujv_info();
    gg().baocunshujv_zhuangbeilan();
    ASSERT_TRUE(gg().flushSaves());

    auto g2 = restart();
    EXPECT_EQ(g2->ggInfo.playerData, rec());
    // The task list comes back as written; the merge then adds today's rows.
    const auto& saved = game->ggInfo.rwUserData.entries();
    const auto& loaded = g2->ggInfo.rwUserData.entries();
    ASSERT_GE(loaded.size(), saved.size());
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), loaded.begin()));
    // Catalogue consumables lose a quality on load, equipment keeps a stored
    // one; everything else is as written.
    SlotList expect = d().daojvlan;
    // Applies the loader's rule for qualities to the expected list. Equipment without a quality is
    // included, so that both texts hold an empty quality in the same form.
    for (Slot& s : expect) {
        if (s && d().findWuPin(s->name()) && (!Daojvlan::isEquipment(s->name()) || s->pz().empty()))
            s->setPz("");
    }
    EXPECT_EQ(slotsToJson(g2->daojvlan.daojvlan).dump(), slotsToJson(expect).dump());
    const int at = g2->daojvlan.firstSlotOf("zb-wuqi200");
    ASSERT_GE(at, 0);
    EXPECT_EQ(g2->daojvlan.daojvlan[at]->data.at("futurekey"), Json({1, 2}));
    ASSERT_TRUE(g2->daojvlan.zhuangbeilan[0]);
    EXPECT_EQ(g2->daojvlan.zhuangbeilan[0]->name(), "zb-toukui10");
    EXPECT_EQ(g2->daojvlan.zhuangbeilan[0]->lock(), 0);
    for (int f = 0; f < kSaveFileCount; ++f) {
        EXPECT_EQ(g2->saves.lastLoad(static_cast<SaveFile>(f)).state, SaveLoadReport::State::Good);
    }
}

TEST_F(GameSavesTest, InventoryMergePadsRelinksAndKeepsEquipmentQualities) {
    auto inventory = [](int size, const std::vector<std::string>& records) {
        Json a = Json::array();
        for (const auto& r : records) a.push_back(Json::parse(r));
        while (static_cast<int>(a.size()) < size) a.push_back(nullptr);
        return a.dump();
    };
    // 150 slots are fewer than the 192 of DaoJuLanGeShu, so the load adds 42 empty ones. The
    // stored icon "?" and description "x" have to give way to the catalogue's, while gj stays as
    // stored.
    store(
        "save-djl.json",
        inventory(150, {R"([11,{"daojvname":"zb-wuqi40","daojvshuliang":1,"daojvtubiao":"?",
                             "daojvmiaoshu":"x","gj":190,"pz":"zi"}])",
                        R"([7,{"daojvname":"zb-wuqi200","daojvshuliang":1,"gj":999,"pz":"hong"}])",
                        R"([104,{"daojvname":"dj-lszzd","daojvshuliang":3,"pz":"cheng"}])"}));
    gg().duqvshujv_daojulan();
    ASSERT_EQ(d().daojvlan.size(), 192u);
    EXPECT_FALSE(d().daojvlan[191]);
    const Item& w40 = *d().daojvlan[0];
    EXPECT_EQ(w40.icon(), "1005000");
    EXPECT_EQ(w40.miaoshu(), "武器40级\r\n提供强大的攻击\r\n无级别限制");
    EXPECT_EQ(w40.pz(), "zi");  // a generated piece with a catalogue name stays purple
    EXPECT_EQ(w40.num("gj"), 190);
    const Item& w200 = *d().daojvlan[1];
    EXPECT_EQ(w200.icon(), "1005000");
    EXPECT_EQ(w200.pz(), "hong");
    EXPECT_EQ(w200.num("gj"), 999);
    const Item& pill = *d().daojvlan[2];
    EXPECT_EQ(pill.pz(), "");
    EXPECT_EQ(pill.count(), 3);
    EXPECT_EQ(pill.icon(), "2000620");
    EXPECT_EQ(d().countOf("zb-toukui10"), 0);  // a saved inventory gets no starting set

    store("save-djl.json", inventory(200, {}));
    gg().duqvshujv_daojulan();
    EXPECT_EQ(d().daojvlan.size(), 200u);
}

TEST_F(GameSavesTest, InfoMergeKeepsDefaultsForMissingKeysAndDropsUnknownOnes) {
    store("save-info.json",
          R"([["ShuXing",{"dj":12,"jy":5.5,"zzz_from_the_future":7}],["Pet",[]]])");
    gg().duqvshujv_info();
    EXPECT_EQ(rec().dj, 12);
    EXPECT_EQ(rec().jy, 5.5);
    EXPECT_EQ(rec().sysxd, 5);  // not in the file: its default
    gg().baocunshujv_info();
    ASSERT_TRUE(gg().flushSaves());
    // The file holds a JSON string whose content is again JSON text. read_encrypted undoes only
    // the outer layer, so the search runs on text with its inner quotes as they are.
    const auto text = gg().read_encrypted(gg().savePathInfo);
    ASSERT_TRUE(text && text->is_string());
    EXPECT_EQ(text->get<std::string>().find("zzz_from_the_future"), std::string::npos);
    EXPECT_NE(text->get<std::string>().find("\"sysxd\":5"), std::string::npos);
}

TEST_F(GameSavesTest, UnreadableFilesAreMovedAsideAndTheDefaultsApply) {
    gg().duqvshujv_all();  // writes the starting inventory
    ASSERT_TRUE(gg().flushSaves());
    const std::string good = slurpFile(gg().savePathDJL);
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
    };
    // Seals the text properly, so that these cases get past decryption and fail at the content.
    auto sealed = [&](const std::string& json) {
        return *gg().store().seal(SaveText::serialise(json));
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x01;
    const Case cases[] = {
        {"truncated", [&] { return good.substr(0, good.size() - 5); }},
        {"flipped byte", [&] { return flipped; }},
        {"not JSON", [&] { return sealed("[null, nul"); }},
        {"a number", [&] { return sealed("5"); }},
        {"a map where a list belongs", [&] { return sealed(R"({"a":[null]})"); }},
        {"plain garbage", [] { return std::string("\x01\x02garbage"); }},
        {"empty", [] { return std::string(); }},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty directory. A backup left over could be loaded and give
        // FromBackup, and files moved aside earlier would spoil the count of one below.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        const std::string bytes = c.bytes();
        writeFile(file("save-djl.json"), bytes);
        auto g = restart();
        const auto& rep = g->saves.lastLoad(SaveFile::DJL);
        EXPECT_EQ(rep.state, SaveLoadReport::State::Defaults) << c.what;
        EXPECT_FALSE(rep.problem.empty()) << c.what;
        EXPECT_EQ(countFilesStartingWith(dir.path(), "save-djl.json.corrupt-"), 1) << c.what;
        EXPECT_EQ(slurpFile(rep.movedTo), bytes) << c.what;
        EXPECT_EQ(g->daojvlan.countOf("zb-wuqi10"), 1) << c.what;  // the starting set
    }
}

TEST_F(GameSavesTest, OneBadValueCostsOnlyThatValue) {
    // No backup: a level-56 hero whose files each hold one broken value.
    store("save-info.json",
          R"([["ShuXing",{"dj":56,"jy":null,"ktcw":[0,"1",2],"mxy":"lots","gq1":7}],["Pet",{}]])");
    store("save-djl.json", R"([[3,{"daojvname":"dj-jzxd","daojvshuliang":4}],5,{"x":1},null])");
    store("save-zbl.json", R"([null,"helmet",null,null])");
    store("save-rw.json", R"([["杀敌数",{"num":"7"}],["每日登录",{"num":1,"sd":1,"rq":"x"}]])");
    for (const char* f : {"save-info.json", "save-djl.json", "save-zbl.json", "save-rw.json"})
        std::filesystem::remove(AtomicFile::bakPath(file(f)));
    auto g = restart();
    const PlayerRecord& r = g->ggInfo.playerData;
    EXPECT_EQ(r.dj, 56);
    EXPECT_EQ(r.gq1, 7);
    EXPECT_EQ(r.jy, PlayerRecord{}.jy);
    EXPECT_EQ(r.mxy, 0);
    // The string "1" is left out of the list and not turned into 1, and the elements around it
    // close up.
    EXPECT_EQ(r.ktcw, (std::vector<double>{0, 2}));
    EXPECT_EQ(g->daojvlan.countOf("dj-jzxd"), 4);
    EXPECT_EQ(g->daojvlan.daojvlan.size(), 192u);
    // A broken slot becomes an empty slot and is not removed, so what lies behind it keeps its
    // position.
    EXPECT_FALSE(g->daojvlan.daojvlan[1]);
    EXPECT_EQ(g->daojvlan.countOf("zb-wuqi10"), 0);  // not a first start
    EXPECT_EQ(g->daojvlan.zhuangbeilan.size(), 4u);
    EXPECT_FALSE(g->daojvlan.zhuangbeilan[1]);
    for (int i = 0; i < kSaveFileCount; ++i) {
        const auto& rep = g->saves.lastLoad(static_cast<SaveFile>(i));
        EXPECT_EQ(rep.state, SaveLoadReport::State::Good) << i;
        EXPECT_TRUE(rep.movedTo.empty()) << i;
        EXPECT_FALSE(rep.dropped.empty()) << i;
    }
    // Names the values that were given up whole, in the order of the file. ktcw, which kept two of
    // its three elements, is not among them.
    EXPECT_EQ(g->saves.lastLoad(SaveFile::Info).dropped,
              (std::vector<std::string>{"jy", "mxy", "Pet"}));
    EXPECT_EQ(countFilesStartingWith(dir.path(), "save-info.json.corrupt-"), 0);
    // Written back, the record keeps the level.
    g->saves.baocunshujv_info();
    ASSERT_TRUE(g->saves.flushSaves());
    EXPECT_EQ(restart()->ggInfo.playerData.dj, 56);
}

TEST_F(GameSavesTest, AFifoOrDeviceNamedLikeASaveIsRefusedWithoutBlocking) {
    // Opening a FIFO for reading normally waits until someone opens it for writing, so a plain
    // read would hang the start of the game.
    ASSERT_EQ(::mkfifo(file("save-info.json").c_str(), 0600), 0);
    std::string bytes, error;
    EXPECT_EQ(AtomicFile::readAll(file("save-info.json"), bytes, &error),
              AtomicFile::ReadStatus::Error);
    EXPECT_EQ(error, "not a regular file");
    auto g = restart();  // returns: the reader never waits for a writer
    EXPECT_EQ(g->saves.lastLoad(SaveFile::Info).state, SaveLoadReport::State::Defaults);
    // The link leads to a device that never reports an end of file; a reader that did not look at
    // the type would read without end.
    std::filesystem::create_symlink("/dev/zero", file("save-rw.json"));
    EXPECT_EQ(AtomicFile::readAll(file("save-rw.json"), bytes), AtomicFile::ReadStatus::Error);
}

TEST_F(GameSavesTest, ADamagedFileIsReplacedByItsLastGoodCopy) {
    gg().duqvshujv_all();
    rec().dj = 5;
    gg().baocunshujv_info();
    ASSERT_TRUE(gg().flushSaves());
    // The second write makes the first one the backup: the file has level 6 and the copy level 5,
    // so the level loaded below shows which of the two was read.
    rec().dj = 6;
    gg().baocunshujv_info();
    ASSERT_TRUE(gg().flushSaves());  // save-info.json.bak now holds level 5
    std::string bytes = slurpFile(gg().savePathInfo);
    bytes[bytes.size() - 3] ^= 0x40;
    writeFile(gg().savePathInfo, bytes);

    auto g = restart();
    EXPECT_EQ(g->saves.lastLoad(SaveFile::Info).state, SaveLoadReport::State::FromBackup);
    EXPECT_EQ(g->ggInfo.playerData.dj, 5);
    EXPECT_EQ(countFilesStartingWith(dir.path(), "save-info.json.corrupt-"), 1);
    // The file itself is put back at the next write.
    ASSERT_TRUE(g->saves.flushSaves());
    auto g3 = restart();
    EXPECT_EQ(g3->saves.lastLoad(SaveFile::Info).state, SaveLoadReport::State::Good);
    EXPECT_EQ(g3->ggInfo.playerData.dj, 5);
}

TEST_F(GameSavesTest, AWrongPassPhraseLosesNothing) {
    gg().duqvshujv_all();
    rec().dj = 40;
    gg().baocunshujv_info();
    ASSERT_TRUE(gg().flushSaves());
    const std::string original = slurpFile(gg().savePathInfo);

    auto wrong = restart("another");
    // Level 0 is the default: to this game the file is simply unreadable, so it is moved aside and
    // a new record starts.
    EXPECT_EQ(wrong->ggInfo.playerData.dj, 0);
    EXPECT_EQ(wrong->saves.lastLoad(SaveFile::Info).state, SaveLoadReport::State::Defaults);
    wrong->ggInfo.playerData.dj = 1;
    wrong->saves.baocunshujv_info();
    ASSERT_TRUE(wrong->saves.flushSaves());
    // The file under the right pass phrase is kept aside, byte for byte.
    const auto moved = wrong->saves.lastLoad(SaveFile::Info).movedTo;
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(slurpFile(moved), original);
}

TEST_F(GameSavesTest, APlainTextFileIsAcceptedByTheFallback) {
    const std::string json = R"([["ShuXing",{"dj":9,"uname":"悟空"}],["Pet",[]]])";
    // Two plain forms are accepted: the JSON text wrapped as a JSON string, as the game serialises
    // it, and the bare JSON. For both, read() gives what deserialise() gives.
    for (const std::string& plain : {SaveText::serialise(json), json}) {
        writeFile(gg().savePathInfo, plain);
        auto g = restart();
        EXPECT_EQ(g->ggInfo.playerData.dj, 9);
        EXPECT_EQ(g->ggInfo.playerData.uname, "悟空");
        EXPECT_TRUE(g->saves.lastLoad(SaveFile::Info).plainText);
        EXPECT_EQ(g->saves.read(gg().savePathInfo)->dump(), SaveText::deserialise(plain)->dump());
    }
    ASSERT_TRUE(gg().save(file("plain.json"), "[1]"));
    EXPECT_EQ(slurpFile(file("plain.json")), "\"[1]\"");
    EXPECT_EQ(*gg().read_encrypted(file("plain.json")), Json("[1]"));
    EXPECT_EQ(gg().read_encrypted(file("nothing.json"), Json(3)), Json(3));
}

TEST_F(GameSavesTest, WritesOfOneHandlerAreCoalescedIntoOneCommit) {
    gg().duqvshujv_all();
    ASSERT_TRUE(gg().flushSaves());
    const auto commits = gg().commitCount();
    const auto writes = gg().fileWriteCount();
    // The handler runs at 1 while the loop advances to 1.5, and the loop writes the marked files
    // without a flushSaves call. Its 500 count changes, one task change and one record mark end in
    // a single commit of three files: inventory, tasks and record.
    game->loop.after(1, {}, [&] {
        for (int i = 0; i < 500; ++i) d().changeCount("dj-lszzd", 1);
        game->ggInfo.SetRenWuAdd("杀敌数", 3);
        gg().baocunshujv_info();
    });
    game->loop.advance(1.5);
    EXPECT_FALSE(gg().savesPending());
    EXPECT_EQ(gg().commitCount(), commits + 1);
    EXPECT_EQ(gg().fileWriteCount(), writes + 3);
    EXPECT_EQ(restart()->daojvlan.countOf("dj-lszzd"), 500);
}

TEST_F(GameSavesTest, TheSecondZoneUsesItsOwnFilesAndLeavesTheFirstAlone) {
    gg().duqvshujv_all();
    ASSERT_TRUE(gg().flushSaves());
    const std::string zone1 = slurpFile(gg().savePathDJL);
    gg().setZone("1");
    gg().duqvshujv_all();
    d().changeCount("dj-xhl", 2);
    ASSERT_TRUE(gg().flushSaves());
    EXPECT_TRUE(std::filesystem::exists(file("save-djl1.json")));
    EXPECT_EQ(slurpFile(file("save-djl.json")), zone1);
    EXPECT_EQ(restart("testkey", "1")->daojvlan.countOf("dj-xhl"), 2);
    EXPECT_EQ(restart("testkey", "")->daojvlan.countOf("dj-xhl"), 0);
}

// Runs `body` where the data directory cannot be written: as root the
// permission bits do not stop us, so a child process drops to "nobody".
int inUnwritableDir(const std::filesystem::path& dir, const std::function<int()>& body) {
    // The child gets a copy of the process memory, so what body changes there is not seen by the
    // parent; its verdict comes back only as an exit code.
    const pid_t pid = fork();
    if (pid == 0) {
        ::chmod(dir.c_str(), 0555);
        // The group goes first: once the user is no longer root, the group could not be changed.
        // The code 90 stands apart from those of body.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        // _exit ends the child without running destructors or exit handlers, so the fixture is not
        // torn down while the parent still uses it.
        _exit(body());
    }
    int status = 0;
    // Waits for the child before the permissions are put back, or its writes could succeed. A
    // child killed by a signal gives 100.
    waitpid(pid, &status, 0);
    ::chmod(dir.c_str(), 0755);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(GameSavesTest, AFailedWriteLeavesTheFileAndTheMemoryAsTheyWere) {
    gg().duqvshujv_all();
    rec().dj = 3;
    gg().baocunshujv_info();
    ASSERT_TRUE(gg().flushSaves());
    const std::string before = slurpFile(gg().savePathInfo);

    // The numbers tell which check failed, since a failed gtest macro in the child would not reach
    // the parent: 1 or 4 if a write succeeded, 2 if the memory or the pending mark was lost, 3 if
    // no error text was set.
    const int rc = inUnwritableDir(dir.path(), [&] {
        rec().dj = 4;
        d().changeCount("dj-bt", 1);
        gg().baocunshujv_info();
        if (gg().flushSaves()) return 1;
        if (!gg().savesPending() || rec().dj != 4 || d().countOf("dj-bt") != 1) return 2;
        if (gg().lastWriteError().empty()) return 3;
        if (gg().flushSaves()) return 4;  // still failing, still nothing lost
        return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(slurpFile(gg().savePathInfo), before);
    EXPECT_EQ(countFilesStartingWith(dir.path(), "save-journal"), 0);
    EXPECT_EQ(countFilesStartingWith(dir.path(), "save-info.json.tmp"), 0);

    // With the directory writable again the marks are still there and go out.
    gg().baocunshujv_info();
    // The parent still has level 3, because the change to 4 happened in the child. The write is
    // therefore seen by different file bytes and not by a new level.
    ASSERT_TRUE(gg().flushSaves());
    EXPECT_NE(slurpFile(gg().savePathInfo), before);
}

TEST_F(GameSavesTest, ASaveThisRunHasNotReadIsNeverOverwritten) {
    gg().duqvshujv_all();
    rec().dj = 50;
    gg().baocunshujv_info();
    ASSERT_TRUE(gg().flushSaves());
    const std::string saved = slurpFile(gg().savePathInfo);

    // A second run that changes its (default) record before any zone is read.
    auto g = gameOn(clock, dir.path());
    g->ggInfo.playerData.mxy = 1;
    g->saves.baocunshujv_info();
    // The file on disk has level 50 while this game holds defaults, so the write is refused and
    // the error names the file. Without the refusal, the small change to mxy would replace level
    // 50 with 0.
    EXPECT_FALSE(g->saves.flushSaves());
    EXPECT_NE(g->saves.lastWriteError().find("save-info.json"), std::string::npos);
    EXPECT_EQ(slurpFile(gg().savePathInfo), saved);
    // Reading the zone takes the file; from then on writes go through.
    g->saves.duqvshujv_all();
    EXPECT_EQ(g->ggInfo.playerData.dj, 50);
    g->ggInfo.playerData.dj = 51;
    g->saves.baocunshujv_info();
    EXPECT_TRUE(g->saves.flushSaves());
    EXPECT_EQ(restart()->ggInfo.playerData.dj, 51);
}

TEST_F(GameSavesTest, ATaskFileFromYesterdayKeepsItsDaysAndGainsToday) {
    gg().duqvshujv_all();
    game->ggInfo.SetRenWuAdd("杀敌数", 7);
    game->ggInfo.SetRenWuAdd("关卡首领进度：10", 4);
    ASSERT_TRUE(gg().flushSaves());
    clock.advance(24 * 3600);
    // The first game had the undated row and appended one with 7 for its day; the next day's start
    // appends one more, which makes 3. The permanent task needs no date and stays one entry, so
    // its 4 is kept while today's kills start at 0.
    auto g = restart();
    GgInfo& gi = g->ggInfo;
    int kills = 0, marks = 0;
    for (const RenWuEntry& e : gi.rwUserData.entries()) {
        kills += e.name == "杀敌数";
        marks += e.name == "关卡首领进度：10";
    }
    EXPECT_EQ(kills, 3);  // the table's undated row, yesterday's and today's
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(gi.GetRenWu("杀敌数"), 0);
    EXPECT_EQ(gi.GetRenWu("关卡首领进度：10"), 4);
}

// The bar's text is kept between asks (each boss fight's replay takes it):
// after any change to the bar, even one only in how a number is written, it is
// the text the bar gives now.
TEST_F(GameSavesTest, TheBarTextFollowsEveryChangeOfTheBar) {
    const auto fresh = [this] { return SaveText::toJsonText(slotsToJson(d().zhuangbeilan)); };
    const Item helmet = *d().wupinCopy("zb-toukui10");
    using Edit = void (*)(SlotList&, const Item&);
    // The edits build on one another, so their order matters: "moved" puts the helmet into slot 1,
    // where "taken off" removes it. 77 and 77.0 compare equal as numbers, and so do -0.0 and 0.0,
    // so a check by value would miss those steps and give the old text.
    const std::vector<std::pair<const char*, Edit>> edits{
        {"worn", [](SlotList& b, const Item& h) { b[0] = h; }},
        {"as it was", [](SlotList&, const Item&) {}},
        {"stat raised", [](SlotList& b, const Item&) { b[0]->setNum("gj", 77); }},
        {"stat as real", [](SlotList& b, const Item&) { b[0]->data["gj"] = 77.0; }},
        {"minus zero", [](SlotList& b, const Item&) { b[0]->data["gj"] = -0.0; }},
        {"zero", [](SlotList& b, const Item&) { b[0]->data["gj"] = 0.0; }},
        {"number", [](SlotList& b, const Item&) { b[0]->number = 12; }},
        {"moved", [](SlotList& b, const Item&) { std::swap(b[0], b[1]); }},
        {"taken off", [](SlotList& b, const Item&) { b[1].reset(); }},
        {"longer bar", [](SlotList& b, const Item& h) { b.push_back(h); }},
    };
    EXPECT_EQ(gg().serialiseZhuangbeilan(), fresh());
    for (const auto& [name, edit] : edits) {
        edit(d().zhuangbeilan, helmet);
        EXPECT_EQ(gg().serialiseZhuangbeilan(), fresh()) << name;
    }
}

TEST(GameSavesHelpersTest, SafeParseJsonRegExStrAndBase64) {
    // Only a string is parsed; the array and the number pass through as they are, and no input and
    // broken text both give an empty result.
    EXPECT_FALSE(GameSaves::safe_parse_json(std::nullopt));
    EXPECT_EQ(*GameSaves::safe_parse_json(Json::array({1})), Json::array({1}));
    EXPECT_EQ(*GameSaves::safe_parse_json(Json("[1,{\"a\":2}]")), Json::parse("[1,{\"a\":2}]"));
    EXPECT_FALSE(GameSaves::safe_parse_json(Json("[1,")));
    EXPECT_EQ(*GameSaves::safe_parse_json(Json(5)), Json(5));

    struct Case {
        const char* text;
        bool ok;
    };
    // Lower-case letters and digits pass, and so does the empty text; an upper-case letter, a
    // space, an underscore, a hyphen or Chinese characters make it false.
    const Case cases[] = {{"abc123", true}, {"", true},     {"z9", true},    {"Abc", false},
                          {"a b", false},   {"a_b", false}, {"中文", false}, {"ab-", false}};
    for (const Case& c : cases) EXPECT_EQ(GameGlobal::RegExStr(c.text), c.ok) << c.text;

    EXPECT_EQ(GameGlobal::Utf8ToBase64("abc"), "YWJj");
    EXPECT_EQ(GameGlobal::Base64ToUtf8(GameGlobal::Utf8ToBase64("钓鱼 999")), "钓鱼 999");
    EXPECT_EQ(GameGlobal::Base64ToUtf8("!!!"), "");
}

}  // namespace
}  // namespace xiyou

namespace xiyou {
namespace {

TEST(GameSavesExitTest, QuittingOnTheStartScreenWritesNoSave) {
    testing::TempDir dir;
    SettableClock clock;
    auto g = testing::gameOn(clock, dir.path());
    g->saves.saveAtExit();  // the window closed before a zone was picked
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // Once the zone is read, quitting writes the record with the time of leaving.
    g->saves.setZone("");
    g->saves.duqvshujv_all();
    g->ggInfo.awaySettled = true;
    g->ggInfo.playerData.lastlogintime = static_cast<double>(clock.unixSeconds());
    // Writes once now, so the time on disk is the one before the 300 seconds; the later time read
    // below can only come from saveAtExit.
    g->saves.flushSaves();
    clock.advance(300);
    g->saves.saveAtExit();
    auto reread = testing::gameOn(clock, dir.path());
    reread->saves.setZone("");
    reread->saves.duqvshujv_info();
    EXPECT_EQ(reread->ggInfo.playerData.lastlogintime, static_cast<double>(clock.unixSeconds()));
}

}  // namespace
}  // namespace xiyou
