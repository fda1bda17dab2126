/*
 * Pauses the game from the main city and moves saves in and out. The constructor builds the pause
 * button, the menu and its child popups and wires their signals; showMenu() pauses the loop, and
 * the menu's closed signal resumes it. Export runs from the save files through SaveBundleCodec to
 * the clipboard and a file or download, with the outcome shown in msg_. Import takes two steps:
 * importText() checks a text and holds it in pending_, then the confirm button reads that text
 * again, applies it and re-enters the city.
 */
#include "flow/CityOverlay.h"

#include <fmt/format.h>

#include "flow/Game.h"
#include "flow/SheZhiPopup.h"
#include "rules/Numbers.h"
#include "save/AtomicFile.h"
#include "save/SaveBundle.h"
#include "scene/FeaturePopup.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr const char* kAboutText =
    "西游挂机传 1.0.0\n\n"
    "取经路漫漫，挂机也修行。带上伙伴与宠物，一路打怪、闯塔、抓鬼、寻宝，"
    "离线时经验照样增长。\n\n"
    "本游戏所有进度保存在本机，可登录账号进行云存档。\n"
    "祝各位施主游戏愉快！";
}  // namespace

CityOverlay::CityOverlay(Game& game) : Node("CityOverlay"), game_(game) {
    // The menu has to answer presses while showMenu() holds the loop paused, so this node must not
    // stop with the rest of the game.
    pauseMode = PauseMode::Always;
    auto& btn = ui::button(*this, "TextureButton", "", {318, 8}, {36, 36}, ButtonStyle::Icon);
    btn.icon = "icon-pause";
    btn.signalPressed.connect(guard(), [this] { _on_TextureButton_pressed(); });
    // A tall popup reaches into the top strip: the pause button steps aside
    // so the popup's own close button is never under it (Back still pauses
    // once the popups are closed).
    Button* pause = &btn;
    game.tree.signalPopupsChanged.connect(guard(), [this, pause] {
        pause->visible = !game_.tree.popupCovers(pause->globalRect(), this);
    });

    menu_ =
        &add<FeaturePopup>("PauseMenu", "游戏暂停", Vec2{260, 430},
                           FeaturePopupOptions{.cornerClose = false, .band = theme::kBandPause});
    struct Entry {
        const char* name;
        const char* text;
        ButtonStyle style;
        void (CityOverlay::*fn)();
    };
    const Entry entries[] = {
        {"btnResume", "继续游戏", ButtonStyle::Primary, &CityOverlay::_on_btnResume_pressed},
        {"btnSheZhi", "设置", ButtonStyle::Secondary, &CityOverlay::_on_btnSheZhi_pressed},
        {"btnAbout", "关于游戏", ButtonStyle::Secondary, &CityOverlay::_on_btnAbout_pressed},
        {"btnDaoChu", "导出存档", ButtonStyle::Secondary, &CityOverlay::_on_btnDaoChu_pressed},
        {"btnDaoRu", "导入存档", ButtonStyle::Secondary, &CityOverlay::_on_btnDaoRu_pressed},
        {"btnQuit", "重新进入主城", ButtonStyle::Danger, &CityOverlay::_on_btnQuit_pressed},
    };
    // Six rows 50 apart start at 62, 112, 162, 212, 262 and 312, which leaves y at 362 after the
    // loop. The message label then spans 358 to 418, inside the 430-high popup; a seventh row
    // would push its end to 468, past the edge.
    double y = 62;
    for (const Entry& e : entries) {
        auto& b = ui::button(*menu_, e.name, e.text, {40, y}, {180, 42}, e.style);
        // Copied out of the entry because `entries` is gone once the constructor returns, while
        // the handler lives on.
        auto fn = e.fn;
        b.signalPressed.connect(guard(), [this, fn] { (this->*fn)(); });
        y += 50;
    }
    msg_ = &ui::paragraph(*menu_, "lblPauseMsg", "", {16, y - 4}, {228, 60}, theme::kPaperSmall);
    msg_->align = Align::Center;

    confirm_ = &add<FeaturePopup>(
        "popDaoRu", "导入存档", Vec2{300, 300},
        FeaturePopupOptions{.closeName = "btnDaoRuClose", .band = theme::kBandPauseChild});
    confirmText_ = &ui::paragraph(*confirm_, "lblDaoRuShuoMing", "", {20, 58}, {260, 170});
    auto& ok =
        ui::button(*confirm_, "btnDaoRuOK", "确认导入", {24, 242}, {120, 40}, ButtonStyle::Danger);
    ok.signalPressed.connect(guard(), [this] { _on_btnDaoRuOK_pressed(); });
    auto& cancel = ui::button(*confirm_, "btnDaoRuCancel", "取消", {156, 242}, {120, 40},
                              ButtonStyle::Secondary);
    cancel.signalPressed.connect(guard(), [this] { confirm_->close(); });
    // The held text lasts no longer than the question: cancelling, closing or finishing the import
    // drops it, so an old bundle cannot be confirmed later.
    confirm_->signalClosed.connect(guard(), [this] { pending_.clear(); });

    // However the menu goes (a button, the Back key), the game goes on.
    menu_->signalClosed.connect(guard(), [this] {
        // about_ and sheZhi_ are assigned further down and read through `this` when the menu
        // closes, so the menu must not close before the constructor ends. Closing confirm_ also
        // runs its own handler, which empties pending_.
        about_->close();
        sheZhi_->close();
        confirm_->close();
        msg_->text.clear();
        menu_->scale = {1, 1};
        game_.loop.setPaused(false);
    });

    about_ = &add<FeaturePopup>(
        "popAbout", "关于游戏", Vec2{300, 320},
        FeaturePopupOptions{.closeName = "btnAboutClose", .band = theme::kBandPauseChild});
    sheZhi_ = &add<SheZhiPopup>(game);

    ui::scrollText(*about_, "scrollAbout", "lblAboutText", kAboutText, {18, 58}, {264, 246});

    // Back with no popup open opens the pause menu (popups close first).
    game.tree.addCancelHandler(guard(), [this] {
        // Back is taken over only while the overlay is visible and the menu is closed; otherwise
        // the handler answers false and changes nothing.
        if (!visibleInTree() || menu_->visible) return false;
        showMenu();
        return true;
    });
}

