// The floating tip messages every screen sends to the main city, the
// auto-challenge chain they drive, and the camera shake of the battle.
#include <algorithm>

#include "battle/AttakSceneYeWai.h"
#include "city/GuanQiaShouLingPopup.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "overworld/Player01.h"

namespace xiyou {

namespace {
int lineCount(const std::string& text) {
    int n = 1;
    for (char ch : text) {
        if (ch == '\n') ++n;
    }
    return n;
}
}  // namespace

void MapZhuCheng::ShowTipMsg(const std::vector<std::string>& texts, double waitTime) {
    ShowTipMsg(texts.empty() ? std::string() : texts.front(), waitTime);
}

void MapZhuCheng::ShowTipMsg(const std::string& text, double waitTime) {
    if (waitTime != 0) {
        game_.loop.after(waitTime, guard(), [this, text] { floatTip(text); });
        return;
    }
    floatTip(text);
}

int MapZhuCheng::tipCount() const {
    int n = 0;
    for (const auto& c : tipLayer_->children()) {
        if (c.get() != tipTemplate_ && !c->freed()) ++n;
    }
    return n;
}

void MapZhuCheng::floatTip(const std::string& text) {
    const Label& t = *tipTemplate_;
    auto& tip = tipLayer_->add<Label>("lblTipFloat", text, t.fontSize);
    tip.size = {t.size.x, t.size.y * lineCount(text)};
    tip.align = t.align;
    tip.wrap = t.wrap;
    tip.bold = t.bold;
    tip.color = t.color;
    tip.outline = t.outline;
    tip.visible = true;
    // A tip never crosses a panel: it rises in the widest free band.
    const auto [startY, rise] = tipLane(tip.size.y);
    // Tips sent together stack below each other instead of printing over one
    // another; each then rises on its own.
    Vec2 from{t.position.x, startY};
    for (const auto& c : tipLayer_->children()) {
        const Node* other = c.get();
        if (other == tipTemplate_ || other == &tip || other->freed()) continue;
        if (other->position.y + other->size.y > from.y && other->position.y <= from.y + 4) {
            from.y = other->position.y + other->size.y;
        }
    }
    tip.position = from;
    Label* l = &tip;
    game_.loop.tween(kTipRiseTime, tip.guard(), [l, from, rise = rise](double e) {
        l->position = {from.x, from.y - rise * e};
    });
    Ref<Label> ref(&tip);
    game_.loop.after(kTipLife, guard(), [this, ref, text] {
        // The label goes, and its tween with it.
        if (Label* gone = ref.get()) gone->queueFree();
        if (text == "战斗失败") {
            shouLing_->cbZiDongTiaoZhan().checked = false;
        } else if (text == "战斗胜利" && shouLing_->cbZiDongTiaoZhan().checked) {
            game_.loop.after(kAutoChallengeWait, guard(),
                             [this] { shouLing_->btnGQSLIn().press(); });
        }
    });
}

std::pair<double, double> MapZhuCheng::tipLane(double height) const {
    // What the tips must keep clear of: every popup shown over the city and
    // the battle's reward panel.
    std::vector<std::pair<double, double>> taken;
    auto block = [&taken](const Rect& r) {
        if (r.h > 0) taken.emplace_back(r.y - 4, r.y + r.h + 4);
    };
    for (const auto& c : children()) {
        if (c->kind() == NodeKind::Popup && c->visible) block(c->Node::globalRect());
    }
    if (battle_->visibleInTree()) {
        if (const Node* reward = battle_->find("panelJiangLi"); reward && reward->visibleInTree()) {
            block(reward->globalRect());
        }
    }
    const double start = tipTemplate_->position.y;
    auto clear = [&taken, height](double top, double bottom) {
        for (const auto& [a, b] : taken) {
            if (a < bottom + height && b > top) return false;
        }
        return true;
    };
    if (clear(start - kTipRise, start)) return {start, kTipRise};
    // The widest free band between the head panel and the bottom bar.
    constexpr double kTop = 96;
    constexpr double kBottom = 566;
    std::sort(taken.begin(), taken.end());
    double bestTop = kTop;
    double bestBottom = kTop;
    double from = kTop;
    auto consider = [&](double top, double bottom) {
        if (bottom - top > bestBottom - bestTop) {
            bestTop = top;
            bestBottom = bottom;
        }
    };
    for (const auto& [a, b] : taken) {
        consider(from, std::min(a, kBottom));
        from = std::max(from, b);
    }
    consider(from, kBottom);
    const double y = std::max(bestTop, bestBottom - height);
    return {y, std::clamp(bestBottom - bestTop - height, 0.0, kTipRise)};
}

void MapZhuCheng::CameraShakeScreenShort() {
    // A shake asked for while one runs starts the count again from the same
    // remembered position, so the hero never drifts from where he stood.
    if (!shaking_) shakeHome_ = hero_->position;
    shaking_ = true;
    shakeStep(kShakeLength, shakeHome_);
}

void MapZhuCheng::shakeStep(int left, Vec2 remembered) {
    shakeLeft_ = left;
    if (left < 0) {
        hero_->position = remembered;
        shaking_ = false;
        return;
    }
    const Camera& c = *camera_;
    Vec2 p = remembered;
    p.x = std::max(p.x, c.limitLeft + GgInfo::halfScreenWidth);
    p.y = std::max(p.y, c.limitTop + GgInfo::halfScreenHeight);
    p.x += game_.rng.range(-kShakeRange, kShakeRange);
    p.y += game_.rng.range(-kShakeRange, kShakeRange);
    hero_->position = p;
    const int generation = ++shakeGeneration_;
    game_.loop.after(kShakeStep, guard(), [this, left, remembered, generation] {
        if (generation != shakeGeneration_) return;  // a newer shake took over
        shakeStep(left - 1, remembered);
    });
}

}  // namespace xiyou
