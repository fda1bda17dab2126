/*
 * Turns an art entry and a sprite's state into draw calls. Pictures go to the backdrop painter or
 * to the question-mark tile; everything else goes through drawGlyph, which asks pose() for
 * offsets, scale, angle and fades and then layers shadow, aura, weapon, glyph, flash and slash arc
 * from back to front. pose() and motionRate() are static and work from their arguments alone, and
 * they must agree: whatever pose() moves by the clock, motionRate() has to report. The shared
 * Painter carries opacity and additive mode between calls, so the code that changes them puts the
 * old values back.
 */
#include "render/ArtPainter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/Loop.h"
#include "render/BackdropPainter.h"
#include "render/EmojiAtlas.h"
#include "render/Painter.h"

namespace xiyou {

namespace {
constexpr double kPi = std::numbers::pi;

double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }
double easeOut(double t) {
    t = clamp01(t);
    return 1 - (1 - t) * (1 - t) * (1 - t);
}
// Runs past 1 before it settles there: 0 gives 0, 0.5 gives about 1.09, 1 gives 1. A result above
// 1 is expected, so don't use it where a share must stay in range.
double easeOutBack(double t) {
    t = clamp01(t);
    const double c1 = 1.70158, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Works byte by byte; the cast to unsigned char is needed because std::tolower is undefined for
// negative values, which the bytes of Chinese names can be.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Only references are kept, so the three objects must outlive this painter.
ArtPainter::ArtPainter(Painter& painter, EmojiAtlas& emoji, BackdropPainter& backdrops)
    : p_(painter), emoji_(emoji), backdrops_(backdrops) {}

// Matches by substring, so "attack2" needs no entry of its own. The order of the tests decides
// names that hold several words: "run_attack" is Attack, not Walk. An unknown name falls back to
// Idle, and only an empty one gives None.
PoseKind ArtPainter::poseKind(const std::string& animation) {
    if (animation.empty()) return PoseKind::None;
    const std::string a = lower(animation);
    if (contains(a, "攻击") || contains(a, "attack") || contains(a, "atk")) return PoseKind::Attack;
    if (contains(a, "受伤") || contains(a, "hurt") || contains(a, "hit")) return PoseKind::Hurt;
    if (contains(a, "死亡") || contains(a, "death") || contains(a, "die") || contains(a, "dead")) {
        return PoseKind::Death;
    }
    if (contains(a, "走") || contains(a, "跑") || contains(a, "walk") || contains(a, "run") ||
        contains(a, "move")) {
        return PoseKind::Walk;
    }
    return PoseKind::Idle;
}

// Starts from the neutral pose and sets only the fields a motion needs. Motion follows either the
// clamped progress or the clock in s.time; the difference matters to motionRate().
ArtPose ArtPainter::pose(const ArtEntry& e, const ArtState& s) {
    ArtPose q;
    // Mirrors sideways offsets and tilts for a flipped sprite. weaponAngle is left unmirrored
    // because drawWeapon flips the weapon's direction itself.
    const double dir = s.flipH ? -1 : 1;
    const double p = clamp01(s.progress);
    if (e.motion == ArtMotion::Creature) {
        q.auraPulse = 0.85 + 0.15 * std::sin(s.time * 2.5);
        // A still sprite keeps None and stands motionless, while an animated one without an
        // animation name idles.
        PoseKind kind = s.animated ? poseKind(s.animation) : PoseKind::None;
        if (s.animated && kind == PoseKind::None) kind = PoseKind::Idle;
        switch (kind) {
            case PoseKind::None:
                break;
            case PoseKind::Idle: {
                // While playing, one pass of the animation is exactly one bob, so the loop joins
                // without a jump. Otherwise the clock drives it at 0.7 bobs a second.
                const double phase = s.playing ? 2 * kPi * p : s.time * 2 * kPi * 0.7;
                const double b = std::sin(phase);
                // 1 + b runs from 0 to 2, so the body rises by up to 0.036 of the box height and
                // never sinks below its standing line.
                q.dy = -0.018 * (1 + b);
                q.sy = 1 + 0.022 * b;
                q.sx = 1 - 0.018 * b;
                q.weaponAngle = 4 * b;
                q.shadow = 1 - 0.15 * (1 + b) / 2;
                break;
            }
            case PoseKind::Attack: {
                // The three phases share their boundary values: wind-up ends at dx -0.07, tilt -8
                // and weapon -70, where the lunge begins, and the lunge ends at 0.26, 12 and 110,
                // where the return begins. Change one side and the other must follow, or the
                // sprite jumps.
                if (p < 0.28) {  // wind-up: lean back, crouch
                    const double t = easeSineInOut(p / 0.28);
                    q.dx = -0.07 * t * dir;
                    q.sx = 1 + 0.1 * t;
                    q.sy = 1 - 0.1 * t;
                    q.angleDeg = -8 * t * dir;
                    q.weaponAngle = -70 * t;
                } else if (p < 0.5) {  // lunge: stretch forward
                    const double t = (p - 0.28) / 0.22;
                    const double k = easeOut(t);
                    q.dx = dir * (-0.07 + 0.33 * k);
                    q.sx = 1.1 - 0.18 * t + 0.1 * std::sin(kPi * t);
                    q.sy = 0.9 + 0.1 * t;
                    q.angleDeg = dir * (-8 + 20 * k);
                    q.weaponAngle = -70 + 180 * k;
                    q.slash = t;
                } else {  // impact squash, then back
                    const double t = (p - 0.5) / 0.5;
                    const double k = easeSineInOut(t);
                    // The squash is gone by t = 0.25 (p = 0.625), well before the body is back in
                    // place. Width snaps from 0.92 to 1.09 at p = 0.5, which makes the blow land.
                    const double impact = std::max(0.0, 1 - t * 4);
                    q.dx = dir * 0.26 * (1 - k);
                    q.sx = 1 + 0.09 * impact;
                    q.sy = 1 - 0.09 * impact;
                    q.angleDeg = dir * 12 * (1 - k);
                    q.weaponAngle = 110 * (1 - k);
                    q.slash = std::max(0.0, 1 - t * 3);
                }
                break;
            }
            case PoseKind::Hurt: {
                const double k = std::sin(kPi * p);
                // Two motions added together: a quick shake of four and a half swings that dies
                // out with 1 - p, and a single push away from the facing side that peaks halfway.
                q.dx = std::sin(p * kPi * 9) * 0.045 * (1 - p) - dir * 0.06 * k;
                q.angleDeg = -dir * 7 * k;
                q.sx = 1 - 0.05 * k;
                q.sy = 1 + 0.04 * k;
                // Full white until p = 0.15, then a straight fade that reaches 0 at p = 0.5.
                q.flash = p < 0.15 ? 1 : std::max(0.0, 1 - (p - 0.15) / 0.35);
                q.tint = Painter::mix(Color::white(), {255, 120, 110, 255}, 1 - p);
                q.weaponAngle = -25 * k;
                break;
            }
            case PoseKind::Death: {
                // The fall finishes at p of about 0.77 and the body then lies still while it goes
                // on fading to an alpha of 0.45. The tilt has the sign of the attack's lean back,
                // so it topples backwards.
                const double fall = easeSineInOut(std::min(1.0, p * 1.3));
                q.angleDeg = -dir * 86 * fall;
                q.alpha = 1 - 0.55 * easeSineInOut(p);
                q.tint = Painter::mix(Color::white(), {190, 180, 185, 255}, p);
                q.flash = p < 0.1 ? 1 - p * 10 : 0;
                q.shadow = 1 - 0.5 * p;
                q.weaponAngle = 60 * fall;
                break;
            }
            case PoseKind::Walk: {
                // The hop is the absolute sine, so one cycle holds two hops: four per pass while
                // playing, or four a second on the clock. The signed sine tilts the body to
                // alternate sides on successive hops.
                const double phase = s.playing ? 2 * kPi * p * 2 : s.time * 2 * kPi * 2;
                const double hop = std::fabs(std::sin(phase));
                q.dy = -0.05 * hop;
                q.angleDeg = 5 * std::sin(phase);
                q.sy = 1 - 0.04 * (1 - hop);
                q.sx = 1 + 0.03 * (1 - hop);
                q.shadow = 1 - 0.3 * hop;
                q.weaponAngle = 10 * std::sin(phase);
                break;
            }
        }
        return q;
    }
    if (e.motion == ArtMotion::Effect && s.animated) {
        // Holds full strength until p = 0.7, then falls to 0 at the end; p = 0.85 gives 0.5.
        const double fadeOut = p < 0.7 ? 1 : 1 - (p - 0.7) / 0.3;
        switch (e.effect) {
            case EffectStyle::Burst: {
                // Grows from 0.35, overshoots, and rests at 1.2 from p = 0.45 on.
                const double sc = 0.35 + 0.85 * easeOutBack(p / 0.45);
                q.sx = q.sy = sc;
                q.alpha = fadeOut;
                q.auraPulse = 1.35 - 0.5 * p;
                break;
            }
            case EffectStyle::Spin: {
                const double sc = 0.5 + 0.7 * easeOut(p / 0.3);
                q.sx = q.sy = sc;
                // 900 degrees is two and a half turns over the animation.
                q.angleDeg = dir * p * 900;
                q.dx = std::sin(p * kPi * 4) * 0.05;
                q.alpha = p < 0.75 ? 1 : 1 - (p - 0.75) / 0.25;
                q.auraPulse = 1 + 0.2 * std::sin(p * kPi * 8);
                break;
            }
            case EffectStyle::Flicker: {
                // The wobble runs on the clock with unrelated frequencies so it doesn't visibly
                // repeat; progress only drives growth, lift and fades. That is why motionRate()
                // asks for every frame here even while the animation plays.
                const double t = s.time;
                const double grow = 0.5 + 0.5 * easeOut(p / 0.2);
                q.sy = grow * (1 + 0.1 * std::sin(t * 23) + 0.06 * std::sin(t * 37));
                q.sx = grow * (1 - 0.05 * std::sin(t * 19));
                q.dy = -0.05 * p;
                q.alpha = std::min(1.0, p / 0.1) * fadeOut;
                q.auraPulse = 0.9 + 0.25 * std::sin(t * 17);
                break;
            }
            case EffectStyle::Rain: {
                // Falls from 0.9 box heights above and straightens from a 25 degree tilt, landing
                // at p = 0.55. The squash below then swells and is over by p = 0.75.
                const double land = clamp01(p / 0.55);
                q.dy = -0.9 * (1 - easeSineInOut(land));
                q.angleDeg = dir * (-25 + 25 * land);
                const double squash = p > 0.55 ? std::sin(kPi * clamp01((p - 0.55) / 0.2)) : 0;
                q.sx = 1 + 0.15 * squash;
                q.sy = 1 - 0.15 * squash;
                q.alpha = std::min(1.0, p / 0.08) * fadeOut;
                q.auraPulse = p > 0.55 ? 1.4 - 0.4 * p : 0.8;
                break;
            }
            case EffectStyle::Slash: {
                q.angleDeg = dir * (-60 + 120 * easeOut(p));
                q.slash = std::sin(kPi * p);
                q.sx = q.sy = 1.1;
                q.alpha = fadeOut;
                break;
            }
            case EffectStyle::Rise: {
                q.dy = -0.3 * p;
                const double sc = 0.8 + 0.3 * p;
                q.sx = q.sy = sc;
                q.alpha = std::min(1.0, p / 0.15) * (p < 0.6 ? 1 : 1 - (p - 0.6) / 0.4);
                break;
            }
        }
    }
    return q;
}

// Anything added to pose() or draw() that moves with s.time must be reported here as well, or it
// can freeze on a screen that is otherwise still. Motion that comes only from progress counts as
// Still.
ArtMotionRate ArtPainter::motionRate(const ArtEntry& e, const ArtState& s) {
    switch (e.picture) {
        case Procedural::None:
            break;
        case Procedural::IconPause:  // drawn icons are shapes that never move
        case Procedural::IconClose:
        case Procedural::IconBack:
        case Procedural::IconSpeed:
            return ArtMotionRate::Still;
        // Covers backdrops and the placeholder. A new drawn icon that doesn't move needs its own
        // case above, or it is reported as Ambient.
        default:
            return ArtMotionRate::Ambient;
    }
    if (e.motion == ArtMotion::Creature) {
        // Tested before the playing check because the aura pulses on the clock in every creature
        // pose, even for a still sprite.
        if (e.aura.a > 0) return ArtMotionRate::EveryFrame;  // the aura pulses
        if (!s.animated || s.playing) return ArtMotionRate::Still;
        // None can only mean an empty name at this point, and pose() plays that as Idle, so it
        // counts as moving.
        const PoseKind kind = poseKind(s.animation);
        return kind == PoseKind::Idle || kind == PoseKind::Walk || kind == PoseKind::None
                   ? ArtMotionRate::EveryFrame  // bobs or hops on the clock
                   : ArtMotionRate::Still;
    }
    if (e.motion == ArtMotion::Effect && s.animated && e.effect == EffectStyle::Flicker)
        return ArtMotionRate::EveryFrame;
    return ArtMotionRate::Still;
}

// The placeholder is tested first because it is a picture too and would otherwise go to the
// backdrop painter. Times are rounded to ambient steps, matching the Ambient rate from
// motionRate().
void ArtPainter::draw(const ArtEntry& e, Rect box, const ArtState& s) {
    if (box.w <= 0 || box.h <= 0) return;
    if (e.picture == Procedural::Placeholder) {
        drawPlaceholder(box, ambientTime(s.time));
        return;
    }
    if (e.picture != Procedural::None) {
        // An animated picture is covered in step with its progress; a still one is passed full
        // coverage.
        const double coverage = s.animated ? clamp01(s.progress) : 1.0;
        backdrops_.paint(e.picture, box, ambientTime(s.time), coverage, s.tint);
        return;
    }
    drawGlyph(e, box, s);
}

// gw and gh are the glyph's size at rest, w and h the size after the pose. Shadow, aura and weapon
// scale with the resting size so squash and stretch don't distort them.
void ArtPainter::drawGlyph(const ArtEntry& e, Rect box, const ArtState& s) {
    const double aspect = emoji_.aspect(e.glyph);
    double gh = box.h * e.size;
    double gw = gh * aspect;
    // Fits wide glyphs by width: in a 100 by 100 box with size 0.86 and aspect 2, 172 by 86
    // becomes 86 by 43.
    if (gw > box.w * e.size) {
        gw = box.w * e.size;
        gh = gw / aspect;
    }
    const ArtPose q = pose(e, s);
    const double dir = s.flipH ? -1 : 1;
    const double w = gw * q.sx, h = gh * q.sy;
    const bool creature = e.motion == ArtMotion::Creature;
    // The ground line at rest. The shadow stays on it while dy lifts the body, which is what makes
    // a hop read as a hop.
    const double baseBottom = box.y + box.h / 2 + gh / 2;
    const double cx = box.x + box.w / 2 + q.dx * box.w;
    // Creatures stand on their feet (squash keeps the feet down); the rest is centred.
    const double bottom =
        creature ? baseBottom + q.dy * box.h : box.y + box.h / 2 + h / 2 + q.dy * box.h;
    const Rect dst{cx - w / 2, bottom - h, w, h};
    const double alpha = clamp01(q.alpha) * s.tint.a / 255.0;
    // Shadow, aura and weapon fade through the painter's opacity, so each block restores this
    // value. The glyph carries alpha in its own colour instead; leaving the opacity lowered would
    // fade it twice.
    const double saved = p_.opacity();

    if (creature && e.shadow) {
        p_.setOpacity(saved * alpha);
        p_.fillEllipse({box.x + box.w / 2 + q.dx * box.w * 0.6, baseBottom - gh * 0.03},
                       gw * 0.36 * q.shadow, gh * 0.075 * q.shadow, Color{20, 10, 5, 95},
                       Color{20, 10, 5, 0});
        p_.setOpacity(saved);
    }
    if (e.aura.a > 0) {
        p_.setOpacity(saved * alpha);
        const bool add = p_.additive();
        p_.setAdditive(true);
        const Vec2 c{cx, bottom - h / 2};
        const double r = std::max(gw, gh) * 0.62 * q.auraPulse;
        p_.glow(c, r, r, e.aura);
        p_.setAdditive(add);
        p_.setOpacity(saved);
    }
    if (e.weapon != Weapon::None) {
        // The grip sits on the facing side, 0.4 of the posed height above the feet, so the weapon
        // follows squash and lunge. It is drawn before the glyph and therefore lies behind the
        // body.
        const Vec2 hand{cx + dir * w * 0.3, bottom - h * 0.4};
        p_.setOpacity(saved * alpha);
        drawWeapon(e, hand, gh, q.weaponAngle, s.flipH);
        p_.setOpacity(saved);
    }

    const double px = h * p_.pixelScale();
    SDL_Texture* tex = emoji_.texture(e.glyph, px);
    // Without a texture the question-mark tile stands in, and the flash and slash arc are skipped.
    if (!tex) {
        drawPlaceholder(box, ambientTime(s.time));
        return;
    }
    Color mod = Painter::multiply(Painter::multiply(e.tint, q.tint), s.tint.withAlpha(255));
    // Replaces the alpha left by the tint products; the node's own alpha is already part of this
    // value.
    mod.a = static_cast<std::uint8_t>(std::lround(255 * alpha));
    const double angle = q.angleDeg + s.rotation * 180 / kPi;
    // A glyph drawn facing left is mirrored when flipH is off, so it faces right like the others,
    // and shown as it is when flipH is on.
    const bool flip = s.flipH != e.faceLeft;
    // Creatures turn about their feet, so a death tilt topples them; other art spins about its
    // centre.
    const Vec2 pivot = creature ? Vec2{w / 2, h} : Vec2{w / 2, h / 2};
    p_.texturePivot(tex, dst, angle, pivot, flip, mod);
    // Draws the same glyph again in additive mode with identical placement, so only its own shape
    // lights up.
    if (q.flash > 0) {
        const bool add = p_.additive();
        p_.setAdditive(true);
        p_.texturePivot(
            tex, dst, angle, pivot, flip,
            Color{255, 255, 255, static_cast<std::uint8_t>(std::lround(170 * q.flash * alpha))});
        p_.setAdditive(add);
    }
    if (q.slash > 0.02) {
        const Vec2 c{cx + dir * w * 0.1, bottom - h * 0.5};
        const double a0 = -75 * kPi / 180, a1 = 65 * kPi / 180;
        const Color sc{255, 248, 225,
                       static_cast<std::uint8_t>(std::lround(210 * q.slash * alpha))};
        if (dir > 0) {
            p_.crescent(c, gh * 0.62, gh * 0.2, a0, a1, sc);
        } else {
            // Mirrors the arc left to right: angle a becomes 180 degrees minus a, so -75..65 turns
            // into 255..115.
            p_.crescent(c, gh * 0.62, gh * 0.2, kPi - a0, kPi - a1, sc);
        }
    }
}

// Adds the pose's angle to a rest angle and draws along that direction. A sword rests at -55:
// wind-up takes it to -125, over the shoulder, and the end of the lunge to 55, down in front.
void ArtPainter::drawWeapon(const ArtEntry& e, Vec2 hand, double h, double angleDeg, bool flip) {
    // Rest angles (degrees, 0 = forward, negative = raised).
    double rest = -55;
    if (e.weapon == Weapon::Spear) rest = -20;
    if (e.weapon == Weapon::Wand) rest = -35;
    double a = (rest + angleDeg) * kPi / 180;
    Vec2 d{std::cos(a), std::sin(a)};
    if (flip) d.x = -d.x;
    const Vec2 n{-d.y, d.x};
    // Lengths are shares of h measured from the hand: with h = 100, at(0.5, 0) lies 50 units out.
    // Negative values of along reach behind the grip.
    auto at = [&](double along, double across) {
        return hand + d * (along * h) + n * (across * h);
    };
    const Color wood{120, 72, 38, 255};
    const Color steel{222, 228, 238, 255};
    const Color edge{255, 255, 255, 230};
    const Color gold = e.weaponColor;
    // A flat blade that narrows over its last 18 percent, with a highlight down the middle and a
    // crossguard at its root. The 0.6 minimum keeps the highlight from vanishing on small sprites.
    auto blade = [&](double from, double len, double width) {
        p_.fillConvex({at(from, -width / 2), at(from + len * 0.82, -width / 2), at(from + len, 0),
                       at(from + len * 0.82, width / 2), at(from, width / 2)},
                      steel);
        p_.line(at(from, 0), at(from + len * 0.9, 0), std::max(0.6, h * 0.012), edge);
        p_.line(at(from, -width * 0.9), at(from, width * 0.9), h * 0.035, gold);
    };
    switch (e.weapon) {
        case Weapon::None:
            break;
        case Weapon::Staff: {
            // The golden-hooped cudgel: red shaft, gold ends.
            p_.line(at(-0.38, 0), at(0.7, 0), h * 0.055, Color{190, 50, 35, 255});
            p_.line(at(-0.38, 0), at(-0.28, 0), h * 0.07, gold);
            p_.line(at(0.6, 0), at(0.7, 0), h * 0.07, gold);
            p_.line(at(-0.37, -0.01), at(0.69, -0.01), std::max(0.6, h * 0.012),
                    Color{255, 220, 160, 160});
            break;
        }
        case Weapon::Sword:
            p_.line(at(-0.08, 0), at(0.06, 0), h * 0.04, wood);
            blade(0.06, 0.5, 0.07);
            break;
        case Weapon::Blades: {
            // Two knives fan out from one hand, about 26 degrees to one side and 20 to the other.
            // Each needs its own direction because at() is tied to the single weapon angle.
            for (double spread : {-0.45, 0.35}) {
                const double b = a + spread;
                Vec2 dd{std::cos(b), std::sin(b)};
                if (flip) dd.x = -dd.x;
                const Vec2 nn{-dd.y, dd.x};
                const Vec2 base = hand + dd * (0.04 * h);
                const Vec2 tip = hand + dd * (0.42 * h);
                p_.fillConvex({base - nn * (0.03 * h), tip, base + nn * (0.03 * h)},
                              Color{235, 232, 220, 255});
                p_.line(hand, base, h * 0.035, wood);
            }
            break;
        }
        case Weapon::Axe: {
            p_.line(at(-0.12, 0), at(0.62, 0), h * 0.045, wood);
            p_.fillConvex({at(0.4, 0), at(0.36, -0.2), at(0.5, -0.26), at(0.62, -0.2), at(0.58, 0)},
                          steel);
            p_.line(at(0.37, -0.21), at(0.61, -0.21), std::max(0.6, h * 0.015), edge);
            break;
        }
        case Weapon::Greatsword:
            p_.line(at(-0.14, 0), at(0.08, 0), h * 0.05, wood);
            blade(0.08, 0.78, 0.13);
            break;
        case Weapon::Spear: {
            p_.line(at(-0.42, 0), at(0.72, 0), h * 0.04, wood);
            // The head starts at 0.7, just before the shaft ends at 0.72, so no gap shows between
            // them.
            p_.fillConvex({at(0.7, -0.05), at(0.9, 0), at(0.7, 0.05)}, steel);
            p_.fillEllipse(at(0.69, 0.04), h * 0.04, h * 0.04, Color{220, 40, 40, 255});
            break;
        }
        case Weapon::Wand: {
            p_.line(at(-0.05, 0), at(0.38, 0), h * 0.035, wood);
            const bool add = p_.additive();
            p_.setAdditive(true);
            p_.glow(at(0.42, 0), h * 0.14, h * 0.14, Color{255, 120, 200, 200});
            p_.setAdditive(add);
            p_.fillEllipse(at(0.42, 0), h * 0.045, h * 0.045, Color{255, 230, 250, 255},
                           Color{255, 110, 190, 255});
            break;
        }
    }
}

// A square tile of 80 percent of the box's shorter side, centred, so it keeps its shape in wide or
// tall boxes.
void ArtPainter::drawPlaceholder(Rect box, double time) {
    const double s = std::min(box.w, box.h) * 0.8;
    const Rect r{box.x + (box.w - s) / 2, box.y + (box.h - s) / 2, s, s};
    p_.fillRoundRect(r, s * 0.22, Color{110, 118, 138, 170}, Color{70, 76, 95, 170});
    p_.strokeRoundRect(r, s * 0.22, std::max(1.0, s * 0.04), Color{215, 222, 235, 190});
    // The texture is requested at a fixed size and only the drawn size pulses by 3 percent, so the
    // request doesn't change with time. With no texture the plain tile remains.
    if (SDL_Texture* t = emoji_.texture(U'\U00002754', s * 0.6 * p_.pixelScale())) {
        const double g = s * 0.6 * (1 + 0.03 * std::sin(time * 3));
        p_.texture(t, {r.x + (s - g) / 2, r.y + (s - g) / 2, g, g});
    }
}

}  // namespace xiyou
