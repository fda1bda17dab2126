#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "save/RecordText.h"
#include "save/SaveText.h"

namespace xiyou {
namespace {

using Json = nlohmann::ordered_json;

std::string viaJsonValue(const PlayerRecord& r) { return SaveText::toJsonText(r.toJson()); }

PetRecord pet(const std::string& name, double cz) {
    PetRecord p;
    p.name = name;
    p.tlzz = 1660;
    p.gjzz = 1440.5;
    p.fyzz = -3;
    p.jn = "连击，反击";
    p.dh = 100;
    p.cz = cz;
    return p;
}

// Records whose every field kind and awkward value must come out as the JSON
// value's own writing does: texts to escape, broken UTF-8, reals, numbers
// that are not finite, pets with keys the game does not know.
TEST(RecordTextTest, WritesTheSameBytesAsTheJsonValue) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<std::pair<const char*, PlayerRecord>> cases;
    cases.emplace_back("fresh", PlayerRecord{});
    {
        PlayerRecord r;
        r.uname = "齐天大圣🐒";
        r.dj = 120;
        r.jy = 5.5;
        r.mxy = 9007199254740992.0;
        r.fb1 = 1e-7;
        r.fb2 = 0.0001;
        r.fb3 = 123456789012.25;
        r.fj1 = -0.0;
        r.fj2 = std::nan("");
        r.fj3 = inf;
        r.fj4 = -inf;
        r.fj5 = 1e300;
        r.ktcw = {0, 3, 2.5, -1};
        r.wst = {1, 2, 3};
        r.dlts = {"20240101", "20240102"};
        r.yj = {R"({"title":"系统","text":"quote \" slash \\ line\nbreak\ttab"})"};
        r.hsz = {std::string("ctl \x01\x1f\x7f end"), "\b\f\r"};
        r.pets = {pet("白骨精", 1.4), pet("", 0)};
        cases.emplace_back("full", r);
    }
    {
        PlayerRecord r;
        // Broken sequences: a lone lead, a cut-off tail, an overlong form, a
        // surrogate, past U+10FFFF, a stray continuation byte.
        r.uname = "bad \xff\xfe utf8 \xe4\xb8";
        r.upwd = "\xc0\xaf";
        r.uhead = "\xe0\x80\x80";
        r.pdcw = "\xed\xa0\x80";
        r.lpm = {"ok", "\xe4\xb8\xad\xe6", "\xf0\x9f\x90", "\xf4\x90\x80\x80", "\x80"};
        cases.emplace_back("broken utf8", r);
    }
    {
        PlayerRecord r;
        PetRecord p = pet("猴", 1.25);
        p.extra["zz"] = Json::parse(R"({"a":[1,2.5,"x\"y"],"b":null,"c":true})");
        p.extra["新"] = "值";
        r.pets.push_back(p);
        // A stray key the same as a known one replaces the known value in place.
        PetRecord q = pet("牛", 2);
        q.extra["dh"] = "replaced";
        r.pets.push_back(q);
        cases.emplace_back("pet extras", r);
    }
    for (const auto& [name, r] : cases) {
        EXPECT_EQ(recordJsonText(r), viaJsonValue(r)) << name;
    }
}

// Texts of good characters around at most one sequence at the edge of what
// UTF-8 allows, and texts of random bytes weighted toward the ones that need
// care: the same bytes as the JSON writer's, whatever the input.
TEST(RecordTextTest, AnyTextIsWrittenAsTheJsonWriterWritesIt) {
    const std::vector<std::string> good{"a",
                                        "\"",
                                        "\\",
                                        "\n",
                                        "\x01",
                                        "\x1f",
                                        "\x7f",
                                        "\xc2\x80",
                                        "\xdf\xbf",
                                        "\xe0\xa0\x80",
                                        "中",
                                        "\xed\x9f\xbf",
                                        "\xee\x80\x80",
                                        "\xf0\x90\x80\x80",
                                        "\xf4\x8f\xbf\xbf",
                                        "🐒"};
    const std::vector<std::string> edge{"\xc1\xbf",
                                        "\xe0\x9f\xbf",
                                        "\xed\xa0\x80",
                                        "\xf0\x8f\xbf\xbf",
                                        "\xf4\x90\x80\x80",
                                        "\xf5\x80\x80\x80",
                                        "\xe4\xb8",
                                        "\xf0\x9f\x90",
                                        "\x80",
                                        "\xbf",
                                        "\xff",
                                        "\xe4\x41\x80"};
    std::mt19937 rng(7);
    auto check = [](const std::string& s) {
        std::string fast = "x";
        appendJsonString(fast, s);
        ASSERT_EQ(fast, "x" + SaveText::toJsonText(Json(s))) << ::testing::PrintToString(s);
    };
    for (const std::string& e : edge) {
        for (int n = 0; n < 20; ++n) {
            std::string s;
            const int before = static_cast<int>(rng() % 4), after = static_cast<int>(rng() % 4);
            for (int k = 0; k < before; ++k) s += good[rng() % good.size()];
            s += e;
            for (int k = 0; k < after; ++k) s += good[rng() % good.size()];
            check(s);
            check(s.substr(0, s.size() - e.size()) + s.substr(s.size() - e.size() + 1));
        }
    }
    const unsigned char interesting[] = {0x00, 0x08, 0x09, 0x0a, 0x0c, 0x0d, 0x1f, '"',  '\\',
                                         0x7f, 0x80, 0xbf, 0xc0, 0xc2, 0xdf, 0xe0, 0xed, 0xef,
                                         0xf0, 0xf4, 0xf5, 0xff, 'a',  0xa0, 0x9f, 0x90, 0x8f};
    for (int n = 0; n < 3000; ++n) {
        std::string s;
        const int len = static_cast<int>(rng() % 12);
        for (int k = 0; k < len; ++k) {
            s.push_back(static_cast<char>(rng() % 2 ? interesting[rng() % sizeof interesting]
                                                    : rng() % 256));
        }
        check(s);
    }
}

