/*
 * Drives the cloud-save popup and its two children, the account popup and the download
 * confirmation. Button handlers take the account from the two text fields and pass it to the
 * online client, whose signals, connected in the constructor, later rewrite the labels and show or
 * hide the buttons. The text fields are thus the working copy of the account, while the player
 * record holds the stored one; opening copies the record into the fields. Tips from the client
 * arrive separately, through the sink that connectTips sets.
 */
#include "online/YunCunDangPopup.h"

#include "engine/AccountName.h"
#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "online/OnlineClient.h"
#include "scene/UiTable.h"

namespace xiyou {

namespace {
// The info label can only get this text from signalYCDXinXi, and _on_btnQR_pressed compares it as
// a whole, so the signal's wording and this one must agree.
constexpr const char* kNoCopy = "存档信息：无";
// The neutral text of the info label, used at first and again after logging out. The download
// confirmation counts it as no copy.
constexpr const char* kCopyUnknown = "存档信息";
}  // namespace

// Works in three stages whose order matters: the tables are built into the popups, the widgets the
// code needs later are looked up by name, and then the signals are connected, since their handlers
// use those looked-up pointers.
YunCunDangPopup::YunCunDangPopup(FeatureContext& game, CityHost& host)
    : FeaturePopup("YunCunDangPopup", "云存档", Vec2{300, 344}), game_(game), host_(host) {
    using K = ui::Kind;
    using B = ButtonStyle;
    // clang-format off
    const ui::Row layout[] = {
        // kind, name, in, {x, y, w, h}, text, look, flags, text size, on press
        // --- the cloud copy and its buttons ---
        {K::Sprite, "sprYCD",         "", {126, 60, 48, 48}, "icon-cloud"},
        {K::Panel,  "pnlYCD",         "", {20, 114, 260, 110}, "", PanelStyle::Paper},
        {K::Text,   "lblYCDXinXi",    "pnlYCD", {10, 10, 240, 24}, kCopyUnknown, theme::kPaperBody},
        {K::Text,   "lblYCDTemp",     "pnlYCD", {10, 40, 240, 22}, "", theme::kPaperSmall},
        {K::Paragraph, "lblYCDShuoMing", "pnlYCD", {10, 62, 240, 34},
         "上传会覆盖云端存档；下载会替换本机存档，重新进入游戏后生效。", theme::kHintText},
        {K::Button, "btnYCDSC",       "", {24, 236, 120, 40},  "上传存档", B::Primary,   0, 0,
         [this] { _on_btnYCDSC_pressed(); }},
        {K::Button, "btnYCDXZ",       "", {156, 236, 120, 40}, "下载存档", B::Secondary, 0, 0,
         [this] { _on_btnYCDXZ_pressed(); }},
        {K::Button, "btnZCZH",        "", {90, 290, 120, 36},  "账号管理", B::Gold,      0, 0,
         [this] { _on_btnZCZH_pressed(); }},
        // After a download: the saves it replaced can be put back, once.
        {K::Button, "btnYCDHuiFu",    "", {182, 68, 104, 30},  "恢复旧存档", B::Secondary, 0, 0,
         [this] { _on_btnYCDHuiFu_pressed(); }},
    };
    // The account popup.
    const ui::Row account[] = {
        {K::Text,   "lblZCID",        "", {20, 70, 60, 30},   "账号", theme::kPaperBody},
        {K::Field,  "txtZCID",        "", {86, 68, 180, 32},  "字母或数字"},
        {K::Text,   "lblZCMM",        "", {20, 114, 60, 30},  "密码", theme::kPaperBody},
        {K::Field,  "txtZCMM",        "", {86, 112, 128, 32}, "字母或数字"},
        {K::Button, "btnZCMMXianShi", "", {218, 112, 48, 32}, "显示", B::Secondary, 0, 13},
        {K::Paragraph, "lblZCTiShi",  "", {20, 152, 250, 36},
         "请牢记账号和密码，换手机时凭它们下载存档。", theme::kHintText},
        {K::Button, "btnZCSJ",        "", {20, 196, 120, 38},  "随机账号", B::Secondary, 0, 0,
         [this] { _on_btnZCSJ_pressed(); }},
        {K::Button, "btnZCQueDing",   "", {150, 196, 120, 38}, "注册",     B::Primary,   0, 0,
         [this] { _on_btnZCQueDing_pressed(); }},
        {K::Button, "btnZCDengLu",    "", {20, 244, 120, 38},  "登录",     B::Gold,      0, 0,
         [this] { _on_btnZCDengLu_pressed(); }},
        {K::Button, "btnZCZhuXiao",   "", {150, 244, 120, 38}, "注销",     B::Secondary, 0, 0,
         [this] { _on_btnZCZhuXiao_pressed(); }},
        {K::Text,   "lblZCZhuangTai", "", {20, 290, 250, 26}, "", theme::kPaperSmall,
         ui::kCentered},
    };
    // The download confirmation.
    const ui::Row confirm[] = {
        {K::Paragraph, "lblQRTiShi",  "", {18, 58, 234, 100},
         "下载会用云端存档替换本机的全部存档（属性、背包、装备、任务）。替换前的存档会保留"
         "一份。确定下载吗？"},
        {K::Button, "btnQR",          "", {75, 166, 120, 38}, "确定下载", B::Gold, 0, 0,
         [this] { _on_btnQR_pressed(); }},
    };
    // clang-format on
    ui::build(*this, layout, guard());
    zhangHao_ = &add<FeaturePopup>(
        "ZhangHaoPopup", "云存档账号", Vec2{290, 360},
        FeaturePopupOptions{.closeName = "btnZCClose", .band = theme::kBandNotice});
    ui::build(*zhangHao_, account, guard());
    queRen_ = &add<FeaturePopup>("XiaZaiQueRenPopup", "下载存档", Vec2{270, 220},
                                 FeaturePopupOptions{.band = theme::kBandNotice});
    ui::build(*queRen_, confirm, guard());
    // The names must match the tables above. Renaming a row there means changing its lookup here
    // as well.
    lblYCDXinXi_ = &get<Label>("lblYCDXinXi");
    lblYCDTemp_ = &get<Label>("lblYCDTemp");
    btnYCDSC_ = &get<Button>("btnYCDSC");
    btnYCDXZ_ = &get<Button>("btnYCDXZ");
    btnYCDHuiFu_ = &get<Button>("btnYCDHuiFu");
    txtZCID_ = &zhangHao_->get<TextField>("txtZCID");
    txtZCMM_ = &zhangHao_->get<TextField>("txtZCMM");
    btnZCQueDing_ = &zhangHao_->get<Button>("btnZCQueDing");
    lblZCZhuangTai_ = &zhangHao_->get<Label>("lblZCZhuangTai");
    txtZCID_->maxLength = 20;
    txtZCMM_->maxLength = 20;
    // The password shows as dots; the player may look at it (a drawn one must
    // be written down), and it is hidden again whenever the popup closes.
    txtZCMM_->secret = true;
    auto& look = zhangHao_->get<Button>("btnZCMMXianShi");
    look.signalPressed.connect(guard(), [this, &look] {
        txtZCMM_->secret = !txtZCMM_->secret;
        // The button names what the next press will do, so it reads "显示" while the password is
        // hidden.
        look.text = txtZCMM_->secret ? "显示" : "隐藏";
    });
    zhangHao_->signalClosed.connect(guard(), [this, &look] {
        txtZCMM_->secret = true;
        look.text = "显示";
    });
    // Without this the result of an earlier request would still stand in the status line at the
    // next opening.
    zhangHao_->signalClosed.connect(guard(), [this] { lblZCZhuangTai_->text.clear(); });

    // --- what the replies change ---
    OnlineClient& c = client();
    c.signalControlsShown.connect(guard(), [this](bool shown) { showControls(shown); });
    // An answer about the cloud copy also replaces the loading text in the lower line with the
    // account.
    c.signalYCDXinXi.connect(guard(), [this](const std::string& t) {
        lblYCDXinXi_->text = t;
        showAccount();
    });
    // The account shows the moment it is stored, not at the next opening.
    c.signalRegistered.connect(guard(), [this] {
        btnZCQueDing_->visible = false;
        showAccount();
    });
    // Registration leaves the account popup open, while a login closes it; that close also clears
    // the status line and hides the password through the signalClosed handlers above.
    c.signalLoggedIn.connect(guard(), [this] {
        zhangHao_->close();
        showAccount();
    });
    // A request that ended without its answer ends the waiting too.
    c.signalRequestFailed.connect(guard(), [this](const std::string& t) {
        lblYCDTemp_->text = t;
        if (zhangHao_->isOpen()) lblZCZhuangTai_->text = t;
    });
    // A drawn account lands in the same fields the player types into, so the next request uses it.
    c.signalAccountDrawn.connect(guard(), [this](const OnlineAccount& a) {
        txtZCID_->setText(a.uid);
        txtZCMM_->setText(a.upwd);
    });
    c.signalDownloadApplied.connect(guard(), [this] { btnYCDHuiFu_->visible = true; });
}

OnlineClient& YunCunDangPopup::client() { return *game_.online; }

void YunCunDangPopup::showControls(bool shown) {
    btnYCDSC_->visible = shown;
    btnYCDXZ_->visible = shown;
    lblYCDXinXi_->visible = shown;
}

void YunCunDangPopup::showAccount() {
    // Reads the stored record and not the fields, so an account that was merely typed does not
    // appear as the current one.
    const std::string& uid = game_.ggInfo.playerData.uid;
    lblYCDTemp_->text = uid.empty() ? "请先注册或登录账号" : "当前账号：" + uid;
}

void YunCunDangPopup::connectTips() {
    client().setTipSink(guard(), [this](const std::string& t) {
        msg(t);
        if (zhangHao_->isOpen()) lblZCZhuangTai_->text = t;
    });
}

void YunCunDangPopup::opened() {
    connectTips();
    // Hidden at each opening until signalControlsShown brings them back, so nothing can be
    // uploaded or downloaded from here before then.
    showControls(false);
    btnYCDHuiFu_->visible = client().hasBackupBeforeDownload();
    const PlayerRecord& r = game_.ggInfo.playerData;
    if (r.uid.empty()) {
        showAccount();
        // Opened after this popup is shown, so it lies on top of it.
        game_.loop.after(0, guard(), [this] { openZhangHao(); });
        return;
    }
    lblYCDTemp_->text = "加载存档中...";
    // Needed even though the account popup stays closed: the upload and download handlers read the
    // account from these fields.
    txtZCID_->setText(r.uid);
    txtZCMM_->setText(r.upwd);
    // A false return is reported at once. Otherwise the loading text stands until one of the
    // client's signals replaces it.
    if (!client().dl({r.uid, r.upwd})) {
        lblYCDTemp_->text = OnlineClient::kUnreachable;
        msg(OnlineClient::kUnreachable);
    }
}

void YunCunDangPopup::openZhangHao() {
    const PlayerRecord& r = game_.ggInfo.playerData;
    // Without a stored account the fields start with a random proposal and registering is offered;
    // with one they show it and the register button is hidden.
    if (r.uid.empty()) {
        _on_btnZCSJ_pressed();
        btnZCQueDing_->visible = true;
    } else {
        txtZCID_->setText(r.uid);
        txtZCMM_->setText(r.upwd);
        btnZCQueDing_->visible = false;
    }
    zhangHao_->open();
}

bool YunCunDangPopup::fieldsValid() {
    // Empty fields pass: what was typed is sent, and the server answers.
    if (!isAccountText(txtZCID_->text) || !isAccountText(txtZCMM_->text)) {
        // Written to both places by hand, because msg alone does not fill the account popup's
        // status line; only the tip sink does both.
        msg("不能包含除字母数字外的特殊字符！");
        lblZCZhuangTai_->text = "不能包含除字母数字外的特殊字符！";
        return false;
    }
    return true;
}

void YunCunDangPopup::_on_btnZCZH_pressed() { openZhangHao(); }

void YunCunDangPopup::_on_btnZCSJ_pressed() {
    txtZCID_->setText(OnlineClient::randomAccountNumber());
    txtZCMM_->setText(OnlineClient::randomAccountNumber());
}

void YunCunDangPopup::_on_btnZCQueDing_pressed() {
    if (!fieldsValid()) return;
    // Set before the request goes out, so that tips it causes already reach the status line.
    connectTips();
    if (!client().zc({txtZCID_->text, txtZCMM_->text})) {
        msg(OnlineClient::kUnreachable);
        lblZCZhuangTai_->text = OnlineClient::kUnreachable;
        return;
    }
    // The waiting text stands in the status line until the answer replaces it.
    lblZCZhuangTai_->text = "正在注册请稍等返回结果";
}

void YunCunDangPopup::_on_btnZCDengLu_pressed() {
    if (!fieldsValid()) return;
    connectTips();
    // Logging in is the same call that opened() makes for a stored account, here with whatever the
    // fields hold.
    if (!client().dl({txtZCID_->text, txtZCMM_->text})) {
        msg("请求错误...");
        lblZCZhuangTai_->text = "请求错误...";
        return;
    }
    lblZCZhuangTai_->text = "正在登录...";
}

void YunCunDangPopup::_on_btnZCZhuXiao_pressed() {
    txtZCID_->setText("");
    txtZCMM_->setText("");
    game_.ggInfo.forgetAccount();
    // Back to the neutral text, so that _on_btnQR_pressed does not take the former account's
    // information for a copy that can be downloaded.
    lblYCDXinXi_->text = kCopyUnknown;
    zhangHao_->close();
    close();
    msg("注销成功...");
    // No account is stored any more, so registering is offered again.
    btnZCQueDing_->visible = true;
}

void YunCunDangPopup::_on_btnYCDHuiFu_pressed() {
    if (!client().restoreBeforeDownload()) {
        // The restore can be refused for two reasons, and syncing() tells them apart. During a
        // sync the button stays for another try, provided the backup still exists.
        msg(client().syncing() ? "正在同步，请稍候" : "没有可恢复的存档！");
        btnYCDHuiFu_->visible = client().hasBackupBeforeDownload();
        return;
    }
    btnYCDHuiFu_->visible = false;
    // The restore has replaced the local saves, so the city must redraw its figures and the hero's
    // look from them.
    host_.UIShuaXin();
    host_.refreshHeroLook();
    msg("已恢复下载前的存档！");
}

// Sends the account in the fields, as last filled by opening, by a draw or by typing.
void YunCunDangPopup::_on_btnYCDSC_pressed() { client().upload({txtZCID_->text, txtZCMM_->text}); }

void YunCunDangPopup::_on_btnYCDXZ_pressed() { queRen_->open(); }

void YunCunDangPopup::_on_btnQR_pressed() {
    // The label's text is the only record of whether a copy exists: anything but the two constants
    // counts as one. A refusal returns before the close, so the confirmation stays open.
    const std::string& info = lblYCDXinXi_->text;
    if (info == kNoCopy || info == kCopyUnknown) {
        msg("没有存档可下载！");
        return;
    }
    queRen_->close();
    client().download({txtZCID_->text, txtZCMM_->text});
}

}  // namespace xiyou
