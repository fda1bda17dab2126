/*
 * Connects the partner catalogue to a shared roster: taps choose a partner, and the slot buttons
 * deploy or rest one. The screen keeps the chosen row and composes the skill text, while the
 * roster draws everything and calls the rules. Each opening reads the slots again and repeats the
 * last choice.
 */
#include "companions/HuoBanUI2.h"

#include <fmt/format.h>

#include "hub/FeatureContext.h"
#include "rules/GgInfo.h"
#include "rules/tables/Companions.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
using Roster = CompanionRoster;

// Two wide slots under the details.
const Roster::SlotLayout kSlots{.first = {14, 322},
                                .step = 166,
                                .size = {158, 122},
                                .spriteCenter = {79, 46},
                                .spriteSize = 50,
                                .nameTop = 72,
                                .deploy = {10, 90, 66, 28},
                                .rest = {82, 90, 66, 28}};
}  // namespace

// The roster holds a reference to rules_, so rules_ must stay declared before roster_ in the
// class; members are initialised in declaration order.
HuoBanUI2::HuoBanUI2(FeatureContext& game, CityHost& host)
    : FeaturePopup("HuoBanUI2", "伙伴", Vec2{352, 456}),
      rules_(game.ggInfo, game.daojvlan, game.rng, game.saves),
      roster_(*this, host, game.ggInfo, rules_, Roster::Kind::Partner) {
    roster_.buildGrid(*this, {14, 54}, [this](int i) { selectPartner(i); });
    // A magic skill's line may take two lines.
    roster_.buildDetails(*this, {.paper = {14, 204, 324, 112},
                                 .hint = "点击上方伙伴查看详情",
                                 .skill = {10, 70, 306, 38},
                                 .skillWraps = true});
    roster_.buildSlots(
        *this, kSlots, [this](int s) { _on_btnChuZhan_pressed(s); },
        [this](int s) { _on_btnXiuXi_pressed(s); });
}

void HuoBanUI2::opened() {
    roster_.showSlots(true);
    // The choice survives closing. Selecting it again refreshes its unlock state, while -1 leaves
    // the opening hint in place.
    if (selectIndex >= 0) selectPartner(selectIndex);
}

std::string HuoBanUI2::skillLine(int row) {
    if (row < 0 || row >= kPartners) return "技能：";
    const std::string_view jn = hbdata[static_cast<std::size_t>(row)].jn;
    // The skill name decides the format: a match in the magic table gives name, targets and
    // factor, and a null result falls through to the plain name.
    if (const MagicRow* m = GgInfo::GetMagicInfoByName(jn)) {
        return fmt::format("{} 攻击人数{} 伤害系数{}", m->name, m->sl, m->shxs);
    }
    return "技能：" + std::string(jn);
}

void HuoBanUI2::selectPartner(int row) {
    // A bad row changes neither the stored choice nor the details, so the two stay in step.
    if (row < 0 || row >= kPartners) return;
    selectIndex = row;
    roster_.showDetails(row, skillLine(row));
}

void HuoBanUI2::_on_btnChuZhan_pressed(int slot) {
    // The hero himself: nothing happens and nothing is said.
    if (selectIndex == 0) return;
    roster_.deploy(slot, selectIndex);
}

void HuoBanUI2::_on_btnXiuXi_pressed(int slot) { roster_.rest(slot); }

}  // namespace xiyou
