// The replay file: read back as written, a damaged file costs only what is
// damaged, and a write that cannot happen loses nothing and touches no save.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "save/AtomicFile.h"
#include "save/ReplayStore.h"
#include "support/TestGame.h"

namespace xiyou::testing {
namespace {

Replay sample(int value, ReplayKind kind = ReplayKind::Tower) {
    Replay r;
    r.rules = 1;
    r.kind = kind;
    r.value = value;
    r.seed = 0xFFFFFFFFFFFFFFF0ull + static_cast<unsigned>(value % 10);  // past 2^53
    r.when = "2027-01-02 19:30";
    r.info = "[[\"ShuXing\",{}]]";
    r.zbl = "[]";
    r.fighters = {{0, "小虾米", "齐天", 0, 150, 41, 15, ""},
                  {1, "草精灵", "", 3, 90, 20, 5, "高级连击"}};
    r.speedAtStart = 1;
    r.speed = {{1.25, 2}, {3.5, 3}};
    r.won = true;
    r.decided = true;
    r.rounds = 2;
    r.roundDamage = {{120, 30}, {90, 0}};
    return r;
}

void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

TEST(ReplayStoreTest, ReadsBackWhatItWroteToEachZone) {
    TempDir dir;
    {
        ReplayStore s(dir.path());
        EXPECT_TRUE(s.add("", sample(7)));
        EXPECT_TRUE(s.add("1", sample(8, ReplayKind::WorldBoss)));
    }
    ReplayStore again(dir.path());
    ASSERT_EQ(again.list("", ReplayKind::Tower).size(), 1u);
    EXPECT_EQ(toJson(again.list("", ReplayKind::Tower)[0]), toJson(sample(7)));
    EXPECT_EQ(again.list("", ReplayKind::Tower)[0].seed, sample(7).seed);
    EXPECT_TRUE(again.list("", ReplayKind::WorldBoss).empty());
    EXPECT_EQ(again.list("1", ReplayKind::WorldBoss).size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "replays1.json"));
}

// The file as the JSON library writes the kept replays: the store puts it
// together from each replay's own text, and must give the same bytes.
std::string libraryText(ReplayStore& s, const std::string& zone) {
    nlohmann::json j = nlohmann::json::object();
    j["v"] = 1;
    const char* keys[kReplayKinds] = {"shouling", "wushenta", "shijieboss"};
    for (int k = 0; k < kReplayKinds; ++k) {
        nlohmann::json list = nlohmann::json::array();
        for (const Replay& r : s.list(zone, static_cast<ReplayKind>(k))) list.push_back(toJson(r));
        j[keys[k]] = std::move(list);
    }
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST(ReplayStoreTest, TheFileIsWhatTheJsonLibraryWritesOfTheKeptReplays) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "replays.json";
    const auto onDisk = [&] {
        std::string text;
        EXPECT_EQ(AtomicFile::readAll(file, text), AtomicFile::ReadStatus::Ok);
        return text;
    };
    struct Step {
        const char* what;
        ReplayKind kind;
        int count;
        const char* name;  // the first fighter's shown name
    };
    const Step steps[] = {
        {"one tower fight", ReplayKind::Tower, 1, "齐天"},
        {"a stage boss beside it", ReplayKind::StageBoss, 1, "齐天"},
        {"past ten of a kind: the oldest go", ReplayKind::StageBoss, 12, "大圣"},
        {"a name that is not UTF-8", ReplayKind::WorldBoss, 1, "\xff\xfe"},
        {"one more after that", ReplayKind::WorldBoss, 1, "\"quoted\""},
    };
    int value = 0;
    for (const Step& st : steps) {
        // Each step starts from the file alone: the texts of a read file
        // serve the next write as well as those of added replays.
        ReplayStore s(dir.path());
        for (int i = 0; i < st.count; ++i) {
            Replay r = sample(++value, st.kind);
            r.fighters[0].shown = st.name;
            ASSERT_TRUE(s.add("", r)) << st.what;
        }
        EXPECT_EQ(onDisk(), libraryText(s, "")) << st.what;
    }
    ReplayStore s(dir.path());
    EXPECT_EQ(s.list("", ReplayKind::StageBoss).size(), ReplayStore::kKeep);
    EXPECT_EQ(s.list("", ReplayKind::StageBoss).front().value, value - 2);
}

TEST(ReplayStoreTest, ADamagedFileCostsOnlyWhatIsDamaged) {
    TempDir dir;
    const auto path = dir.path() / "replays.json";
    nlohmann::json bad = toJson(sample(3));
    bad["rounds"] = "three";
    nlohmann::json j = {{"v", 1},
                        {"wushenta", {toJson(sample(1)), bad, 5, toJson(sample(2))}},
                        {"shouling", {toJson(sample(4))}}};  // a tower replay filed as a boss
    write(path, j.dump());
    ReplayStore s(dir.path());
    const auto& tower = s.list("", ReplayKind::Tower);
    ASSERT_EQ(tower.size(), 2u);
    EXPECT_EQ(tower[0].value, 1);
    EXPECT_EQ(tower[1].value, 2);
    EXPECT_TRUE(s.list("", ReplayKind::StageBoss).empty());

    // Not JSON at all: the backup stands in.
    write(path, "{{{{ not json");
    write(AtomicFile::bakPath(path), j.dump());
    ReplayStore fromBackup(dir.path());
    EXPECT_EQ(fromBackup.list("", ReplayKind::Tower).size(), 2u);
}

TEST(ReplayStoreTest, AWriteThatFailsKeepsTheReplaysAndTriesAgain) {
    TempDir dir;
    // The data directory's place holds a file: nothing can be written under it.
    const auto blocked = dir.path() / "data";
    write(blocked, "x");
    ReplayStore s(blocked);
    EXPECT_FALSE(s.add("", sample(1)));
    EXPECT_TRUE(s.writePending());
    EXPECT_FALSE(s.lastError().empty());
    EXPECT_EQ(s.list("", ReplayKind::Tower).size(), 1u);
    std::filesystem::remove(blocked);
    EXPECT_TRUE(s.add("", sample(2)));
    EXPECT_FALSE(s.writePending());
    ReplayStore again(blocked);
    EXPECT_EQ(again.list("", ReplayKind::Tower).size(), 2u);
}

}  // namespace
}  // namespace xiyou::testing
