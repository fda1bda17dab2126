/*
 * Lays out a fixed text popup: a centred title, a scroll box holding one long wrapped label, and a
 * close button whose press hides the popup.
 */
#include "city/YinSiPopup.h"

#include "flow/UiBuilder.h"

namespace xiyou {

namespace {
constexpr const char* kPolicyText =
    "《西游挂机传》隐私政策\n\n"
    "一、本地存档\n"
    "游戏进度（角色、背包、装备和任务）只保存在本机的数据目录中，并经过加密，"
    "不会在您不知情时上传。\n\n"
    "二、账号与云存档\n"
    "只有当您注册或登录账号、上传云存档或参与钓鱼排行榜时，游戏才会把账号名、密码、"
    "存档和成绩发送到游戏服务器。服务器只保存密码的不可逆摘要。\n\n"
    "三、信息的使用\n"
    "这些信息只用于登录、云存档和排行榜，不会出售或提供给第三方，也不会用于广告。\n\n"
    "四、删除\n"
    "删除本机数据目录即可删除本地存档；如需删除云端账号，请通过「关于」中的方式联系我们。\n\n"
    "五、未成年人\n"
    "请合理安排游戏时间，注意休息。";
}  // namespace

YinSiPopup::YinSiPopup() : Popup("YinSiPopup", Vec2{320, 470}) {
    zIndex = 60;
    auto& title = ui::label(*this, "lblYSCLTitle", "隐私政策", {0, 12}, {320, 30}, 20);
    title.align = Align::Center;
    title.color = {255, 214, 102, 255};
    auto& scroll = add<ScrollBox>("scrollYSCL", Vec2{288, 360});
    scroll.position = {16, 50};
    auto& text = scroll.content().add<Label>("lblYSCLText", kPolicyText, 14);
    text.wrap = true;
    text.vcenter = false;
    text.size = {280, 600};
    text.color = {60, 40, 20, 255};
    text.outline = false;
    // The scroll range is set by hand to the label's height: 600 units of text in a 360-unit box
    // leave 240 to scroll. A longer text needs both 600s raised together, or its end cannot be
    // reached.
    scroll.contentHeight = 600;
    auto& close = ui::button(*this, "btnYSCLClose", "我知道了", {100, 420}, {120, 38});
    close.signalPressed.connect(guard(), [this] { hidePopup(); });
}

}  // namespace xiyou
