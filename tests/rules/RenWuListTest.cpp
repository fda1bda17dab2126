/*
 * Checks the task list against its table of 46 rows, against JSON saves that are old or broken,
 * and by lookups under a changing clock. The tests fill a list through mergeFrom, setEntries or
 * addNewItem and then look at the order and number of its entries. One rule runs through them: a
 * permanent entry (sd 0) counts whatever the day, a daily one (sd 1) only on the day in its rq, so
 * a name can occur more than once. The last test compares the lookups with a plain scan over 400
 * random steps.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rules/RenWuList.h"
#include "rules/tables/Tasks.h"

namespace xiyou {
namespace {

using Json = nlohmann::ordered_json;

int countNamed(const RenWuList& l, const std::string& name) {
    int n = 0;
    for (const RenWuEntry& e : l.entries()) n += e.name == name ? 1 : 0;
    return n;
}

TEST(RenWuListTest, TheTableHas46RowsInOrder) {
    ASSERT_EQ(rwdata.size(), 46u);
    RenWuList l;
    ASSERT_EQ(l.entries().size(), 46u);
    EXPECT_EQ(l.entries()[0].name, "杀敌数");
    EXPECT_EQ(l.entries()[0].cnum, 30);
    EXPECT_EQ(l.entries()[0].sd, 1);
    EXPECT_EQ(l.entries()[13].name, "每日登录");
    EXPECT_EQ(l.entries()[14].name, "关卡首领进度：10");
    EXPECT_EQ(l.entries()[14].cnum, 10);
    EXPECT_EQ(l.entries()[23].name, "关卡首领进度：100");
    EXPECT_EQ(l.entries()[23].cnum, 100);
    EXPECT_EQ(l.entries()[28].name, "关卡首领进度：150");
    // The target does not follow from the number in the name: the rows for 100 and for 150 both
    // have 100.
    EXPECT_EQ(l.entries()[28].cnum, 100);
    EXPECT_EQ(l.entries()[43].name, "关卡首领进度：300");
    EXPECT_EQ(l.entries()[43].sd, 0);
    EXPECT_EQ(l.entries()[44].name, "成就登录天数计数");
    EXPECT_EQ(l.entries()[45].name, "成就战力数");
    for (const RenWuEntry& e : l.entries()) {
        EXPECT_EQ(e.num, 0);
        EXPECT_EQ(e.rq, "");
        EXPECT_EQ(e.wc, 0);
    }
}

TEST(RenWuListTest, WritesPairsWithTheKeysInOrder) {
    RenWuList l;
    // Compares text and not values, so the key order and the way numbers are written (30, not
    // 30.0) are part of the format. The ordered JSON type keeps keys as inserted.
    EXPECT_EQ(l.toJson()[0].dump(), R"(["杀敌数",{"num":0,"cnum":30,"rq":"","wc":0,"sd":1}])");
}

TEST(RenWuListTest, AFileFromYesterdayKeepsItsEntriesAndGainsTodaysDailies) {
    const Json file = Json::parse(R"([
        ["杀敌数", {"num": 25, "cnum": 30, "rq": "20240304", "wc": 1, "sd": 1}],
        ["关卡首领进度：10", {"num": 10, "cnum": 10, "rq": "", "wc": 1, "sd": 0, "extra": "x"}],
        ["旧任务", {"num": 3, "cnum": 4, "rq": "20240304", "wc": 0, "sd": 1}]
    ])");
    RenWuList l;
    // The file's entries replace the 46 rows the new list started with, and only then are missing
    // ones added. The table has 14 dailies and 32 permanent rows; one permanent row is in the
    // file, so 31 are added and the total is 3 + 14 + 31 = 48.
    ASSERT_TRUE(l.mergeFrom(file, "20240305"));
    // The file's three entries first, as they were.
    EXPECT_EQ(l.entries()[0].num, 25);
    EXPECT_EQ(l.entries()[0].rq, "20240304");
    EXPECT_EQ(l.entries()[1].extra["extra"], "x");
    EXPECT_EQ(l.entries()[2].name, "旧任务");
    // Then the table rows that had no valid entry: 14 dailies dated today and
    // the permanent rows except the one held.
    EXPECT_EQ(l.entries().size(), 3u + 14u + 31u);
    EXPECT_EQ(countNamed(l, "杀敌数"), 2);
    EXPECT_EQ(countNamed(l, "关卡首领进度：10"), 1);
    EXPECT_EQ(l.entries()[3].name, "杀敌数");
    EXPECT_EQ(l.entries()[3].rq, "20240305");
    EXPECT_EQ(l.entries()[3].num, 0);
    EXPECT_EQ(l.entries().back().name, "成就战力数");
    EXPECT_EQ(l.entries().back().rq, "");

    // Read again the same day: nothing more is added.
    RenWuList again;
    // By now the table rows all have a valid entry, the dailies through today's date. Without
    // this, each start on the same day would make the file longer.
    ASSERT_TRUE(again.mergeFrom(l.toJson(), "20240305"));
    EXPECT_EQ(again.entries().size(), l.entries().size());
}

TEST(RenWuListTest, AValueThatIsNoListIsRejectedAndChangesNothing) {
    for (const char* text : {R"({})", R"(7)", R"("[]")", R"(null)"}) {
        RenWuList l;
        std::vector<RenWuEntry> list = l.entries();
        // Makes the list differ from a new one; with table values only, a failed merge that reset
        // the list would go unnoticed.
        list[0].num = 9;
        l.setEntries(list);
        const std::vector<RenWuEntry> before = l.entries();
        EXPECT_FALSE(l.mergeFrom(Json::parse(text), "20240305")) << text;
        EXPECT_EQ(l.entries(), before) << text;
    }
}

TEST(RenWuListTest, ABrokenEntryIsSkippedAndTheRestKept) {
    // In turn: no pair, a pair without its second half, a list where the object belongs, a name
    // that is no string, and three fields of the wrong type. The string "1" is not converted to a
    // number.
    const char* broken[] = {
        R"(5)",
        R"(["杀敌数"])",
        R"(["杀敌数", []])",
        R"([3, {"num": 1}])",
        R"(["杀敌数", {"num": "1"}])",
        R"(["杀敌数", {"rq": 20240305}])",
        R"(["杀敌数", {"sd": null}])",
    };
    for (const char* entry : broken) {
        // The good entry has index 0 and the broken one index 1, which is why the report of
        // dropped entries reads "[1]".
        const std::string text =
            std::string(R"([["杀敌数",{"num":7,"cnum":30,"rq":"20240305","wc":0,"sd":1}],)") +
            entry + "]";
        RenWuList l;
        std::vector<std::string> dropped;
        ASSERT_TRUE(l.mergeFrom(Json::parse(text), "20240305", &dropped)) << entry;
        EXPECT_EQ(dropped, std::vector<std::string>{"[1]"}) << entry;
        ASSERT_FALSE(l.entries().empty());
        EXPECT_EQ(l.entries()[0].num, 7) << entry;       // the good entry is kept
        EXPECT_EQ(countNamed(l, "杀敌数"), 1) << entry;  // and counts as today's
        EXPECT_EQ(l.entries().size(), rwdata.size()) << entry;
    }
}

TEST(RenWuListTest, AddNewItemOnlyForKnownNamesWithoutAValidEntry) {
    RenWuList l;
    const std::size_t n = l.entries().size();
    l.addNewItem("关卡首领进度：20", "20240305");  // permanent: valid already
    EXPECT_EQ(l.entries().size(), n);
    l.addNewItem("没有的任务", "20240305");
    EXPECT_EQ(l.entries().size(), n);
    // The table row of this daily task has no date and so is not valid today; an entry with
    // today's date is appended. The second call below finds that entry and adds nothing.
    l.addNewItem("战斗数", "20240305");
    ASSERT_EQ(l.entries().size(), n + 1);
    EXPECT_EQ(l.entries().back().name, "战斗数");
    EXPECT_EQ(l.entries().back().cnum, 5);
    EXPECT_EQ(l.entries().back().sd, 1);
    EXPECT_EQ(l.entries().back().rq, "20240305");
    l.addNewItem("战斗数", "20240305");
    EXPECT_EQ(l.entries().size(), n + 1);
}

// The task day: today, unless a daily entry is dated later by a real day.
TEST(RenWuListTest, TheTaskDayIsTheLatestRealDayOfTheDailyEntries) {
    struct Case {
        const char* rq;
        double sd;
        const char* today;
        const char* day;
    };
    // Dates have the year first, so text order is date order: "20250101" comes after "20241231".
    // But "2024031a" also sorts after "20240305", which is why length and digits have to be
    // checked as well.
    const Case cases[] = {
        {"20240307", 1, "20240305", "20240307"},   // the clock was set back
        {"20240303", 1, "20240305", "20240305"},   // an earlier day
        {"20240307", 0, "20240305", "20240305"},   // a permanent entry does not count
        {"2024031a", 1, "20240305", "20240305"},   // later as text, but no day
        {"202403070", 1, "20240305", "20240305"},  // nine characters
        {"20250101", 1, "20241231", "20250101"},   // across the year
        {"20240307", 1, "today", "today"},         // today itself no day: as given
    };
    for (const Case& c : cases) {
        RenWuList l;
        RenWuEntry e;
        e.name = "日";
        e.rq = c.rq;
        e.sd = c.sd;
        std::vector<RenWuEntry> list = l.entries();
        list.push_back(e);
        l.setEntries(list);
        EXPECT_EQ(l.taskDay(c.today), c.day) << c.rq << " " << c.today;
    }
}

// entryFor on a list of known shape: which entry it gives (by its progress,
// -1 for none) and whether it appended today's.
TEST(RenWuListTest, EntryForGivesTheFirstOrLastValidEntryOrAppendsTodays) {
    auto entry = [](const char* name, double num, const char* rq, double sd) {
        RenWuEntry e;
        e.name = name;
        e.num = num;
        e.cnum = 7;
        e.rq = rq;
        e.sd = sd;
        return e;
    };
    struct Case {
        const char* name;
        bool last;
        double num;  // of the entry given; 0 for a fresh one
        bool appended;
    };
    // The task day is 20240305 throughout. For 日 the list has num 3 from yesterday, then 4 and 5
    // from that day, so the first valid one is 4 and the last is 5. For 旧 there is only
    // yesterday's 9.
    const Case cases[] = {
        {"长", false, 1, false},     // permanent, two entries: the first
        {"长", true, 2, false},      // ... or the last
        {"日", false, 4, false},     // daily: yesterday's is skipped
        {"日", true, 5, false},      //
        {"旧", false, 0, true},      // only yesterday's: today's is appended
        {"旧", true, 0, true},       //
        {"没有", false, -1, false},  // unknown: nothing
    };
    for (const Case& c : cases) {
        RenWuList l;
        l.setEntries({entry("日", 3, "20240304", 1), entry("长", 1, "", 0),
                      entry("旧", 9, "20240304", 1), entry("日", 4, "20240305", 1),
                      entry("长", 2, "", 0), entry("日", 5, "20240305", 1)});
        const std::size_t before = l.entries().size();
        // Starts as the opposite of the expected value, so the check fails if entryFor leaves the
        // flag unwritten.
        bool appended = !c.appended;
        const RenWuEntry* e = l.entryFor(c.name, "20240305", c.last, &appended);
        EXPECT_EQ(appended, c.appended) << c.name << c.last;
        EXPECT_EQ(l.entries().size(), before + (c.appended ? 1 : 0)) << c.name << c.last;
        if (c.num < 0) {
            EXPECT_EQ(e, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(e, nullptr) << c.name << c.last;
        EXPECT_EQ(e->name, c.name);
        EXPECT_EQ(e->num, c.num) << c.name << c.last;
        if (c.appended) {
            // The pointer leads into the list itself and not to a copy, so a later append that
            // moves the vector's storage makes it invalid.
            EXPECT_EQ(e, &l.entries().back());
            EXPECT_EQ(e->rq, "20240305");
            EXPECT_EQ(e->cnum, 7);
            EXPECT_EQ(e->sd, 1);
        }
    }
}

// The list looked up by name and day through a long run of changes (appends
// of new days' entries, lists replaced, merged, copied, the clock going back
// and forth) answers as a plain scan of its entries does: the task day, the
// first and the last valid entry of each name.
TEST(RenWuListTest, LookUpsFollowTheListThroughEveryChange) {
    auto scanDay = [](const RenWuList& l, const std::string& today) {
        const auto isDay = [](const std::string& d) {
            return d.size() == 8 && d.find_first_not_of("0123456789") == std::string::npos;
        };
        std::string day = today;
        if (!isDay(today)) return day;
        for (const RenWuEntry& e : l.entries())
            if (e.isDaily() && isDay(e.rq) && e.rq > day) day = e.rq;
        return day;
    };
    auto scanValid = [&](const RenWuList& l, const std::string& name, const std::string& clock,
                         bool last) {
        // Validity is asked for the task day and not for the clock: with a clock of 20240304 and a
        // daily entry dated 20240310, the dailies that count are those of the 10th.
        const std::string day = scanDay(l, clock);
        const RenWuEntry* found = nullptr;
        for (const RenWuEntry& e : l.entries()) {
            if (e.name != name || !e.validOn(day)) continue;
            if (!found || last) found = &e;
        }
        return found;
    };
    auto entry = [](const char* name, const char* rq, double sd) {
        RenWuEntry e;
        e.name = name;
        e.rq = rq;
        e.sd = sd;
        e.cnum = 5;
        return e;
    };
    const std::vector<std::string> names{"日", "长", "杀敌数", "每日登录", "没有"};
    const std::vector<std::string> days{"20240304", "20240305", "20240306", "20240310", "x"};
    // The fixed seed and the plain remainder give the same run on every platform, so a failing
    // step can be repeated.
    std::mt19937 rng(11);
    RenWuList l;
    RenWuList kept;
    for (int step = 0; step < 400; ++step) {
        const std::string& name = names[rng() % names.size()];
        const std::string& day = days[rng() % days.size()];
        switch (rng() % 8) {
            case 0:
            case 1:
            case 2:
                l.entriesFor(name, day);
                break;
            case 3:
                l.addNewItem(name, day);
                break;
            case 4: {
                std::vector<RenWuEntry> list = l.entries();
                list.push_back(entry("日", day.c_str(), 1));
                // Inserting at the front shifts the position of the entries behind it, so
                // positions remembered for a name go stale.
                list.insert(list.begin(), entry("长", "", 0));
                l.setEntries(list);
                break;
            }
            case 5: {
                RenWuList read;
                ASSERT_TRUE(read.mergeFrom(l.toJson(), day));
                l = read;
                break;
            }
            case 6:
                kept = l;
                break;
            default:
                if (!kept.entries().empty()) l = kept;
        }
        for (const std::string& d : days) {
            ASSERT_EQ(l.taskDay(d), scanDay(l, d)) << step << " " << d;
            for (const std::string& n : names) {
                // Compares addresses and not contents: after a copy such as l = kept, a lookup
                // that still pointed into the other list would fail here.
                ASSERT_EQ(l.lastValid(n, d), scanValid(l, n, d, true)) << step << n << d;
                ASSERT_EQ(l.firstValid(n, d), scanValid(l, n, d, false)) << step << n << d;
            }
        }
    }
    EXPECT_GT(l.entries().size(), rwdata.size());
}

}  // namespace
}  // namespace xiyou
