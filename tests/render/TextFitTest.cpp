// Every text fits its box: the city in both views and every screen of its
// button table, for a seasoned hero with the longest name the rename popup
// takes, are drawn, and no label, caption or check-box text may reach past
// the box it was given (a wrapped text past its height either).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "city/MapZhuCheng.h"
#include "scene/FeaturePopup.h"
#include "support/CityEntry.h"
#include "support/Finger.h"
#include "support/TestGame.h"
#include "wiring/CityFeatures.h"
#include "wiring/Stills.h"

namespace xiyou {
namespace {

using testing::RenderFixture;
using testing::TestGame;

// Ten characters: the longest name 改名 accepts.
constexpr const char* kLongestName = "齐天大圣孙悟空美猴王";

class TextFitTest : public RenderFixture {
protected:
    // The texts of one picture of `tree` that leave their boxes.
    std::vector<std::string> overflows(SceneTree& tree, const std::string& where) {
        std::vector<Renderer::TextExtent> log;
        renderer->setTextLog(&log);
        draw(tree);
        renderer->setTextLog(nullptr);
        std::vector<std::string> out;
        constexpr double kSlack = 1.0;  // rounding to whole pixels
        for (const Renderer::TextExtent& e : log) {
            if (e.box.w <= 0) continue;
            const auto* label = dynamic_cast<const Label*>(e.node);
            const bool wrapped = label && label->wrap;
            const bool wide =
                e.drawn.x < e.box.x - kSlack || e.drawn.x + e.drawn.w > e.box.x + e.box.w + kSlack;
            const bool tall = wrapped && e.box.h > 0 &&
                              (e.drawn.y < e.box.y - kSlack ||
                               e.drawn.y + e.drawn.h > e.box.y + e.box.h + kSlack);
            if (wide || tall) {
                out.push_back(where + ": " + (e.node ? e.node->name : std::string("?")) + " \"" +
                              e.text + "\" drawn " + std::to_string(e.drawn.w) + "x" +
                              std::to_string(e.drawn.h) + " in " + std::to_string(e.box.w) + "x" +
                              std::to_string(e.box.h));
            }
        }
        return out;
    }
};

TEST_F(TextFitTest, NoTextOfTheCityOrAnyOfItsScreensLeavesItsBox) {
    std::vector<std::string> all;
    auto add = [&all](std::vector<std::string> more) {
        all.insert(all.end(), more.begin(), more.end());
    };
    // A fresh seasoned hero with the longest name, in the city.
    auto withCity = [](const std::function<void(TestGame&, MapZhuCheng&)>& look) {
        TestGame tg;
        seasonedHero(*tg.game);
        tg.game->ggInfo.playerData.uname = kLongestName;
        MapZhuCheng& city = testing::enterFirstZoneCity(*tg.game);
        tg.run(0.3);
        look(tg, city);
    };
    withCity([&](TestGame& tg, MapZhuCheng& city) {
        add(overflows(tg.game->tree, "the city view"));
        EXPECT_TRUE(testing::Finger(tg.game->tree).tap(city, "btnGuaJi"));
        tg.run(0.5);
        add(overflows(tg.game->tree, "the idle map"));
    });
    for (const CityButtonRow& row : cityButtonTable()) {
        if (!row.feature) continue;
        withCity([&](TestGame& tg, MapZhuCheng& city) {
            FeaturePopup* p = city.openFeature(row.name);
            ASSERT_NE(p, nullptr) << row.name;
            tg.run(0.4);
            add(overflows(tg.game->tree, row.name));
        });
    }
    for (const std::string& o : all) ADD_FAILURE() << o;
}

TEST_F(TextFitTest, ABattlesFloatingTextsAreDrawnWhole) {
    // A new player's idle battles: every floating text (the hero's magic by its name, a
    // hit's skills and number) shows all of it, never cut short with "…".
    TestGame tg;
    MapZhuCheng& city = testing::enterFirstZoneCity(*tg.game);
    ASSERT_TRUE(testing::Finger(tg.game->tree).tap(city, "btnGuaJi"));
    std::vector<Renderer::TextExtent> log;
    std::vector<std::string> cut, magic;
    renderer->setTextLog(&log);
    for (int i = 0; i < 500; ++i) {
        tg.run(0.1);
        log.clear();
        draw(tg.game->tree, tg.game->loop.now());
        for (const Renderer::TextExtent& e : log) {
            if (!e.node || e.node->name != "LabelCopy") continue;
            const auto* label = dynamic_cast<const Label*>(e.node);
            if (!label) continue;
            if (label->text.starts_with("魔法:")) magic.push_back(label->text);
            if (e.text != label->text) cut.push_back(label->text + " as " + e.text);
        }
    }
    renderer->setTextLog(nullptr);
    EXPECT_FALSE(magic.empty()) << "no magic was cast to look at";
    std::sort(cut.begin(), cut.end());
    cut.erase(std::unique(cut.begin(), cut.end()), cut.end());
    for (const std::string& c : cut) ADD_FAILURE() << "a floating text was cut: " << c;
}

}  // namespace
}  // namespace xiyou
