/*
 * Lists the stored replays of one kind of fight and lets the player watch, share or import them.
 * The rows are built once, one for each slot the store keeps, and `opened` fills them from the
 * store and hides the spare ones. The buttons hold a row index and read the store again when
 * pressed. A listed replay and an imported one both go through `watch`, which checks the rules
 * version before it opens the view. Results and errors appear in the tip line under the list.
 */
#include "activities/HuiFangPopup.h"

#include <fmt/format.h>

#include <algorithm>

#include "activities/HuiFangView.h"
#include "battle/ReplayRun.h"
#include "flow/Clipboard.h"
#include "flow/SaveTransfer.h"
#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "save/AtomicFile.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr double kWidth = 330;
constexpr double kHeight = 540;
constexpr double kRowH = 62;
constexpr double kListTop = theme::kBodyTop;
// The 104 below the list holds the tip line, which starts 96 above the bottom edge, and the import
// button, 56 above it.
constexpr double kListH = kHeight - kListTop - 104;

const char* kindTitle(ReplayKind kind) {
    switch (kind) {
        case ReplayKind::StageBoss:
            return "回放·关卡首领";
        case ReplayKind::Tower:
            return "回放·武神塔";
        case ReplayKind::WorldBoss:
            return "回放·世界BOSS";
    }
    // Reached only by a value outside the cases above; the title then names no kind.
    return "回放";
}
}  // namespace

std::string HuiFangPopup::featureName(ReplayKind kind) {
    switch (kind) {
        case ReplayKind::StageBoss:
            return "HuiFangShouLing";
        case ReplayKind::Tower:
            return "HuiFangWuShenTa";
        case ReplayKind::WorldBoss:
            return "HuiFangShiJieBOSS";
    }
    return {};
}

HuiFangPopup::HuiFangPopup(FeatureContext& game, CityHost& host, ReplayKind kind)
    : FeaturePopup(featureName(kind), kindTitle(kind), Vec2{kWidth, kHeight}),
      game_(game),
      host_(host),
      kind_(kind) {
    auto& box = add<ScrollBox>("sbHuiFang", Vec2{kWidth - 24, kListH});
    box.position = {12, kListTop};
    // The content is sized for a full store here; `opened` later limits the scroll height to the
    // rows in use.
    box.content().size = {kWidth - 24, kRowH * ReplayStore::kKeep};
    for (std::size_t i = 0; i < ReplayStore::kKeep; ++i) {
        const std::string n = std::to_string(i);
        Panel& row = ui::panel(box.content(), "pnlHuiFang" + n, {0, kRowH * static_cast<double>(i)},
                               {kWidth - 24, kRowH - 6}, PanelStyle::Paper);
        texts_[i] = &ui::label(row, "lblHuiFang" + n, "", {8, 4}, {kWidth - 168, kRowH - 14}, 13);
        ui::applyStyle(*texts_[i], theme::kPaperSmall);
        texts_[i]->wrap = true;
        auto& kan = ui::button(row, "btnHuiFangKan" + n, "观看", {kWidth - 156, 12}, {62, 32},
                               ButtonStyle::Primary);
        kan.signalPressed.connect(guard(), [this, i] {
            // The list is fetched at the press and the index checked against it, because the row
            // was built before its replay was known and the list may be shorter than the rows.
            const auto& list = game_.replays.list(game_.gameGlobal.quHao, kind_);
            if (i < list.size()) watch(list[i]);
        });
        auto& fx = ui::button(row, "btnHuiFangFenXiang" + n, "分享", {kWidth - 90, 12}, {62, 32},
                              ButtonStyle::Secondary);
        fx.signalPressed.connect(guard(), [this, i] { share(i); });
        rows_[i] = &row;
    }
    empty_ = &ui::text(*this, "lblHuiFangKong", "还没有回放记录：挑战之后，最近十场会留在这里。",
                       {24, kListTop + 20}, {kWidth - 48, 40}, theme::kPaperSmall);
    empty_->wrap = true;
    tip_ = &ui::text(*this, "lblHuiFangTip", "", {16, kHeight - 96}, {kWidth - 32, 36},
                     theme::kPaperSmall);
    tip_->wrap = true;
    auto& in = ui::button(*this, "btnHuiFangDaoRu", "导入回放", {kWidth / 2 - 60, kHeight - 56},
                          {120, 40}, ButtonStyle::Gold);
    in.signalPressed.connect(guard(), [this] {
        // A missing clipboard and one that yields no text end in the same tip.
        const auto text = game_.clipboard ? game_.clipboard->text() : std::nullopt;
        if (!text) {
            tip_->text = "无法读取剪贴板";
            return;
        }
        importText(*text);
    });
}

