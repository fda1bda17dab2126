#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/PlayerRecord.h"

namespace xiyou {
namespace {

using Json = nlohmann::ordered_json;

const std::vector<std::string> kKeyOrder{
    "uid",     "uname",   "upwd",    "uhead",         "dj",
    "fs",      "jy",      "fbsp",    "zbsp",          "tz",
    "ll",      "nl",      "cssmz",   "csshz",         "csfyz",
    "zbsmz",   "zbshz",   "zbfyz",   "zbtz",          "zbll",
    "zbnl",    "sysxd",   "pet1",    "pet2",          "pet3",
    "pet4",    "pet5",    "player1", "player2",       "player3",
    "player4", "player5", "player6", "player7",       "ktcw",
    "ktp",     "wst",     "gq1",     "gq2",           "mxy",
    "mjy",     "myl",     "jn1",     "jn2",           "jn3",
    "jn4",     "jn5",     "fb1",     "fb2",           "fb3",
    "fb4",     "fb5",     "fj1",     "fj2",           "fj3",
    "fj4",     "fj5",     "fj6",     "lastlogintime", "lpm",
    "dlts",    "jscw",    "pdcw",    "dlsl",          "btsl",
    "zgsl",    "yj",      "hsz",
};

PetRecord samplePet(const std::string& name) {
    PetRecord p;
    p.name = name;
    p.tlzz = 1660;
    p.gjzz = 1440;
    p.fyzz = 1240;
    p.jn = "连击";
    p.dh = 100;
    p.cz = 1.4;
    return p;
}

TEST(PlayerRecordTest, FreshRecordIsTheDefaultTable) {
    PlayerRecord r;
    EXPECT_EQ(r.dj, 0);
    EXPECT_EQ(r.jy, 1000);
    EXPECT_EQ(r.sysxd, 5);
    EXPECT_EQ(r.tz, 10);
    EXPECT_EQ(r.ll, 10);
    EXPECT_EQ(r.nl, 10);
    EXPECT_EQ(r.gq1, 1);
    EXPECT_EQ(r.gq2, 1);
    EXPECT_EQ(r.mxy, 0);
    EXPECT_EQ(r.pet3, -1);
    EXPECT_EQ(r.player7, -1);
    EXPECT_TRUE(r.pets.empty());
}

TEST(PlayerRecordTest, WritesThePairFormInTheFixedKeyOrder) {
    PlayerRecord r;
    r.pets.push_back(samplePet("光鸟"));
    const Json j = r.toJson();
    ASSERT_TRUE(j.is_array());
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0][0], "ShuXing");
    EXPECT_EQ(j[1][0], "Pet");
    std::vector<std::string> keys;
    for (auto it = j[0][1].begin(); it != j[0][1].end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, kKeyOrder);
    EXPECT_EQ(PlayerRecord::fields().size(), kKeyOrder.size());
    // Whole numbers are written as whole numbers, reals as reals.
    EXPECT_EQ(j[0][1]["jy"].dump(), "1000");
    EXPECT_EQ(j[0][1]["pet1"].dump(), "-1");
    EXPECT_EQ(j[0][1]["ktcw"].dump(), "[]");
    EXPECT_EQ(j[1][1][0].dump(),
              R"(["pet",{"name":"光鸟","sname":"","tlzz":1660,"gjzz":1440,"fyzz":1240,)"
              R"("jn":"连击","dh":100,"cz":1.4,"c":""}])");
}

TEST(PlayerRecordTest, RoundTripsThroughItsOwnText) {
    PlayerRecord r;
    r.uname = "悟空";
    r.dj = 37;
    r.jy = 12345.5;
    r.ktcw = {1, 3};
    r.lpm = {"abc123"};
    r.pets.push_back(samplePet("草精灵"));
    r.pets[0].extra["xx"] = Json::array({1, 2});
    PlayerRecord back;
    ASSERT_TRUE(back.mergeFrom(Json::parse(r.toJson().dump())));
    EXPECT_EQ(back, r);
}

