#pragma once
// The world-boss popup: today's count of challenges (`lblSJBOSSCiShu`) and the
// 21 difficulty buttons `ButtonSJBOSS0` .. `ButtonSJBOSS20`. A press is a
// challenge, charged when it starts, won or lost.
#include <array>

#include "rules/HuoDong.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;

class ShiJieBOSSPopup : public FeaturePopup {
public:
    ShiJieBOSSPopup(FeatureContext& game, CityHost& host);

    // A challenge at that difficulty value.
    void ShiJieBOSSTiaoZhan(int value);
    Button& button(int n) { return *buttons_[static_cast<std::size_t>(n)]; }

protected:
    void opened() override;

private:
    FeatureContext& game_;
    CityHost& host_;
    Label* count_ = nullptr;
    std::array<Button*, kShiJieBOSSButtons> buttons_{};
};

}  // namespace xiyou
