// Tasks and date helpers of GgInfo.
#include <gtest/gtest.h>

#include "RulesFixture.h"

namespace xiyou::rulestest {
namespace {

using GgInfoTasksTest = RulesTest;

int countNamed(const GgInfo& g, const std::string& name) {
    int n = 0;
    for (const RenWuEntry& e : g.rwUserData.entries()) n += e.name == name ? 1 : 0;
    return n;
}

TEST_F(GgInfoTasksTest, DateHelpersFromTheLocalClock) {
    EXPECT_EQ(gg.GetTime(), "20240305");
    EXPECT_EQ(gg.GetTimeFullInt(), 20240305090703);
    clock.setLocal({2025, 12, 31, 23, 59, 58});
    EXPECT_EQ(gg.GetTime(), "20251231");
    EXPECT_EQ(gg.GetTimeFullInt(), 20251231235958);
    EXPECT_EQ(GgInfo::pleft("7", 2), "07");
    EXPECT_EQ(GgInfo::pleft("12", 2), "12");
    EXPECT_EQ(GgInfo::pleft("123", 2), "123");
    EXPECT_EQ(GgInfo::pleft("", 3), "000");
    EXPECT_EQ(GgInfo::pleft("鬼", 3), "00鬼");  // lengths count characters
    EXPECT_EQ(GgInfo::pleft("5", -1), "5");
}

TEST_F(GgInfoTasksTest, ProgressCountsForTodayAndStartsAfreshTomorrow) {
    settle();
    gg.SetRenWuAdd("杀敌数", 12);
    gg.SetRenWuAdd("杀敌数");
    EXPECT_TRUE(savesAsked());
    EXPECT_EQ(gg.GetRenWu("杀敌数"), 13);
    EXPECT_EQ(gg.GetRenWuYaoQiu("杀敌数"), 30);
    gg.SetRenWuWanCheng("杀敌数");
    EXPECT_EQ(gg.GetRenWuWanCheng("杀敌数"), 1);
    const int before = countNamed(gg, "杀敌数");

    clock.advance(24 * 3600);  // 6 March
    EXPECT_EQ(gg.GetRenWu("杀敌数"), 0);
    EXPECT_EQ(countNamed(gg, "杀敌数"), before + 1);
    EXPECT_EQ(gg.GetRenWuWanCheng("杀敌数"), 0);
    EXPECT_EQ(gg.GetRenWuYaoQiu("杀敌数"), 30);
    EXPECT_EQ(gg.rwUserData.entries().back().rq, "20240306");
    // Yesterday's entry stays as it was.
    bool kept = false;
    for (const RenWuEntry& e : gg.rwUserData.entries())
        kept = kept || (e.name == "杀敌数" && e.rq == "20240305" && e.num == 13 && e.wc == 1);
    EXPECT_TRUE(kept);
}

// Claimable: the first valid entry's progress reaches its target and the
// last valid entry is not taken; a day's first look appends its entry.
TEST_F(GgInfoTasksTest, ATaskIsClaimableByItsFirstProgressAndItsLastTakenMark) {
    auto entry = [](const char* name, double num, double wc, const char* rq, double sd) {
        RenWuEntry e;
        e.name = name;
        e.num = num;
        e.cnum = 7;
        e.wc = wc;
        e.rq = rq;
        e.sd = sd;
        return e;
    };
    struct Case {
        std::vector<RenWuEntry> list;
        const char* name;
        bool claimable;
        bool appended;
    };
    const Case cases[] = {
        {{entry("长", 7, 0, "", 0), entry("长", 0, 0, "", 0)}, "长", true, false},
        {{entry("长", 6, 0, "", 0), entry("长", 9, 0, "", 0)}, "长", false, false},
        {{entry("长", 7, 0, "", 0), entry("长", 0, 1, "", 0)}, "长", false, false},
        {{entry("长", 7, 1, "", 0), entry("长", 0, 0, "", 0)}, "长", true, false},
        {{entry("日", 9, 0, "20240304", 1), entry("日", 8, 0, "20240305", 1)}, "日", true, false},
        {{entry("日", 9, 0, "20240304", 1)}, "日", false, true},  // today's starts at 0
        {{}, "没有", true, false},  // no entry: no target, nothing taken
    };
    for (const Case& c : cases) {
        settle();
        gg.rwUserData.setEntries(c.list);
        EXPECT_EQ(gg.RenWuKeLingQu(c.name), c.claimable) << c.name << c.list.size();
        EXPECT_EQ(gg.rwUserData.entries().size(), c.list.size() + (c.appended ? 1 : 0)) << c.name;
        EXPECT_EQ(savesAsked(), c.appended) << c.name << c.list.size();
    }
}

TEST_F(GgInfoTasksTest, PermanentTasksGoOnAcrossDays) {
    gg.SetRenWu("关卡首领进度：150", 40);
    EXPECT_EQ(gg.GetRenWuYaoQiu("关卡首领进度：150"), 100);
    const std::size_t n = gg.rwUserData.entries().size();
    clock.advance(3 * 24 * 3600);
    EXPECT_EQ(gg.GetRenWu("关卡首领进度：150"), 40);
    EXPECT_EQ(gg.rwUserData.entries().size(), n);
}

TEST_F(GgInfoTasksTest, UnknownNamesChangeNothingButStillWrite) {
    const auto before = gg.rwUserData.entries();
    settle();
    gg.SetRenWuAdd("没有的任务", 5);
    EXPECT_TRUE(savesAsked());
    EXPECT_EQ(gg.rwUserData.entries(), before);
    EXPECT_EQ(gg.GetRenWu("没有的任务"), 0);
    EXPECT_EQ(gg.GetRenWuYaoQiu("没有的任务"), 0);
    EXPECT_EQ(gg.GetRenWuWanCheng("没有的任务"), 0);
}

TEST_F(GgInfoTasksTest, TheFileMergeUsesTodaysDate) {
    const Json file =
        Json::parse(R"([["每日登录", {"num": 1, "cnum": 1, "rq": "20240305", "wc": 1, "sd": 1}]])");
    ASSERT_TRUE(gg.mergeRenWuFile(file));
    EXPECT_EQ(countNamed(gg, "每日登录"), 1);
    EXPECT_EQ(gg.GetRenWuWanCheng("每日登录"), 1);
    EXPECT_EQ(gg.rwUserData.entries().size(), 46u);
    EXPECT_FALSE(gg.mergeRenWuFile(Json::object()));
    EXPECT_EQ(gg.rwUserData.entries().size(), 46u);
}

TEST_F(GgInfoTasksTest, ATableCopyGainsTodaysEntryOnFirstTouch) {
    gg.rwUserData.resetToTable();
    EXPECT_EQ(gg.GetRenWu("战斗数"), 0);
    EXPECT_EQ(countNamed(gg, "战斗数"), 2);  // the undated table row and today's
    gg.SetRenWuAdd("战斗数", 2);
    EXPECT_EQ(gg.GetRenWu("战斗数"), 2);
}

// A device clock set back never reopens a day already played: the latest
// day stays current until the clock passes it, claims made there stay made.
TEST_F(GgInfoTasksTest, AClockMovedBackThreeDaysReopensNoDailyClaim) {
    settle();
    clock.setLocal({2024, 3, 5, 12, 0, 0});
    gg.SetRenWuAdd("每日登录");
    gg.SetRenWuWanCheng("每日登录");
    ASSERT_EQ(gg.GetRenWuWanCheng("每日登录"), 1);
    const int entries = countNamed(gg, "每日登录");
    for (int back = 1; back <= 3; ++back) {
        clock.setLocal({2024, 3, 5 - back, 12, 0, 0});
        EXPECT_EQ(gg.GetRenWuWanCheng("每日登录"), 1) << back << " days back";
        EXPECT_EQ(gg.GetRenWu("每日登录"), 1);
        EXPECT_EQ(countNamed(gg, "每日登录"), entries);
        // Nor when the task file is read back on that day.
        RenWuList read;
        ASSERT_TRUE(read.mergeFrom(gg.rwUserData.toJson(), gg.GetTime()));
        EXPECT_EQ(read.lastValid("每日登录", gg.GetTime())->wc, 1);
        for (const RenWuEntry& e : read.entries()) EXPECT_NE(e.rq, gg.GetTime()) << e.name;
    }
    // The next real day opens as ever.
    clock.setLocal({2024, 3, 6, 8, 0, 0});
    EXPECT_EQ(gg.GetRenWuWanCheng("每日登录"), 0);
    EXPECT_EQ(countNamed(gg, "每日登录"), entries + 1);
}

TEST_F(GgInfoTasksTest, ReadingATaskOnANewDayAsksForTheTaskFileOnce) {
    gg.GetRenWu("杀敌数");
    settle();
    gg.GetRenWu("杀敌数");  // today's entry is there: a plain read
    EXPECT_FALSE(savesAsked());
    clock.advance(24 * 3600);
    gg.GetRenWuWanCheng("杀敌数");  // the new day's entry is added by the read
    EXPECT_TRUE(savesAsked());
    settle();
    gg.GetRenWuYaoQiu("杀敌数");
    gg.GetRenWu("没有的任务");  // no entry of that name: nothing added
    EXPECT_FALSE(savesAsked());
}

}  // namespace
}  // namespace xiyou::rulestest
