/*
 * Replaces the screen behind a cover in the tree's top layer. A run has two timed legs of
 * kCoverTime: the cover plays forwards, the new screen is made and set, then the cover plays
 * backwards and is hidden with its tips. Both timers are tied to life_, and runs_ counts the runs
 * between start and end for changing().
 */
#include "flow/SceneChanger.h"

#include <array>

#include "flow/Game.h"

namespace xiyou {

namespace {
// Loading tips shown under the cover, in turn.
constexpr std::array<const char*, 6> kTips = {
    "师父，前方云雾缭绕，徒儿这就探路……", "离线期间经验照常累积，记得常回来看看",
    "打败关卡首领，才能前往下一关",       "分解多余的装备可以获得装备碎片",
    "法宝碎片可在离线和战斗中获得",       "宠物的资质越高，成长越快",
};
}  // namespace

SceneChanger::SceneChanger(Game& game) : game_(game) {
    layer_ = &game.tree.topLayer().add<Node>("SceneChanger");
    layer_->pauseMode = PauseMode::Always;
    cover_ = &layer_->add<AnimatedSprite>("SceneChange", "cover-cloud",
                                          Vec2{SceneTree::kWidth, SceneTree::kHeight});
    cover_->position = {SceneTree::kWidth / 2, SceneTree::kHeight / 2};
    cover_->animations["SceneChange"] = Animation{kCoverTime, false};
    cover_->visible = false;
    tip1_ = &layer_->add<Label>("lblTipMsg", "", 18);
    tip1_->position = {0, 300};
    tip1_->size = {SceneTree::kWidth, 30};
    tip1_->align = Align::Center;
    tip1_->visible = false;
    tip2_ = &layer_->add<Label>("lblTipMsg2", "", 14);
    tip2_->position = {20, 336};
    tip2_->size = {SceneTree::kWidth - 40, 24};
    tip2_->align = Align::Center;
    tip2_->color = {255, 236, 180, 255};
    tip2_->visible = false;
}

void SceneChanger::ChangeScene(ScreenId target) {
    ++runs_;
    cover_->visible = true;
    tip1_->text = "腾云驾雾中……";
    // The index grows by one a call and the remainder wraps it: the seventh call has index 6, and
    // 6 % 6 shows the first tip again.
    tip2_->text = kTips[static_cast<std::size_t>(tipIndex_++) % kTips.size()];
    tip1_->visible = true;
    tip2_->visible = true;
    cover_->play("SceneChange");
    Loop& loop = game_.loop;
    loop.after(kCoverTime, life_.guard(), [this, target] {
        // The screen is set and current_ updated before the signal goes out, so a listener finds
        // the new screen in place and currentId() agreeing with it.
        game_.tree.setScreen(game_.gameGlobal.makeScreen(target));
        current_ = target;
        signalScreenChanged.emit(target);
        cover_->playBackwards("SceneChange");
        game_.loop.after(kCoverTime, life_.guard(), [this] {
            tip1_->visible = false;
            tip2_->visible = false;
            cover_->visible = false;
            --runs_;
        });
    });
}

}  // namespace xiyou
