/*
 * Holds the arithmetic and tests for points, boxes and colours, as small values that are copied
 * freely. Equality is exact on each component, so two doubles that differ only by rounding compare
 * unequal. The box tests expect a width and height that are not negative.
 */
#pragma once
// Small value types of the scene tree: 2D vectors, rectangles, colours.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace xiyou {

struct Vec2 {
    double x = 0;
    double y = 0;

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(double k) const { return {x * k, y * k}; }
    Vec2 operator/(double k) const { return {x / k, y / k}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    bool operator==(const Vec2&) const = default;
    double length() const { return std::sqrt(x * x + y * y); }
    Vec2 normalized() const {
        const double l = length();
        // A zero vector has no direction and comes back as zero instead of NaN.
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    double distanceTo(Vec2 o) const { return (o - *this).length(); }
    // t is not clamped, so values outside 0..1 run past the ends: 0 to 10 at 1.5 gives 15.
    Vec2 lerp(Vec2 to, double t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
};

struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    // Right and bottom edges are outside, so a point on the border of two adjoining boxes belongs
    // to just one, and an empty box contains nothing.
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    // Strict comparisons: boxes that merely touch, such as 0..10 and 10..20, do not intersect.
    bool intersects(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    bool operator==(const Color&) const = default;
    constexpr Color withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
    // Parses "rrggbb" or "aarrggbb" (alpha first), with or without "#"; false
    // for anything else.
    static bool fromHtml(std::string_view text, Color& out);
    std::string toHtml() const;

    static constexpr Color white() { return {255, 255, 255, 255}; }
    static constexpr Color black() { return {0, 0, 0, 255}; }
};

}  // namespace xiyou
