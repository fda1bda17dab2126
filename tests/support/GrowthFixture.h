#pragma once
// A city entered with a fresh player, for the hero's growth screens: opens a
// feature through the city and records the tips it shows.
#include <set>
#include <string>
#include <vector>

#include "scene/FeaturePopup.h"
#include "support/CityFixture.h"

namespace xiyou::testing {

class GrowthCityTest : public CityTest {
protected:
    GrowthCityTest() { enter(); }

    // Opens the feature behind that city button (as a press would) and
    // starts listening to its tips.
    template <class T>
    T& open(const std::string& button) {
        FeaturePopup* p = city->openFeature(button);
        game.loop.handlerReturned();
        EXPECT_NE(p, nullptr) << button;
        listen(*p);
        return dynamic_cast<T&>(*p);
    }
    void listen(FeaturePopup& p) {
        if (!heard.insert(&p).second) return;
        p.signalMsg.connect(life.guard(),
                            [this](const std::string& t, double) { tips.push_back(t); });
    }
    std::string lastTip() const { return tips.empty() ? std::string() : tips.back(); }
    // A finger's tap on the named control of the screen.
    void press(Node& screen, const std::string& name) { EXPECT_TRUE(finger.tap(screen, name)); }
    std::string text(Node& screen, const std::string& name) { return screen.get<Label>(name).text; }

    std::vector<std::string> tips;
    std::set<FeaturePopup*> heard;
};

}  // namespace xiyou::testing
