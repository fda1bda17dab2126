// The floating tip messages every screen sends to the main city, the
// auto-challenge chain they drive, and the camera shake of the battle.
#include <fmt/format.h>

#include <algorithm>

#include "battle/AttakSceneYeWai.h"
#include "city/GuanQiaShouLingPopup.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "overworld/Player01.h"
#include "scene/FeaturePopup.h"
#include "scene/Theme.h"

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
    std::erase_if(tips_, [](const FloatingTip& t) { return !t.label; });
    // What the chain does after a result is read happens once per result,
    // whether its tip is new or counted on one already shown.
    if (text == "战斗失败" || text == "战斗胜利") {
        game_.loop.after(kTipLife, guard(), [this, text] { afterResultTip(text); });
    }
    auto endLater = [this](FloatingTip& t) {
        game_.loop.cancel(t.ends);
        Ref<Label> ref = t.label;
        t.ends = game_.loop.after(kTipLife, guard(), [ref] {
            // The label goes, and its tween with it.
            if (Label* gone = ref.get()) gone->queueFree();
        });
    };
    // The same text again while it shows is counted on the shown tip.
    for (FloatingTip& t : tips_) {
        if (t.text != text) continue;
        ++t.count;
        t.label->text = fmt::format("{} ×{}", text, t.count);
        endLater(t);
        return;
    }

    const Label& tpl = *tipTemplate_;
    auto& tip = tipLayer_->add<Label>("lblTipFloat", text, tpl.fontSize);
    tip.size = {tpl.size.x, tpl.size.y * lineCount(text)};
    tip.align = tpl.align;
    tip.wrap = tpl.wrap;
    tip.bold = tpl.bold;
    tip.color = tpl.color;
    tip.outline = tpl.outline;
    tip.visible = true;
    // A tip never crosses a panel: it rises in the widest free band.
    const auto [startY, rise] = tipLane(tip.size.y);
    // Tips sent together stack below each other instead of printing over one
    // another; each then rises on its own. One that would leave the frame
    // takes the place of the oldest in its way instead.
    Vec2 from{tpl.position.x, startY};
    for (const FloatingTip& t : tips_) {
        const Label* other = t.label.get();
        if (other->position.y + other->size.y > from.y && other->position.y <= from.y + 4) {
            from.y = other->position.y + other->size.y;
        }
    }
    if (from.y + tip.size.y > SceneTree::kHeight - 4) {
        from.y = startY;
        for (FloatingTip& t : tips_) {
            const Label* other = t.label.get();
            if (other->position.y + other->size.y > from.y &&
                other->position.y < from.y + tip.size.y) {
                game_.loop.cancel(t.ends);
                t.label->queueFree();
            }
        }
        std::erase_if(tips_, [](const FloatingTip& t) { return !t.label; });
    }
    tip.position = from;
    Label* l = &tip;
    game_.loop.tween(kTipRiseTime, tip.guard(), [l, from, up = rise](double e) {
        l->position = {from.x, from.y - up * e};
    });
    tips_.push_back({Ref<Label>(&tip), text, 1, 0});
    endLater(tips_.back());
}

void MapZhuCheng::afterResultTip(const std::string& text) {
    if (text == "战斗失败") {
        shouLing_->cbZiDongTiaoZhan().checked = false;
    } else if (text == "战斗胜利" && shouLing_->cbZiDongTiaoZhan().checked) {
        game_.loop.after(kAutoChallengeWait, guard(), [this] {
            chainPending_ = true;
            chainNextChallenge();
        });
    }
}

std::vector<std::pair<double, double>> MapZhuCheng::tipKeepOut(bool bodies) const {
    std::vector<std::pair<double, double>> taken;
    auto block = [&taken](const Rect& r) {
        if (r.h > 0) taken.emplace_back(r.y - 4, r.y + r.h + 4);
    };
    if (const Node* head = mainLayer_->find("HeadPanel"); head && head->visibleInTree()) {
        block(head->globalRect());
    }
    if (SceneTree* t = tree()) {
        for (const FeaturePopup* p : t->openPopups()) {
            block(bodies ? p->Node::globalRect() : p->titleBandRect());
        }
    }
    // The city's own popups (offline reward, stage boss) are plain popups.
    for (const auto& c : children()) {
        if (c->kind() == NodeKind::Popup && c->visible) {
            const Rect r = c->Node::globalRect();
            block(bodies ? r : Rect{r.x, r.y, r.w, theme::kFrameInset + theme::kTitleBandHeight});
        }
    }
    if (battle_->visibleInTree()) {
        if (const Node* reward = battle_->find("panelJiangLi"); reward && reward->visibleInTree()) {
            block(reward->globalRect());
        }
    }
    std::sort(taken.begin(), taken.end());
    return taken;
}

std::pair<double, double> MapZhuCheng::tipLane(double height) const {
    // The frame below the pause button's strip, never past its bottom edge.
    constexpr double kTop = theme::kTopStrip;
    constexpr double kBottom = SceneTree::kHeight - 4;
    const double start = tipTemplate_->position.y;
    // Best: clear of every open popup whole; else clear of their title bands,
    // the head panel and the reward panel, over a popup's body.
    for (const bool bodies : {true, false}) {
        const auto taken = tipKeepOut(bodies);
        auto clear = [&taken](double top, double bottom) {
            for (const auto& [a, b] : taken) {
                if (a < bottom && b > top) return false;
            }
            return true;
        };
        if (clear(start, start + height)) {
            // Its own place, rising as far as the nearest band above lets it.
            double ceiling = kTop;
            for (const auto& [a, b] : taken) {
                if (b <= start) ceiling = std::max(ceiling, b);
            }
            const double rise = std::min(kTipRise, start - ceiling);
            if (rise >= kTipRise / 3) return {start, rise};
        }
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
        if (bestBottom - bestTop >= height || !bodies) {
            const double y = std::clamp(bestBottom - height, kTop, kBottom - height);
            return {y, std::clamp(y - bestTop, 0.0, kTipRise)};
        }
    }
    return {start, 0};  // not reached: the second pass always answers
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
