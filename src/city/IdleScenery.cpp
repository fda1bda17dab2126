#include "city/IdleScenery.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace xiyou {

namespace {
constexpr std::string_view kBackdrops[kIdleBackgroundCount] = {
    "bg-donghai", "bg-huaguoshan", "bg-yincao", "bg-nantianmen", "bg-tianhe", "bg-pantaoyuan",
};

// A low-discrepancy point set (the R2 sequence): decorations spread evenly
// over an area without clumps, the same every time the scene is built.
Vec2 spread(int n, Rect area) {
    constexpr double a1 = 0.7548776662466927;
    constexpr double a2 = 0.5698402909980532;
    const double u = std::fmod(0.5 + a1 * n, 1.0);
    const double v = std::fmod(0.5 + a2 * n, 1.0);
    return {area.x + u * area.w, area.y + v * area.h};
}
}  // namespace

std::string_view IdleScenery::backdropArt(int index) {
    if (index < 0 || index >= kIdleBackgroundCount) return kBackdrops[0];
    return kBackdrops[index];
}

std::vector<Node*> IdleScenery::build(Node& world) {
    std::vector<Node*> out;
    for (int i = 0; i < kIdleBackgroundCount; ++i) {
        const MapRow& row = mapdata[static_cast<std::size_t>(i)];
        auto& bg = world.add<Node>(std::string(row.node));
        bg.position = {i * kSpacing, kTop};
        bg.scale = {kScale, kScale};
        bg.size = {row.w, row.h};
        bg.zIndex = -100;
        auto& back = bg.add<Sprite>("bg", std::string(kBackdrops[i]), Vec2{row.w, row.h});
        back.position = {row.w / 2, row.h / 2};
        back.zIndex = -10;
        auto& deco = bg.add<Node>("Deco");
        decorate(deco, i, row);
        backgrounds_[static_cast<std::size_t>(i)] = &bg;
        decos_[static_cast<std::size_t>(i)] = &deco;
        out.push_back(&bg);
    }
    show(0);
    return out;
}

void IdleScenery::show(int index) {
    for (int i = 0; i < kIdleBackgroundCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!backgrounds_[k]) continue;
        if (i == index && detached_[k]) {
            backgrounds_[k]->addChild(std::move(detached_[k]));
        } else if (i != index && !detached_[k]) {
            detached_[k] = backgrounds_[k]->removeChild(*decos_[k]);
        }
    }
}

Node& IdleScenery::decorations(int index) { return *decos_.at(static_cast<std::size_t>(index)); }

bool IdleScenery::decorationsShown(int index) const {
    return !detached_.at(static_cast<std::size_t>(index));
}

Sprite& IdleScenery::place(Node& bg, int index, std::string_view art, Vec2 at, double size,
                           Motion motion, double amount, double speed) {
    auto& s = bg.add<Sprite>("deco" + std::to_string(placed_), std::string(art), Vec2{size, size});
    s.position = at;
    // Lower things stand in front of higher ones.
    s.zIndex = static_cast<int>(at.y / 64);
    if (amount != 0 && speed != 0) {
        const double phase = std::fmod(placed_ * 2.399963, 6.283185);
        moving_[static_cast<std::size_t>(index)].push_back({&s, motion, at, amount, speed, phase});
    }
    ++placed_;
    return s;
}

void IdleScenery::scatter(Node& bg, int index, std::string_view art, int count, double size,
                          Rect area, Motion motion, double amount, double speed) {
    for (int n = 0; n < count; ++n) {
        // Offset the sequence per art so that kinds do not sit on each other.
        const Vec2 at = spread(n + placed_ * 7 + 3, area);
        // A little variety of size along the sequence.
        const double k = 0.8 + 0.4 * std::fmod(0.618034 * (n + 1), 1.0);
        place(bg, index, art, at, size * k, motion, amount, speed);
    }
}

