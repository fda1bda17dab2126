/*
 * Pins down how a PlayerRecord is written to JSON and merged back from it. The written form is a
 * list of two pairs, "ShuXing" with a map of attributes and "Pet" with a list of pets. Merging
 * takes attributes key by key over the values already held but replaces the pet list as a whole.
 * One broken value costs only itself and can be reported by name, while a value without a usable
 * attribute pair is refused and changes nothing. Number fields can also be reached by key or by
 * kind and number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "rules/PlayerRecord.h"

namespace xiyou {
namespace {

using Json = nlohmann::ordered_json;

// The order in which toJson must write the attributes. The test also compares its length with
// PlayerRecord::fields(), so a new field needs an entry here at the same position.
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

// The fields sname and c are left unset, which is why they appear as empty texts in the written
// pet.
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
    // An unused slot is -1 and not 0, because 0 is a valid row index.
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
    // The ordered JSON type iterates in insertion order, so this list shows the order of writing
    // and not an alphabetical one.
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
    // Unknown pet keys are kept in extra and must come back, unlike unknown attribute keys, which
    // are dropped.
    r.pets[0].extra["xx"] = Json::array({1, 2});
    PlayerRecord back;
    // Going through text and not handing over the JSON value directly also covers how numbers are
    // printed and parsed, such as 12345.5 and the whole 37.
    ASSERT_TRUE(back.mergeFrom(Json::parse(r.toJson().dump())));
    EXPECT_EQ(back, r);
}

TEST(PlayerRecordTest, MergeTakesKnownKeysDropsUnknownKeepsMissing) {
    PlayerRecord r;
    // The old pet shows that the list is replaced and not appended to: after the merge only the
    // file's pet is left.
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

// The plain nlohmann::json type sorts its keys and is distinct from ordered_json, so mergeFrom has
// to accept both and cannot depend on key order.
TEST(PlayerRecordTest, MergeAcceptsTheUnorderedJsonTypeToo) {
    PlayerRecord r;
    const nlohmann::json file = nlohmann::json::parse(R"([["ShuXing",{"mxy":9}],["Pet",[]]])");
    ASSERT_TRUE(r.mergeFrom(file));
    EXPECT_EQ(r.mxy, 9);
}

// A missing pair is not an empty list: without "Pet" in the file the pets held so far stay.
TEST(PlayerRecordTest, MergeWithoutAPetPairKeepsThePets) {
    PlayerRecord r;
    r.pets.push_back(samplePet("光鸟"));
    ASSERT_TRUE(r.mergeFrom(Json::parse(R"([["ShuXing",{"dj":3}]])")));
    EXPECT_EQ(r.dj, 3);
    EXPECT_EQ(r.pets.size(), 1u);
}

TEST(PlayerRecordTest, AValueThatIsNoRecordIsRejectedAndChangesNothing) {
    // Besides values that are no list, these cover an empty list, attributes given as a list, a
    // pair without its second half and a first entry that is no pair. In several the pet pair is
    // good, which does not rescue the value.
    const char* bad[] = {
        R"(5)",
        R"("text")",
        R"({})",
        R"([])",
        R"([["ShuXing", []], ["Pet", []]])",
        R"([["ShuXing"], ["Pet", []]])",
        R"([7, ["Pet", []]])",
    };
    for (const char* text : bad) {
        PlayerRecord r;
        // The record starts away from its defaults, so a merge that reset or cleared anything
        // before refusing would show in the comparison.
        r.dj = 40;
        r.pets.push_back(samplePet("光鸟"));
        const PlayerRecord before = r;
        EXPECT_FALSE(r.mergeFrom(Json::parse(text))) << text;
        EXPECT_EQ(r, before) << text;
    }
}

TEST(PlayerRecordTest, ABadValueKeepsThatKeysDefaultAndTheRestIsTaken) {
    // A level-56 hero whose file has one broken value each time: the broken
    // key keeps its default, everything else of the file is taken.
    struct Case {
        const char* attrs;  // added to the good keys
        const char* key;    // the key that keeps its default
    };
    const Case cases[] = {
        {R"("jy": null)", "jy"},    {R"("jy": "12")", "jy"},    {R"("jy": true)", "jy"},
        {R"("jy": [5])", "jy"},     {R"("uname": 3)", "uname"}, {R"("ktcw": {})", "ktcw"},
        {R"("lpm": "abc")", "lpm"}, {R"("pdcw": [1])", "pdcw"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"([["ShuXing",{"dj":56,"gq1":12,"mxy":300,)") +
                                 c.attrs + R"(}],["Pet",[["pet",{"name":"光鸟"}]]]])";
        PlayerRecord r;
        const PlayerRecord defaults;
        // Collects the names of keys whose values were refused. It is optional: the second merge
        // below leaves it out.
        std::vector<std::string> dropped;
        ASSERT_TRUE(r.mergeFrom(Json::parse(text), &dropped)) << text;
        EXPECT_EQ(r.dj, 56) << text;
        EXPECT_EQ(r.gq1, 12) << text;
        EXPECT_EQ(r.mxy, 300) << text;
        EXPECT_EQ(dropped, std::vector<std::string>{c.key}) << text;
        ASSERT_EQ(r.pets.size(), 1u) << text;
        // The broken key reads as the default.
        PlayerRecord only;
        only.mergeFrom(Json::parse(text));
        // Comparing the written JSON lets one line cover numbers, texts and lists alike.
        EXPECT_EQ(only.toJson()[0][1][c.key], defaults.toJson()[0][1][c.key]) << text;
    }
    // A number that is not finite is no number either.
    Json nan = Json::parse(R"([["ShuXing",{"dj":56,"jy":0,"ktcw":[0,1]}]])");
    // JSON text cannot express NaN or infinity, so they are put in after parsing. The expected jy
    // is the default 1000 and not the 0 that was parsed, and the infinite list entry is skipped,
    // leaving {1}.
    nan[0][1]["jy"] = std::nan("");
    nan[0][1]["ktcw"][0] = std::numeric_limits<double>::infinity();
    PlayerRecord n;
    ASSERT_TRUE(n.mergeFrom(nan));
    EXPECT_EQ(n.dj, 56);
    EXPECT_EQ(n.jy, PlayerRecord{}.jy);
    EXPECT_EQ(n.ktcw, std::vector<double>{1});
    // In a list, entries of the wrong type are skipped and the others kept.
    PlayerRecord r;
    ASSERT_TRUE(
        r.mergeFrom(Json::parse(R"([["ShuXing",{"ktcw":[1,"2",3,null],"jscw":["a",5,"b"]}]])")));
    EXPECT_EQ(r.ktcw, (std::vector<double>{1, 3}));
    EXPECT_EQ(r.jscw, (std::vector<std::string>{"a", "b"}));
}

TEST(PlayerRecordTest, BrokenPetEntriesAreSkippedAndNoPetListKeepsThePets) {
    PlayerRecord r;
    r.pets.push_back(samplePet("光鸟"));
    std::vector<std::string> dropped;
    ASSERT_TRUE(r.mergeFrom(Json::parse(R"([["ShuXing",{"dj":3}],["Pet",{}]])"), &dropped));
    EXPECT_EQ(r.dj, 3);
    EXPECT_EQ(r.pets.size(), 1u);  // a map where the pet list belongs
    EXPECT_EQ(dropped, std::vector<std::string>{"Pet"});
    // A second entry that is no pair, lacks its list or has a number in its place loses the pets
    // of the file but not its attributes.
    for (const char* second : {R"(7)", R"(["Pet"])", R"(["Pet", 3])"}) {
        PlayerRecord k;
        k.pets.push_back(samplePet("光鸟"));
        ASSERT_TRUE(
            k.mergeFrom(Json::parse(std::string(R"([["ShuXing",{"dj":3}],)") + second + "]")));
        EXPECT_EQ(k.pets.size(), 1u) << second;
    }
    // The vector is reused, so the "Pet" noted by the earlier merge has to go before the exact
    // comparison.
    dropped.clear();
    ASSERT_TRUE(r.mergeFrom(
        Json::parse(
            R"([["ShuXing",{}],["Pet",[5,["pet",{"tlzz":"x"}],["pet",{"name":"龙龟","cz":1.2}],["pet",[]]]]])"),
        &dropped));
    ASSERT_EQ(r.pets.size(), 1u);
    EXPECT_EQ(r.pets[0].name, "龙龟");
    // The indexes are positions in the file, not in the resulting list: the good pet sits at 2
    // there but becomes pets[0].
    EXPECT_EQ(dropped, (std::vector<std::string>{"Pet[0]", "Pet[1]", "Pet[3]"}));
}

// The pointer leads to the member itself, so writing through it changes the record. Callers must
// check for null, which is the answer for an unknown key and for a field that holds a text or a
// list.
TEST(PlayerRecordTest, NumberFieldsByKey) {
    PlayerRecord r;
    ASSERT_NE(r.numberField("pet3"), nullptr);
    *r.numberField("pet3") = 4;
    EXPECT_EQ(r.pet3, 4);
    EXPECT_EQ(r.numberField("pet6"), nullptr);
    EXPECT_EQ(r.numberField("uname"), nullptr);  // a text, not a number
    EXPECT_EQ(r.numberField("ktcw"), nullptr);
}

// The JSON library prints NaN and infinity as null, and a null would be refused on reading,
// bringing jy back as 1000. Written as 0 the key stays a number.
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

// A numbered field reached straight is the field its key names, and a number
// out of range is no field, as for the key.
TEST(PlayerRecordTest, NumberedFieldsAreTheFieldsOfTheirKeys) {
    using N = PlayerRecord::Numbered;
    const std::pair<N, const char*> kinds[] = {
        {N::Skill, "jn"}, {N::Treasure, "fb"}, {N::PetSlot, "pet"}, {N::PartnerSlot, "player"}};
    PlayerRecord r;
    for (const auto& [kind, prefix] : kinds) {
        // The range runs past both ends of every kind: skills, treasures and pets stop at 5 and
        // partners at 7, so -1, 0, 8 and 9 must give null for all of them.
        for (int n = -1; n <= 9; ++n) {
            // Pointers are compared and not values, because slots share the default -1 and a
            // mix-up between two of them would otherwise go unseen.
            EXPECT_EQ(r.numbered(kind, n), r.numberField(prefix + std::to_string(n)))
                << prefix << n;
        }
    }
}

}  // namespace
}  // namespace xiyou