// One writer kept across a run of edits, as the boss fights keep it: after
// each edit its text is the plain writer's, whether the edit touched a pet,
// the attribute map, the pets' order or number, or changed an extra key only
// in how it is written (1 and 1.0, 0.0 and -0.0 are equal values).
TEST(RecordTextTest, AKeptWriterFollowsEveryEdit) {
    using Edit = void (*)(PlayerRecord&);
    const std::vector<std::pair<const char*, Edit>> edits{
        {"as it was", [](PlayerRecord&) {}},
        {"attribute", [](PlayerRecord& r) { r.gq2 += 1; }},
        {"pet aptitude", [](PlayerRecord& r) { r.pets[1].tlzz += 1; }},
        {"pet growth", [](PlayerRecord& r) { r.pets[0].cz = 1.5; }},
        {"pet skills", [](PlayerRecord& r) { r.pets[2].jn = "必杀"; }},
        {"pet tint", [](PlayerRecord& r) { r.pets[2].c = "#ff0000"; }},
        {"pets swapped", [](PlayerRecord& r) { std::swap(r.pets[0], r.pets[1]); }},
        {"pet added", [](PlayerRecord& r) { r.pets.push_back(pet("新宠", 1.1)); }},
        {"pet removed", [](PlayerRecord& r) { r.pets.erase(r.pets.begin()); }},
        {"extra integer", [](PlayerRecord& r) { r.pets[0].extra["n"] = 1; }},
        {"extra as real", [](PlayerRecord& r) { r.pets[0].extra["n"] = 1.0; }},
        {"extra zero", [](PlayerRecord& r) { r.pets[0].extra["n"] = 0.0; }},
        {"extra minus zero", [](PlayerRecord& r) { r.pets[0].extra["n"] = -0.0; }},
        {"extra known key", [](PlayerRecord& r) { r.pets[0].extra["jn"] = "x"; }},
        {"extra gone", [](PlayerRecord& r) { r.pets[0].extra = Json::object(); }},
        {"all pets gone", [](PlayerRecord& r) { r.pets.clear(); }},
        {"pets back",
         [](PlayerRecord& r) {
             r.pets = {pet("猴", 1.2), pet("牛", 0)};
         }},
    };
    PlayerRecord r;
    r.pets = {pet("白骨精", 1.4), pet("猴", 1.2), pet("牛", 2)};
    RecordTextWriter kept;
    EXPECT_EQ(kept.write(r), recordJsonText(r));
    for (const auto& [name, edit] : edits) {
        edit(r);
        EXPECT_EQ(kept.write(r), recordJsonText(r)) << name;
    }
}

TEST(RecordTextTest, SameTextTellsValuesWrittenAlikeFromValuesOnlyEqual) {
    const std::vector<std::tuple<const char*, const char*, bool>> cases{
        {R"({"a":1,"b":[2,"x"]})", R"({"a":1,"b":[2,"x"]})", true},
        {R"({"a":1})", R"({"a":1.0})", false},
        {R"([0.0])", R"([-0.0])", false},
        {R"({"a":1,"b":2})", R"({"b":2,"a":1})", false},
        {R"({"a":[1,2]})", R"({"a":[1,2,3]})", false},
        {R"({"a":"x"})", R"({"a":"y"})", false},
        {R"([1.5,null,true])", R"([1.5,null,true])", true},
    };
    for (const auto& [a, b, same] : cases) {
        EXPECT_EQ(SaveText::sameText(Json::parse(a), Json::parse(b)), same) << a << " " << b;
        EXPECT_EQ(SaveText::toJsonText(Json::parse(a)) == SaveText::toJsonText(Json::parse(b)),
                  same)
            << a << " " << b;
    }
}

}  // namespace
}  // namespace xiyou
