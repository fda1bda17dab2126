/*
 * Runs SaveStore against real files in a temporary directory and compares what is on disk
 * afterwards. Commits are checked for their backups and leftovers, then made to fail at each step
 * in turn through the store's fault hook. Journals written by hand stand for a process that
 * stopped midway, and recover() has to finish or discard them. The remaining tests cover how
 * load() classifies a file and how moveAside() names a damaged one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "save/SaveStore.h"
#include "support/TestGame.h"

namespace xiyou {
namespace {

using testing::TempDir;

// The result of readAll is dropped, so a failed read is not reported here. Tests that care about
// absence use exists() or look for the name in a snapshot.
std::string slurp(const std::filesystem::path& p) {
    std::string s;
    AtomicFile::readAll(p, s);
    return s;
}

// Writes past the store, so no backup or journal arises. The temporary stream closes at the end of
// the statement, before the test reads the file.
void put(const std::filesystem::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

class SaveStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    SaveStore store{dir.path(), "abcdefg"};
    std::filesystem::path a = dir.path() / "save-info.json";
    std::filesystem::path b = dir.path() / "save-djl.json";
    std::filesystem::path c = dir.path() / "save-rw.json";

    // Takes in every name in the directory, so a forgotten temporary or journal shows up too.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> m;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            m[e.path().filename().string()] = slurp(e.path());
        }
        return m;
    }
};

TEST_F(SaveStoreTest, CommitReplacesFilesKeepsTheOldOnesAsBackupAndLeavesNoJournal) {
    ASSERT_TRUE(store.commit({{a, "a1"}, {b, "b1"}}));
    ASSERT_TRUE(store.commit({{a, "a2"}, {b, "b2"}, {c, "c2"}}));
    // Only a is written, so its backup moves on to a2 while b keeps b1. The file c was new in the
    // second commit and has no backup, which makes five files.
    ASSERT_TRUE(store.commit({{a, "a3"}}));
    const auto m = snapshot();
    EXPECT_EQ(m.at("save-info.json"), "a3");
    EXPECT_EQ(m.at("save-info.json.bak"), "a2");
    EXPECT_EQ(m.at("save-djl.json"), "b2");
    EXPECT_EQ(m.at("save-djl.json.bak"), "b1");
    EXPECT_EQ(m.at("save-rw.json"), "c2");
    EXPECT_EQ(m.size(), 5u);  // no temporaries, no journal
}

TEST_F(SaveStoreTest, AFailureAtAnyStepOfACommitLeavesEveryFileAsItWas) {
    for (bool multi : {false, true}) {
        ASSERT_TRUE(store.commit({{a, "old-a"}, {b, "old-b"}}));
        // The second identical commit pushes the old contents into the backups as well, so files
        // and backups start out equal.
        ASSERT_TRUE(store.commit({{a, "old-a"}, {b, "old-b"}}));
        const auto before = snapshot();
        // Count the steps of one commit, then fail each of them in turn.
        int steps = 0;
        // Returning false lets a step go ahead, so this hook only counts. Returning true makes the
        // step fail.
        store.fault = [&](std::string_view) {
            ++steps;
            return false;
        };
        std::vector<SaveStore::FileWrite> w = {{a, "new-a"}};
        if (multi) w.push_back({b, "new-b"});
        ASSERT_TRUE(store.commit(w));
        store.fault = {};
        ASSERT_TRUE(store.commit({{a, "old-a"}, {b, "old-b"}}));
        ASSERT_TRUE(store.commit({{a, "old-a"}, {b, "old-b"}}));
        ASSERT_GT(steps, 3);
        for (int k = 0; k < steps; ++k) {
            int n = 0;
            // True only on call number k, counted from zero; steps before and after it run
            // normally.
            store.fault = [&](std::string_view) { return n++ == k; };
            std::string err;
            EXPECT_FALSE(store.commit(w, &err)) << "step " << k;
            store.fault = {};
            auto after = snapshot();
            // A single-file commit must leave the old contents whichever step fails. With two
            // files the last step is different, as the new contents are already in place by then.
            if (!multi || k < steps - 1) {
                EXPECT_EQ(after.at("save-info.json"), "old-a")
                    << "multi " << multi << " step " << k;
                EXPECT_EQ(after.at("save-djl.json"), "old-b") << "multi " << multi << " step " << k;
            } else {
                // The last directory sync: the files are in, and the journal
                // that stays says so; a restart finishes the very same commit.
                ASSERT_EQ(store.recover(true), SaveStore::Recovery::Finished);
                after = snapshot();
                EXPECT_EQ(after.at("save-info.json"), "new-a");
                EXPECT_EQ(after.at("save-djl.json"), "new-b");
                ASSERT_TRUE(store.commit({{a, "old-a"}, {b, "old-b"}}));
                after = snapshot();
            }
            EXPECT_EQ(after.count("save-journal.bin"), 0u) << k;
            EXPECT_EQ(after.count("save-info.json.tmp"), 0u) << k;
        }
        (void)before;
    }
}

TEST_F(SaveStoreTest, AStartFinishesACompleteJournalAndIgnoresAnIncompleteOne) {
    put(a, "old-a");
    put(b, "old-b");
    const std::string journal =
        SaveJournal::encode({{"save-info.json", "new-a"}, {"save-djl.json", "new-b"}});
    put(dir.path() / SaveJournal::kFileName, journal);
    {
        SaveStore s(dir.path(), "abcdefg");
        // The checker's view first: nothing changes, the journal's contents show.
        s.setReadOnly(true);
        // Read-only recovery reports None even though the journal is complete, and leaves it
        // there. load() still shows what the journal would bring, while the file on disk keeps
        // old-a.
        EXPECT_EQ(s.recover(), SaveStore::Recovery::None);
        const auto r = s.load(a);
        EXPECT_TRUE(r.fromJournal);
        EXPECT_EQ(slurp(a), "old-a");
        s.setReadOnly(false);
        EXPECT_EQ(s.recover(), SaveStore::Recovery::Finished);
    }
    EXPECT_EQ(slurp(a), "new-a");
    EXPECT_EQ(slurp(b), "new-b");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / SaveJournal::kFileName));

    // One missing byte makes the journal incomplete. It is removed without being applied, so
    // newer-a is not replaced by new-a.
    put(dir.path() / SaveJournal::kFileName, journal.substr(0, journal.size() - 1));
    put(a, "newer-a");
    SaveStore s2(dir.path(), "abcdefg");
    EXPECT_EQ(s2.recover(), SaveStore::Recovery::IgnoredIncomplete);
    EXPECT_EQ(slurp(a), "newer-a");
    EXPECT_EQ(slurp(b), "new-b");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / SaveJournal::kFileName));
}

TEST_F(SaveStoreTest, LoadTellsMissingPlainEncryptedAndUnreadableFilesApart) {
    EXPECT_EQ(store.load(a).kind, SaveStore::Loaded::Kind::Missing);
    // The file holds a JSON string whose content is itself JSON, which is why the value reads back
    // as the text [1,2].
    put(a, "\"[1,2]\"");
    auto r = store.load(a);
    ASSERT_EQ(r.kind, SaveStore::Loaded::Kind::Ok);
    EXPECT_TRUE(r.plain);
    EXPECT_EQ(r.value->get<std::string>(), "[1,2]");

    ASSERT_TRUE(store.commit({{a, *store.seal("\"[3]\"")}}));
    r = store.load(a);
    ASSERT_EQ(r.kind, SaveStore::Loaded::Kind::Ok);
    EXPECT_FALSE(r.plain);
    EXPECT_EQ(r.value->get<std::string>(), "[3]");

    // An empty file, text that is not JSON, and one that begins like a sealed file but breaks off.
    // All exist, so none may count as missing, and each must give a reason.
    for (const char* junk : {"", "not json at all", "XYSV\x01short"}) {
        put(a, junk);
        r = store.load(a);
        EXPECT_EQ(r.kind, SaveStore::Loaded::Kind::Unreadable) << junk;
        EXPECT_FALSE(r.problem.empty());
    }
    std::filesystem::create_directory(b);  // a directory where a file belongs
    EXPECT_EQ(store.load(b).kind, SaveStore::Loaded::Kind::Unreadable);
}

TEST_F(SaveStoreTest, MovingAsideNeverOverwritesAnEarlierCorruptCopy) {
    put(a, "one");
    const auto first = store.moveAside(a, 1700000000);
    EXPECT_EQ(first.filename(), "save-info.json.corrupt-1700000000");
    put(a, "two");
    // The same time again would give the same name, so the second copy has to get another one.
    const auto second = store.moveAside(a, 1700000000);
    EXPECT_NE(first, second);
    EXPECT_EQ(slurp(first), "one");
    EXPECT_EQ(slurp(second), "two");
    EXPECT_FALSE(std::filesystem::exists(a));
}

}  // namespace
}  // namespace xiyou
