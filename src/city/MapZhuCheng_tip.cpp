// The floating tip messages every screen sends to the main city, the
// auto-challenge chain they drive, and the camera shake of the battle.
#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "battle/AttakSceneYeWai.h"
#include "battle/Combatant.h"
#include "city/GuanQiaShouLingPopup.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "flow/TipCue.h"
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
    if (const auto cue = tipCue(text)) game_.sound.cue(*cue);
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
    // A tip never crosses a panel: tips sent together stack below each other
    // in the free band, each rising with the one above it; without room the
    // oldest in the way gives its place.
    auto [startY, rise] = tipLane(tip.size.y);
    while (startY < 0 && !tips_.empty()) {
        game_.loop.cancel(tips_.front().ends);
        tips_.front().label->queueFree();
        tips_.erase(tips_.begin());
        std::tie(startY, rise) = tipLane(tip.size.y);
    }
    if (startY < 0) std::tie(startY, rise) = std::pair{tpl.position.y, 0.0};
    const Vec2 from{tpl.position.x, startY};
    tip.position = from;
    Label* l = &tip;
    game_.loop.tween(kTipRiseTime, tip.guard(), [l, from, up = rise](double e) {
        l->position = {from.x, from.y - up * e};
    });
    tips_.push_back({Ref<Label>(&tip), text, 1, 0, rise});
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
        // The fighters' names stay readable under the tips.
        for (const auto* side : {&battle_->attakPlayerArr, &battle_->attakEmeyArr}) {
            for (const Ref<Combatant>& ref : *side) {
                const Combatant* c = ref.get();
                if (c && c->lblName->visibleInTree()) block(c->lblName->globalRect());
            }
        }
    }
    std::sort(taken.begin(), taken.end());
    return taken;
}

std::pair<double, double> MapZhuCheng::tipLane(double height) const {
    // The frame below the pause button's strip, never past its bottom edge.
    constexpr double kTop = theme::kTopStrip;
    constexpr double kBottom = SceneTree::kHeight - 4;
    // The tips shown now, as they stand.
    std::vector<std::pair<double, double>> floating;
    for (const FloatingTip& t : tips_) {
        if (const Label* l = t.label.get())
            floating.emplace_back(l->position.y, l->position.y + l->size.y);
    }
    // Best clear of every open popup whole; else clear of their title bands,
    // the head panel, the reward panel and the fighters' names, over a
    // popup's body.
    for (const bool bodies : {true, false}) {
        const auto taken = tipKeepOut(bodies);
        auto clear = [&](double top, double bottom) {
            if (top < kTop || bottom > kBottom) return false;
            for (const auto& [a, b] : taken) {
                if (a < bottom && b > top) return false;
            }
            for (const auto& [a, b] : floating) {
                if (a < bottom - 1e-6 && b > top + 1e-6) return false;
            }
            return true;
        };
        auto ceilingOver = [&](double y) {
            double ceiling = kTop;
            for (const auto& [a, b] : taken) {
                if (b <= y) ceiling = std::max(ceiling, b);
            }
            return ceiling;
        };
        // Its own place, or just below a tip shown now, rising no further
        // than the band above lets it (nor than the tip above it rises).
        std::vector<std::pair<double, double>> places{{tipTemplate_->position.y, kTipRise}};
        for (const FloatingTip& t : tips_) {
            if (const Label* l = t.label.get())
                places.emplace_back(l->position.y + l->size.y, t.rise);
        }
        std::sort(places.begin(), places.end());
        for (const auto& [y, most] : places) {
            if (!clear(y, y + height)) continue;
            const double rise = std::min({kTipRise, most, y - ceilingOver(y)});
            if (rise >= std::min(kTipRise / 3, most)) return {y, rise};
        }
        // Else the bottom of the widest free band.
        std::vector<std::pair<double, double>> all = taken;
        all.insert(all.end(), floating.begin(), floating.end());
        std::sort(all.begin(), all.end());
        double bestTop = kTop;
        double bestBottom = kTop;
        double from = kTop;
        auto consider = [&](double top, double bottom) {
            if (bottom - top > bestBottom - bestTop) {
                bestTop = top;
                bestBottom = bottom;
            }
        };
        for (const auto& [a, b] : all) {
            consider(from, std::min(a, kBottom));
            from = std::max(from, b);
        }
        consider(from, kBottom);
        if (bestBottom - bestTop >= height) {
            // As near its own place as the band allows (a tall band's bottom
            // is where a popup keeps its buttons).
            const double y = std::clamp(tipTemplate_->position.y, bestTop, bestBottom - height);
            return {y, std::clamp(y - std::max(bestTop, ceilingOver(y)), 0.0, kTipRise)};
        }
    }
    return {-1, 0};  // no room anywhere: the caller makes some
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