void CityOverlay::_on_TextureButton_pressed() { showMenu(); }

void CityOverlay::_on_btnSheZhi_pressed() { sheZhi_->open(); }

// Grows the menu from 85% to full size over kShowTime. Pausing also changes how saves go out:
// while the loop is paused, Game::commitSaves() flushes them instead of committing the turn.
void CityOverlay::showMenu() {
    menu_->open();
    game_.loop.setPaused(true);
    // The "show" transition runs on while the game is paused.
    const Vec2 at = menu_->position;
    menu_->scale = {0.85, 0.85};
    Popup* m = menu_;
    game_.loop.tween(
        kShowTime, m->guard(),
        [m, at](double t) {
            // The position shifts by half the missing size to keep the menu's centre still. For
            // the 260 by 430 menu at t = 0, s is 0.85 and the shift is 19.5 across and 32.25 down;
            // at t = 1 the shift is 0 and the menu rests at `at`.
            const double s = 0.85 + 0.15 * t;
            m->scale = {s, s};
            m->position = {at.x + m->size.x * (1 - s) / 2, at.y + m->size.y * (1 - s) / 2};
        },
        {}, Mode::Always);
}

void CityOverlay::hideMenu() {
    menu_->close();
    // Closed already: the game runs whatever the menu's state was.
    game_.loop.setPaused(false);
}

void CityOverlay::_on_btnQuit_pressed() {
    hideMenu();
    // Cleared before the switch is asked for, so that the new entry to the city finds it at 0.
    game_.ggInfo.thisLogoutTime = 0;
    game_.gameGlobal.MainGameScene();
}

void CityOverlay::_on_btnAbout_pressed() { about_->open(); }

// ---------------------------------------------------------------- export and import