TEST(PlayerRecordTest, MergeTakesKnownKeysDropsUnknownKeepsMissing) {
    PlayerRecord r;
    r.pets.push_back(samplePet("旧宠"));
    const Json file = Json::parse(R"([
        ["ShuXing", {"dj": 12.0, "jy": 77, "ktp": [2.0], "jscw": ["凡仙"], "notakey": 5}],
        ["Pet", [["pet", {"name": "雪鸟", "cz": 1.6, "mark": "keep me"}]]]
    ])");
    ASSERT_TRUE(r.mergeFrom(file));
    EXPECT_EQ(r.dj, 12);
    EXPECT_EQ(r.jy, 77);
    EXPECT_EQ(r.ktp, std::vector<double>{2});
    EXPECT_EQ(r.jscw, std::vector<std::string>{"凡仙"});
    EXPECT_EQ(r.sysxd, 5);  // an older file without the key keeps the default
    EXPECT_EQ(r.gq1, 1);
    ASSERT_EQ(r.pets.size(), 1u);  // replaced whole
    EXPECT_EQ(r.pets[0].name, "雪鸟");
    EXPECT_EQ(r.pets[0].cz, 1.6);
    EXPECT_EQ(r.pets[0].extra["mark"], "keep me");
    const std::string text = r.toJson().dump();
    EXPECT_EQ(text.find("notakey"), std::string::npos);
    EXPECT_NE(text.find("keep me"), std::string::npos);
}

TEST(PlayerRecordTest, MergeAcceptsTheUnorderedJsonTypeToo) {
    PlayerRecord r;
    const nlohmann::json file = nlohmann::json::parse(R"([["ShuXing",{"mxy":9}],["Pet",[]]])");
    ASSERT_TRUE(r.mergeFrom(file));
    EXPECT_EQ(r.mxy, 9);
}

TEST(PlayerRecordTest, MergeWithoutAPetPairKeepsThePets) {
    PlayerRecord r;
    r.pets.push_back(samplePet("光鸟"));
    ASSERT_TRUE(r.mergeFrom(Json::parse(R"([["ShuXing",{"dj":3}]])")));
    EXPECT_EQ(r.dj, 3);
    EXPECT_EQ(r.pets.size(), 1u);
}

TEST(PlayerRecordTest, WrongShapesAreRejectedAndChangeNothing) {
    const char* bad[] = {
        R"(5)",
        R"("text")",
        R"({})",
        R"([])",
        R"([["ShuXing", []], ["Pet", []]])",
        R"([["ShuXing"], ["Pet", []]])",
        R"([["ShuXing", {"dj": "12"}], ["Pet", []]])",
        R"([["ShuXing", {"dj": null}], ["Pet", []]])",
        R"([["ShuXing", {"dj": true}], ["Pet", []]])",
        R"([["ShuXing", {"uname": 3}], ["Pet", []]])",
        R"([["ShuXing", {"ktcw": {}}], ["Pet", []]])",
        R"([["ShuXing", {"ktcw": [1, "2"]}], ["Pet", []]])",
        R"([["ShuXing", {"lpm": [5]}], ["Pet", []]])",
        R"([["ShuXing", {"dj": 3}], ["Pet", {}]])",
        R"([["ShuXing", {"dj": 3}], 7])",
        R"([["ShuXing", {"dj": 3}], ["Pet", [5]]])",
        R"([["ShuXing", {"dj": 3}], ["Pet", [["pet", {"tlzz": "x"}]]]])",
        R"([["ShuXing", {"dj": 3}], ["Pet", [["pet", []]]]])",
    };
    for (const char* text : bad) {
        PlayerRecord r;
        r.dj = 40;
        r.pets.push_back(samplePet("光鸟"));
        const PlayerRecord before = r;
        EXPECT_FALSE(r.mergeFrom(Json::parse(text))) << text;
        EXPECT_EQ(r, before) << text;
    }
}

TEST(PlayerRecordTest, NumberFieldsByKey) {
    PlayerRecord r;
    ASSERT_NE(r.numberField("pet3"), nullptr);
    *r.numberField("pet3") = 4;
    EXPECT_EQ(r.pet3, 4);
    EXPECT_EQ(r.numberField("pet6"), nullptr);
    EXPECT_EQ(r.numberField("uname"), nullptr);  // a text, not a number
    EXPECT_EQ(r.numberField("ktcw"), nullptr);
}

TEST(PlayerRecordTest, NumbersThatAreNotFiniteAreWrittenAsZero) {
    PlayerRecord r;
    r.jy = std::numeric_limits<double>::infinity();
    r.zbsp = std::nan("");
    const Json j = r.toJson();
    EXPECT_EQ(j[0][1]["jy"], 0);
    EXPECT_EQ(j[0][1]["zbsp"], 0);
    PlayerRecord back;
    EXPECT_TRUE(back.mergeFrom(Json::parse(j.dump())));
}

}  // namespace
}  // namespace xiyou