// Everything shown is rebuilt from the store here, so fights recorded since the last opening
// appear and an old tip is cleared.
void HuiFangPopup::opened() {
    const auto& list = game_.replays.list(game_.gameGlobal.quHao, kind_);
    empty_->visible = list.empty();
    if (auto* box = findAs<ScrollBox>("sbHuiFang")) {
        // Three replays give a height of 3 * 62 = 186; an empty list still counts as one row, so
        // the height never drops to 0.
        box->contentHeight = kRowH * static_cast<double>(std::max<std::size_t>(list.size(), 1));
        box->scrollTo(0);
    }
    tip_->text.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->visible = i < list.size();
        if (i >= list.size()) continue;
        const Replay& r = list[i];
        std::string line =
            fmt::format("{}  {}\n{} · {}回合", r.when, r.opponent(), r.outcomeText(), r.rounds);
        // A replay of other rules stays listed and can still be shared; only watching it is
        // refused.
        if (!ReplayRun::olderRules(r).empty()) line += " · 旧版规则";
        texts_[i]->text = line;
    }
}

// The rules check comes before `openFeature`, so a refused replay never brings up an empty view.
void HuiFangPopup::watch(const Replay& replay) {
    const std::string older = ReplayRun::olderRules(replay);
    if (!older.empty()) {
        tip_->text = older;
        msg(older);
        return;
    }
    // The cast gives null both when no popup came back and when it is of another type; either way
    // nothing is played.
    auto* view = dynamic_cast<HuiFangView*>(host_.openFeature(FeatureId::HuiFangView));
    if (!view) return;
    // The view opened empty; it shows this replay, or closes again saying why.
    if (!view->watch(replay)) tip_->text = "无法播放这场回放";
}

// The file and the clipboard are tried independently: one may fail while the other succeeds, and
// the tip names what worked. Only when both fail is the share reported as failed.
void HuiFangPopup::share(std::size_t row) {
    const auto& list = game_.replays.list(game_.gameGlobal.quHao, kind_);
    if (row >= list.size()) return;
    const std::string text = ReplayText::encode(list[row]);
    const LocalDateTime t = game_.clock.local();
    // Zero padding keeps the fields at a fixed width, so names sort by time: 9:05:02 becomes
    // "090502".
    const std::string name = fmt::format("xiyou-replay-{:04}{:02}{:02}-{:02}{:02}{:02}.txt", t.year,
                                         t.month, t.day, t.hour, t.minute, t.second);
    // The file: a download on the page, a file of the data directory on the desktop.
    const bool download = game_.saveTransfer != nullptr;
    const bool written = download ? game_.saveTransfer->offerFile(name, text)
                                  : AtomicFile::replace(game_.dataDir / name, text);
    const bool copied = game_.clipboard && game_.clipboard->setText(text);
    const std::string file = (download ? "下载为 " : "保存为 ") + name;
    if (copied && written) {
        tip_->text = "回放已复制到剪贴板，并" + file;
    } else if (copied) {
        tip_->text = "回放已复制到剪贴板（文件未能写入）";
    } else if (written) {
        tip_->text = "回放已" + file;
    } else {
        tip_->text = "分享失败：无法写入文件";
    }
}

// `decode` either yields a replay or leaves its reason in `error`. A decoded replay is played
// straight away and is not added to the list here.
void HuiFangPopup::importText(const std::string& text) {
    std::string error;
    const auto replay = ReplayText::decode(text, error);
    if (!replay) {
        tip_->text = error;
        return;
    }
    watch(*replay);
}

}  // namespace xiyou
