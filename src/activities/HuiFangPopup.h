#pragma once
// HuiFangPopup: the 回放 list of one kind of fight (stage boss, tower, world
// boss), opened from that fight's own screen. Each of the last ten fights is a
// row `lblHuiFang<i>` (when, opponent, won or lost, rounds; "旧版规则" when it
// was recorded with other battle rules) with `btnHuiFangKan<i>` to watch it
// and `btnHuiFangFenXiang<i>` to share it as text (the clipboard and a file
// in the data directory). `btnHuiFangDaoRu` reads a shared replay from the
// clipboard and plays it. Watching goes to the replay view ("HuiFangView").
#include <array>
#include <string>

#include "save/Replay.h"
#include "save/ReplayStore.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;

class HuiFangPopup : public FeaturePopup {
public:
    // The name of the list of a kind (the name of its row in the button table).
    static std::string featureName(ReplayKind kind);

    HuiFangPopup(FeatureContext& game, CityHost& host, ReplayKind kind);

    ReplayKind replayKind() const { return kind_; }
    // A shared replay's text: played when it is one, else the reason as a tip.
    void importText(const std::string& text);

protected:
    void opened() override;

private:
    void watch(const Replay& replay);
    void share(std::size_t row);

    FeatureContext& game_;
    CityHost& host_;
    ReplayKind kind_;
    Label* empty_ = nullptr;
    Label* tip_ = nullptr;
    std::array<Panel*, ReplayStore::kKeep> rows_{};
    std::array<Label*, ReplayStore::kKeep> texts_{};
};

}  // namespace xiyou
