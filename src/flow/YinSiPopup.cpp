/*
 * Shows one fixed privacy text in a scrolling area of a popup, with a button below it that closes
 * the popup; policyText() hands out the same constant.
 */
#include "flow/YinSiPopup.h"

#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr const char* kPrivacyText =
    "《西游挂机传》隐私政策\n\n"
    "一、我们收集的信息\n"
    "本游戏为单机游戏，游戏进度保存在您设备的本地存档中，并经过加密保护。"
    "只有当您主动注册或登录游戏账号时，我们才会把您设置的账号名、密码以及您选择上传的云存档"
    "发送到游戏服务器；钓鱼排行榜只记录账号名、成绩与头像编号。\n\n"
    "二、信息的使用\n"
    "账号信息仅用于登录验证、云存档的上传与下载以及排行榜展示，"
    "不会用于广告推送，也不会出售或提供给任何第三方。服务器上的密码只以不可逆的摘要形式保存。\n\n"
    "三、信息的保存与删除\n"
    "云存档会保留最近的若干个版本，以便在误覆盖时帮您找回进度。"
    "如需删除账号及其全部云端数据，请通过游戏内“关于”页面中的方式联系我们。\n\n"
    "四、未成年人保护\n"
    "请合理安排游戏时间，适度游戏益脑，沉迷游戏伤身。\n\n"
    "五、政策更新\n"
    "本政策如有变更，将在游戏更新时于此页面公布。继续使用即表示您同意更新后的政策。";
}  // namespace

const char* YinSiPopup::policyText() { return kPrivacyText; }

YinSiPopup::YinSiPopup()
    : FeaturePopup("YinSiPopup", "隐私政策", Vec2{320, 480}, {.closeName = "btnYSCLX"}) {
    // The area runs from 58 to 418, which leaves 10 free above the button at 428.
    ui::scrollText(*this, "scrollYSCL", "lblYSCLText", kPrivacyText, {18, 58}, {284, 360},
                   theme::kPaperSmall);
    auto& close = ui::button(*this, "btnYSCLClose", "我知道了", {100, 428}, {120, 38});
    // `this->` is required: inside the lambda a bare `close` names the button declared above and
    // not the popup's method.
    close.signalPressed.connect(guard(), [this] { this->close(); });
}

}  // namespace xiyou