void CityOverlay::_on_btnDaoChu_pressed() {
    GgInfo& gg = game_.ggInfo;
    const PlayerRecord& r = gg.playerData;
    // The summary travels with the saves; importText() shows its level, stage, combat power and
    // `when` text to the player before anything is replaced.
    BundleSummary s;
    s.zone = game_.gameGlobal.quHao;
    s.exportedAt = game_.clock.unixSeconds();
    s.level = r.dj;
    s.stage = fmt::format("{}-{}", toInt64(r.gq1), toInt64(r.gq2));
    s.combatPower = gg.GetZhanLiZhi();
    const LocalDateTime t = game_.clock.local();
    s.when = fmt::format("{}年{}月{}日 {:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute);
    const auto text = SaveBundleCodec::exportZone(game_.saves, s);
    if (!text) {
        msg_->text = "导出失败：无法加密存档";
        return;
    }
    // quHao "1" is given as zone number 2 and anything else as 1. The time part is padded to six
    // digits, so 9:05:07 becomes "090507".
    const std::string name =
        SaveBundleCodec::fileName(s.zone == "1" ? 2 : 1, gg.GetTime(),
                                  fmt::format("{:02}{:02}{:02}", t.hour, t.minute, t.second));
    // A null clipboard counts as not copied. The file or download is tried either way, so one
    // working route is enough for the export to succeed.
    const bool copied = game_.clipboard && game_.clipboard->setText(*text);
    if (game_.saveTransfer) {
        // The page: the file is a download the player keeps.
        const bool offered = game_.saveTransfer->offerFile(name, *text);
        if (copied && offered) {
            msg_->text = "存档已复制到剪贴板，并下载为 " + name;
        } else if (offered) {
            msg_->text = "存档已下载为 " + name + "（剪贴板不可用）";
        } else if (copied) {
            msg_->text = "存档已复制到剪贴板（文件未能下载）";
        } else {
            msg_->text = "导出失败：剪贴板和下载都不可用";
        }
        return;
    }
    const std::filesystem::path file = game_.dataDir / name;
    const bool written = AtomicFile::replace(file, *text);
    if (copied && written) {
        msg_->text = "存档已复制到剪贴板，并保存为 " + name;
    } else if (written) {
        msg_->text = "存档已保存为 " + file.string();
    } else if (copied) {
        msg_->text = "存档已复制到剪贴板（文件未能写入）";
    } else {
        msg_->text = "导出失败：无法写入文件";
    }
}

void CityOverlay::_on_btnDaoRu_pressed() {
    if (game_.saveTransfer) {
        // The page asks for a pasted text or a picked file; importText follows.
        msg_->text.clear();
        game_.saveTransfer->askForImport();
        return;
    }
    // A null clipboard and an unreadable one end in the same message. An empty string still goes
    // on to importText(), where the codec judges it.
    const auto text = game_.clipboard ? game_.clipboard->text() : std::nullopt;
    if (!text) {
        msg_->text = "无法读取剪贴板：请把导出的文件拖进游戏窗口";
        return;
    }
    importText(*text);
}

// Replaces no save by itself: it reads the text, keeps it and asks. A text that fails to read
// returns early and leaves pending_ as it was.
void CityOverlay::importText(const std::string& text) {
    std::string error;
    const auto bundle = SaveBundleCodec::read(game_.saves, text, error);
    if (!bundle) {
        msg_->text = error;
        return;
    }
    // A text can arrive with the menu closed, as a dropped file does. The question hangs on the
    // menu, whose close handler closes it and resumes the game.
    if (!menu_->visible) showMenu();
    pending_ = text;
    const BundleSummary& s = bundle->summary;
    confirmText_->text = fmt::format(
        "存档内容：\n等级 {}级　关卡 {}\n战力 {}\n导出于 {}\n\n"
        "确认后当前区服的存档将被替换，原存档会保留在存档目录中。",
        toInt64(s.level), s.stage, toInt64(s.combatPower), s.when);
    confirm_->open();
}

void CityOverlay::_on_btnDaoRuOK_pressed() {
    std::string error;
    // This read must come before any confirm_->close(), because closing empties pending_.
    const auto bundle = SaveBundleCodec::read(game_.saves, pending_, error);
    if (!bundle) {
        confirm_->close();
        msg_->text = error;
        return;
    }
    std::vector<std::filesystem::path> kept;
    const std::int64_t now = game_.clock.unixSeconds();
    // On failure just the question closes. The menu stays up, so the reason in msg_ can be read
    // until the menu itself closes.
    if (!SaveBundleCodec::apply(game_.saves, *bundle, now, kept, error)) {
        confirm_->close();
        msg_->text = "导入失败：" + error;
        return;
    }
    // The imported hero starts his time here: no offline reward for the
    // time the bundle lay in the clipboard.
    game_.ggInfo.playerData.lastlogintime = static_cast<double>(now);
    game_.saves.baocunshujv_info();
    confirm_->close();
    hideMenu();
    game_.ggInfo.thisLogoutTime = 0;
    game_.gameGlobal.MainGameScene();
}

}  // namespace xiyou
