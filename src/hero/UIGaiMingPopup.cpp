/*
 * Lets the player edit the hero's name and passes it to `GgInfo::SetPlayerName`, whose result
 * picks the tip. A name that meets the rules is first tested against the loaded glyphs. Success
 * refreshes the city's display but leaves the popup open.
 */
#include "hero/UIGaiMingPopup.h"

#include <string>

#include "flow/Glyphs.h"
#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "scene/UiBuilder.h"

namespace xiyou {

UIGaiMingPopup::UIGaiMingPopup(FeatureContext& game, CityHost& host)
    : FeaturePopup("UIGaiMingPopup", "修改姓名", Vec2{300, 250}), game_(game), host_(host) {
    const Rect body = bodyRect();
    field_ = &add<TextField>("txtName", Vec2{body.w - 20, 40});
    field_->position = {body.x + 10, body.y + 10};
    field_->placeholder = "输入新的名字";
    field_->maxLength = 20;  // long enough to be told it is too long
    auto& hint = ui::text(*this, "lblNameHint", "姓名长度为3-10位，不能含特殊字符",
                          {body.x + 10, body.y + 58}, {body.w - 20, 36}, theme::kCaption);
    hint.wrap = true;
    auto& ok = ui::button(*this, "btnNameQueDing", "确定", {body.x + body.w / 2 - 65, body.y + 104},
                          {130, 42}, ButtonStyle::Gold);
    ok.signalPressed.connect(guard(), [this] { _on_btnNameQueDing_pressed(); });
}

// Replaces any text left over from an earlier, unfinished edit.
void UIGaiMingPopup::opened() { field_->setText(game_.ggInfo.playerData.uname); }

void UIGaiMingPopup::_on_btnNameQueDing_pressed() {
    // A name every screen can show: a character the fonts lack would be drawn
    // as a mark here and on the leaderboard.
    if (game_.glyphs && GgInfo::checkName(field_->text) == GgInfo::NameCheck::Ok) {
        // The result is the character's position counted from 1, with 0 meaning that all can be
        // drawn. The test waits for `checkName` to pass so that a wrong length or a forbidden sign
        // gets its own tip from the switch below; without a glyph set it is skipped.
        if (const std::size_t at = firstUndrawable(*game_.glyphs, field_->text); at > 0) {
            msg("姓名的第" + std::to_string(at) + "个字无法显示，请换一个字!");
            return;
        }
    }
    switch (game_.ggInfo.SetPlayerName(field_->text)) {
        case GgInfo::NameCheck::Length:
            msg("姓名长度为3-10位!");
            return;
        case GgInfo::NameCheck::Special:
            msg("姓名包含限制特殊字符!");
            return;
        case GgInfo::NameCheck::Forbidden:
            msg("姓名包含限制字符!");
            return;
        case GgInfo::NameCheck::Ok:
            msg("修改姓名成功!");
            host_.UIShuaXin();
            return;
    }
}

}  // namespace xiyou