void IdleScenery::decorate(Node& bg, int index, const MapRow& row) {
    // The painted backdrop carries the still scenery (coral, trees, graves,
    // gates); the decorations are what lives and moves over it.
    const Rect all{60, 80, row.w - 120, row.h - 160};
    const Rect top{60, 40, row.w - 120, row.h * 0.3};
    const Rect low{60, row.h * 0.45, row.w - 120, row.h * 0.5};
    switch (index) {
        case 0:  // 东海龙宫: the Dragon King's sea
            scatter(bg, index, "fx-bubble", 26, 40, all, Motion::Rise, 320, 36);
            scatter(bg, index, "pet-zhangyuzhuzai", 2, 110, low, Motion::Bob, 26, 0.7);
            scatter(bg, index, "pet-zhixiezhangyu", 2, 100, all, Motion::Drift, 140, 0.22);
            scatter(bg, index, "pet-bianyicaojingling", 8, 70, all, Motion::Sway, 0.18, 1.5);
            scatter(bg, index, "fx-sparkle", 8, 36, top, Motion::Twinkle, 0.7, 1.7);
            break;
        case 1:  // 花果山: the mountain of flowers and fruit
            scatter(bg, index, "fx-leaf", 18, 40, all, Motion::Rise, -260, 22);
            scatter(bg, index, "fx-cloud", 5, 190, top, Motion::Drift, 140, 0.08);
            scatter(bg, index, "fx-peach", 6, 52, low, Motion::Bob, 8, 1.3);
            scatter(bg, index, "pet-caojingling", 6, 60, all, Motion::Sway, 0.15, 1.2);
            scatter(bg, index, "pet-guangniao", 2, 80, top, Motion::Drift, 180, 0.2);
            break;
        case 2:  // 阴曹地府: the underworld
            scatter(bg, index, "mon-gui", 8, 96, all, Motion::Drift, 90, 0.25);
            scatter(bg, index, "fx-diyuhuo", 12, 70, all, Motion::Pulse, 0.14, 3.6);
            scatter(bg, index, "fx-sparkle", 10, 34, all, Motion::Twinkle, 0.8, 2.2);
            scatter(bg, index, "pet-gushuangdao", 3, 84, low, Motion::Bob, 10, 0.8);
            break;
        case 3:  // 南天门: the south gate of heaven on a sea of clouds
            scatter(bg, index, "fx-cloud", 16, 220, all, Motion::Drift, 110, 0.1);
            scatter(bg, index, "fx-star", 10, 44, all, Motion::Twinkle, 0.6, 1.6);
            scatter(bg, index, "pet-xueniao", 3, 100, all, Motion::Drift, 170, 0.16);
            scatter(bg, index, "pet-hongyilong", 1, 170, top, Motion::Bob, 24, 0.5);
            break;
        case 4:  // 天河: the river of stars
            scatter(bg, index, "fx-star", 28, 46, all, Motion::Twinkle, 0.7, 1.4);
            scatter(bg, index, "fx-sparkle", 18, 50, all, Motion::Twinkle, 0.6, 2.5);
            scatter(bg, index, "fx-cloud", 5, 180, low, Motion::Drift, 100, 0.09);
            scatter(bg, index, "pet-xueniao", 2, 96, top, Motion::Drift, 150, 0.18);
            break;
        default:  // 蟠桃园: the Queen Mother's peach garden
            scatter(bg, index, "fx-petal", 24, 38, all, Motion::Rise, -220, 18);
            scatter(bg, index, "fx-peach", 10, 56, all, Motion::Bob, 7, 1.1);
            scatter(bg, index, "fx-sparkle", 8, 34, all, Motion::Twinkle, 0.7, 1.9);
            scatter(bg, index, "pet-guangniao", 2, 80, top, Motion::Drift, 160, 0.2);
            break;
    }
}

void IdleScenery::animate(int index, double t, Rect view) {
    if (index < 0 || index >= kIdleBackgroundCount) return;
    const Node& bg = *backgrounds_[static_cast<std::size_t>(index)];
    // The view in the background's own units, with a margin for what moves in.
    constexpr double kMargin = 140;
    const Rect local{(view.x - bg.position.x) / bg.scale.x - kMargin,
                     (view.y - bg.position.y) / bg.scale.y - kMargin,
                     view.w / bg.scale.x + 2 * kMargin, view.h / bg.scale.y + 2 * kMargin};
    for (Moving& m : moving_[static_cast<std::size_t>(index)]) {
        if (!local.contains(m.base)) continue;
        Node& n = *m.node;
        const double w = t * m.speed + m.phase;
        switch (m.motion) {
            case Motion::Sway:  // a gentle rocking (amount in radians)
                n.rotation = std::sin(w) * m.amount;
                break;
            case Motion::Bob:  // up and down (amount in map units)
                n.position = {m.base.x, m.base.y + std::sin(w) * m.amount};
                break;
            case Motion::Drift: {  // to and fro, facing the way it goes
                const double s = std::sin(w);
                n.position = {m.base.x + s * m.amount, m.base.y + std::sin(w * 0.5) * 6};
                if (auto* sp = dynamic_cast<Sprite*>(&n)) sp->flipH = std::cos(w) < 0;
                break;
            }
            case Motion::Rise: {  // bubbles rise, blossoms fall, and start again
                // amount: the distance travelled (negative falls); speed: units per second.
                const double span = std::fabs(m.amount);
                const double d = std::fmod(t * m.speed + m.phase * 40, span);
                const double dir = m.amount > 0 ? -1 : 1;
                n.position = {m.base.x + std::sin(w * 0.1) * 10, m.base.y + dir * d};
                break;
            }
            case Motion::Spin:
                n.rotation = std::fmod(w, 6.283185) - 3.141593;
                break;
            case Motion::Twinkle: {  // alpha between 1 - amount and 1
                const double a = 1 - m.amount * (0.5 + 0.5 * std::sin(w));
                n.tint.a = static_cast<std::uint8_t>(std::clamp(a, 0.0, 1.0) * 255);
                break;
            }
            case Motion::Pulse: {
                const double s = 1 + std::sin(w) * m.amount;
                n.scale = {s, s};
                break;
            }
        }
    }
}

}  // namespace xiyou
