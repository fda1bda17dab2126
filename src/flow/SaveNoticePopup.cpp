/*
 * Turns the load reports of the zone's save files into a text for the player and shows it in a
 * scrolling popup. noticeText() is static and builds the text from GameSaves alone; show() puts a
 * text into the label and opens the popup.
 */
#include "flow/SaveNoticePopup.h"

#include <fmt/format.h>

#include "save/GameSaves.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {

// Indexed by the SaveFile value, so the order here must follow that enum.
const char* const kFileWords[kSaveFileCount] = {"角色存档", "背包存档", "装备栏存档", "任务存档"};

std::string fileName(const std::filesystem::path& p) { return p.filename().string(); }

}  // namespace

SaveNoticePopup::SaveNoticePopup()
    : FeaturePopup("SaveNoticePopup", "存档提示", Vec2{320, 440},
                   {.cornerClose = false, .band = theme::kBandNotice}) {
    box_ = &ui::scrollText(*this, "scrollSaveNotice", "lblSaveNoticeText", "", {18, 58}, {284, 318},
                           theme::kPaperSmall);
    text_ = &get<Label>("lblSaveNoticeText");
    auto& ok = ui::button(*this, "btnSaveNoticeOK", "知道了，进入游戏", {70, 388}, {180, 38});
    ok.signalPressed.connect(guard(), [this] { close(); });
}

void SaveNoticePopup::show(const std::string& text) {
    text_->text = text;
    // The text changes length from one notice to the next, so the scroll box is fitted again
    // before the popup opens.
    ui::refitScrollText(*box_, *text_);
    open();
}

std::string SaveNoticePopup::noticeText(const GameSaves& saves,
                                        const std::filesystem::path& dataDir) {
    std::string lines;
    bool setAside = false;
    for (int i = 0; i < kSaveFileCount; ++i) {
        const SaveLoadReport& rep = saves.lastLoad(static_cast<SaveFile>(i));
        const std::string what = kFileWords[i];
        // Names the set-aside files of this save: the file, its backup, or both joined by "、".
        std::string aside;
        if (!rep.movedTo.empty()) aside += fileName(rep.movedTo);
        if (!rep.backupMovedTo.empty()) {
            aside += (aside.empty() ? "" : "、") + fileName(rep.backupMovedTo);
        }
        setAside = setAside || !aside.empty();
        // The empty problem must be tested first, because the next branch takes any other
        // FromBackup report.
        if (rep.state == SaveLoadReport::State::FromBackup && rep.problem.empty()) {
            // The file itself was missing (a write cut short): its copy is whole.
            lines += fmt::format("· {}缺失，已载入上一次的备份继续游戏。", what);
        } else if (rep.state == SaveLoadReport::State::FromBackup) {
            lines += fmt::format("· {}无法读取，已载入上一次的备份继续游戏。", what);
        } else if (rep.state == SaveLoadReport::State::Defaults) {
            lines += fmt::format("· {}无法读取，也没有可用的备份，暂用初始数据。", what);
        } else if (!rep.dropped.empty()) {
            lines += fmt::format("· {}中有 {} 项数据无法识别，已恢复为默认值，其余进度都已保留。",
                                 what, rep.dropped.size());
        } else {
            // A save with nothing to report adds no line; if that holds for all of them, the
            // result is empty.
            continue;
        }
        if (!aside.empty()) lines += fmt::format("原文件已原样另存为 {}。", aside);
        lines += "\n";
    }
    if (lines.empty()) return {};
    std::string text = "读取存档时发现问题，您的进度已妥善保管：\n\n" + lines;
    if (setAside) {
        text += fmt::format(
            "\n另存的文件都在存档目录中：\n{}\n\n"
            "如果改过 settings.ini 中的存档口令，请改回原口令后重新进入游戏；"
            "也可以用存档工具 xiyou-save restore 把另存的文件放回原处。",
            dataDir.string());
    }
    return text;
}

}  // namespace xiyou
