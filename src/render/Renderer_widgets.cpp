// The widgets' look: lacquer-red frames with gold rims, parchment panels,
// glossy buttons in five colours, jade check marks.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Utf8.h"
#include "render/Renderer.h"
#include "scene/Button.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"

namespace xiyou {

namespace {
// Takes plain ints so the colour tables need no casts. Values must lie in 0..255, as the cast
// would wrap others.
constexpr Color rgb(int r, int g, int b, int a = 255) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
}

// Moves each channel towards black by the share k and keeps alpha: 200 at 0.25 becomes 150. k must
// stay in 0..1 for the result to fit a byte.
Color darken(Color c, double k) {
    auto d = [&](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * (1 - k))); };
    return {d(c.r), d(c.g), d(c.b), c.a};
}

// The counterpart towards white: 200 at 0.2 gains a fifth of the missing 55 and becomes 211.
Color lighten(Color c, double k) {
    auto l = [&](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::lround(v + (255 - v) * k));
    };
    return {l(c.r), l(c.g), l(c.b), c.a};
}

// The colours of one button style: a gradient for the body, its rim, and the caption. Where
// textOutline is false, drawButton() sets a light copy under the caption in place of an outline.
struct ButtonLook {
    Color top, bottom, rim, text, outline;
    bool textOutline;
};

// Disabled is decided first, so it hides the style's own colours behind one grey set.
ButtonLook lookOf(ButtonStyle style, bool disabled) {
    if (disabled) {
        return {rgb(158, 152, 146), rgb(108, 104, 100),   rgb(196, 192, 186),
                rgb(236, 234, 230), rgb(70, 66, 62, 220), true};
    }
    switch (style) {
        case ButtonStyle::Primary:
            return {rgb(248, 136, 62), rgb(198, 64, 28),      rgb(255, 214, 132),
                    Color::white(),    rgb(120, 34, 10, 230), true};
        case ButtonStyle::Secondary:
            return {rgb(72, 188, 142), rgb(26, 118, 88),     rgb(200, 250, 222),
                    Color::white(),    rgb(10, 64, 44, 230), true};
        case ButtonStyle::Gold:
            return {rgb(255, 232, 150), rgb(214, 146, 40),       rgb(255, 250, 220),
                    rgb(96, 42, 6),     rgb(255, 240, 200, 160), false};
        case ButtonStyle::Danger:
            return {rgb(224, 74, 66), rgb(148, 22, 26),     rgb(255, 176, 156),
                    Color::white(),   rgb(90, 10, 10, 230), true};
        case ButtonStyle::Plain:
            return {rgb(255, 255, 255, 0), rgb(255, 255, 255, 0), rgb(255, 255, 255, 0),
                    rgb(255, 238, 204),    rgb(40, 20, 10, 220),  true};
        case ButtonStyle::Icon:
            return {rgb(70, 44, 30, 210), rgb(36, 20, 12, 220), rgb(238, 190, 96),
                    Color::white(),       rgb(40, 20, 10, 230), true};
    }
    // Reached only by a value outside the cases above.
    return {};
}

// Whole numbers are written without decimals and the rest with one: 12 gives "12", 12.5 gives
// "12.5" and 12.04 gives "12.0". The small tolerance lets a sum that is off by rounding still
// count as whole.
std::string numberText(double v) {
    char buf[32];
    if (std::fabs(v - std::round(v)) < 1e-9 && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f", v);
    }
    return buf;
}

// Small gold diamonds at the four inner corners of a frame.
void cornerOrnaments(Painter& p, Rect r, double inset, double s, Color c) {
    // The inset runs to each diamond's centre, so the diamond reaches s to both sides of it: inset
    // 9 with size 3.2 covers 5.8 to 12.2 from the edge.
    const Vec2 corners[4] = {{r.x + inset, r.y + inset},
                             {r.x + r.w - inset, r.y + inset},
                             {r.x + r.w - inset, r.y + r.h - inset},
                             {r.x + inset, r.y + r.h - inset}};
    for (const Vec2& k : corners) {
        p.fillConvex({{k.x, k.y - s}, {k.x + s, k.y}, {k.x, k.y + s}, {k.x - s, k.y}}, c);
    }
}
}  // namespace

// Passes the label's fields on to drawText(), which does the fitting and drawing.
void Renderer::drawLabel(const Label& l, Color tint) {
    if (l.text.empty()) return;
    TextOptions o;
    o.fontSize = l.fontSize;
    o.color = Painter::multiply(l.color, tint.withAlpha(255));
    // Written after the multiply above, which was given a tint alpha of 255, so the tint's alpha
    // counts here once. The division drops the fraction: 200 * 128 / 255 gives 100.
    o.color.a = static_cast<std::uint8_t>(l.color.a * tint.a / 255);
    o.align = l.align;
    o.vcenter = l.vcenter;
    o.wrap = l.wrap;
    o.outline = l.outline;
    o.outlineWidth = l.outlineWidth;
    o.outlineColor = l.outlineColor;
    o.bold = l.bold;
    o.scale = l.globalScale();
    drawText(l.text, l.globalRect(), o);
    // Is told only the node, so it has to follow the drawText() call it reports, with no other
    // text drawn between them.
    logText(l);
}

// Works in three ways: a plain button is text with an underline, an icon button is a disc, and the
// others have a layered body with an icon, a caption or both. Bodies come from the picture cache
// when it can supply them; icons and captions are drawn over them each time.
void Renderer::drawButton(const Button& b, Color tint) {
    const Rect r0 = b.globalRect();
    if (r0.w <= 0 || r0.h <= 0) return;
    // A disabled button never looks pressed, even while the press is still held.
    const bool down = b.isDown() && !b.disabled;
    const bool on = b.toggleMode && b.buttonPressedState;
    const ButtonLook look = lookOf(b.style, b.disabled);
    Painter& p = painter_;
    // A pressed button is drawn a little lower. Everything below is placed from the shifted
    // rectangle, so the caption and icon sink with the body.
    const double sink = down ? 1.5 : 0;
    const Rect r{r0.x, r0.y + sink, r0.w, r0.h};
    const Vec2 sc = b.globalScale();
    const double u = std::min(sc.x, sc.y);

    if (b.style == ButtonStyle::Plain) {
        if (down) p.fillRoundRect(r, r.h / 2, rgb(255, 255, 255, 50));
        TextOptions o;
        o.fontSize = b.fontSize;
        o.color = b.disabled ? rgb(170, 166, 160) : look.text;
        o.align = Align::Center;
        o.outlineColor = look.outline;
        o.scale = sc;
        // The underline is as wide as the text really came out, which may be narrower than asked
        // if it was fitted. A width of 0 means nothing was drawn, and then there is no line
        // either.
        const double w = drawText(b.text, r, o);
        logText(b);
        if (w > 0 && !b.disabled) {
            const double y = r.y + r.h / 2 + b.fontSize * u * 0.72;
            p.line({r.center().x - w / 2, y}, {r.center().x + w / 2, y}, 1 * u,
                   Painter::scaleAlpha(look.text, 0.6));
        }
        return;
    }

    // The body looks the same until the button's state changes: it is drawn
    // once at the button's size (scale rounded to a quarter) and kept.
    const double q = std::max(0.25, std::round(u * 4) / 4);
    // Takes the node's scale out and puts the rounded one in: a button 120 wide at scale 1.1
    // covers 132, and its picture is 120 wide at q = 1.
    const Vec2 size{r.w / sc.x * q, r.h / sc.y * q};
    // Whatever changes the body has to be in this key, or a picture of another state would be
    // shown. The three flags are single digits, so 010 means enabled, pressed and not switched on.
    // The caption and icon stay out, so changing them keeps the picture.
    const std::string key = "button|" + std::to_string(static_cast<int>(b.style)) + "|" +
                            std::to_string(b.disabled) + std::to_string(down) + std::to_string(on);

    if (b.style == ButtonStyle::Icon) {
        // The disc takes the shorter side and sits in the middle, so it stays round in an oblong
        // button.
        const double d = std::min(r.w, r.h);
        const Vec2 c = r.center();
        // Takes its box and scale as arguments because it paints in two places: into the cached
        // picture at scale q, or straight to the screen at scale u.
        const auto body = [&](Rect box, double k) {
            const double dd = std::min(box.w, box.h);
            const Vec2 cc = box.center();
            if (!down) p.fillEllipse({cc.x, cc.y + 2 * k}, dd / 2, dd / 2, rgb(0, 0, 0, 80));
            const Color top = down ? darken(look.top, 0.2) : look.top;
            p.fillEllipse(cc, dd / 2, dd / 2, Painter::mix(top, look.bottom, 0.3), look.bottom);
            p.ring(cc, dd / 2 - 1.2 * k, dd / 2 - 1.2 * k, 2 * k,
                   on ? rgb(255, 240, 160) : look.rim);
            p.ring(cc, dd / 2 - 3.5 * k, dd / 2 - 3.5 * k, 0.8 * k, rgb(255, 220, 150, 70));
        };
        // The margin of 4 units leaves room outside the box for the shadow, which hangs 2 below
        // the disc. When the cache reports that it drew nothing, the body is painted directly.
        if (!pictures_.draw(key, size, 4 * q, r, [&](Rect box) { body(box, q); })) body(r, u);
        if (!b.icon.empty()) {
            // A centred square of 0.72 of the disc: 36 wide in a disc of 50. An icon takes
            // precedence over a caption, which is drawn only when there is no icon.
            const Rect inner{c.x - d * 0.36, c.y - d * 0.36, d * 0.72, d * 0.72};
            ArtState st;
            st.time = time_;
            st.tint = b.disabled ? rgb(150, 150, 150) : Color::white();
            artPainter_.draw(art_.find(b.icon), inner, st);
        } else if (!b.text.empty()) {
            TextOptions o;
            o.fontSize = b.fontSize;
            o.color = b.disabled ? rgb(170, 166, 160) : rgb(255, 236, 200);
            o.align = Align::Center;
            o.scale = sc;
            drawText(b.text, r, o);
            logText(b);
        }
        return;
    }

    // Paints from the outside in, each layer covering the middle of the one before, so the order
    // of the calls makes the edges. As with the disc, it serves both the cached picture and direct
    // drawing.
    const auto paintBody = [&](Rect box, double k) {
        // The corners follow the height up to a limit: at scale 1 a height of 40 gives 13.6, and a
        // height of 60 gives 14 instead of 20.4.
        const double rad = std::min(box.h * 0.34, 14.0 * k);
        if (!down) p.fillRoundRect({box.x, box.y + 2.5 * k, box.w, box.h}, rad, rgb(20, 8, 2, 90));
        // A dark outer edge, the rim, the body, the gloss.
        p.fillRoundRect(box, rad, rgb(74, 32, 12), rgb(52, 20, 8));
        const Rect rim{box.x + 1 * k, box.y + 1 * k, box.w - 2 * k, box.h - 2 * k};
        p.fillRoundRect(rim, rad - 1 * k, lighten(look.rim, 0.2), darken(look.rim, 0.25));
        // The rim starts 1 unit in and the body 2.6, so 1.6 units of rim stay visible. The radius
        // shrinks by the same insets, which keeps the curves parallel, and is held at 1 or more.
        const Rect in{box.x + 2.6 * k, box.y + 2.6 * k, box.w - 5.2 * k, box.h - 5.2 * k};
        const Color top = down ? darken(look.top, 0.14) : look.top;
        const Color bottom = down ? darken(look.bottom, 0.1) : look.bottom;
        p.fillRoundRect(in, std::max(1.0, rad - 2.6 * k), top, bottom);
        // A pressed button loses both its gloss and its shadow, so it looks pushed in.
        if (!down) {
            const Rect gloss{in.x + 2 * k, in.y + 1 * k, in.w - 4 * k, in.h * 0.45};
            p.fillRoundRect(gloss, std::max(1.0, rad - 4 * k), rgb(255, 255, 255, 90),
                            rgb(255, 255, 255, 10));
        }
        if (on) p.strokeRoundRect(in, rad - 2.6 * k, 2 * k, rgb(255, 250, 200, 220));
    };
    if (!pictures_.draw(key, size, 4 * q, r, [&](Rect box) { paintBody(box, q); })) {
        paintBody(r, u);
    }
    // The same inset as the inner body in paintBody, but at the true scale, since the content is
    // placed on screen and not in the picture.
    const Rect body{r.x + 2.6 * u, r.y + 2.6 * u, r.w - 5.2 * u, r.h - 5.2 * u};

    // A caption keeps a margin from the rim: it never fills the button edge to edge.
    Rect content{body.x + 4 * u, body.y, body.w - 8 * u, body.h};
    if (!b.icon.empty()) {
        const double isz = std::min(body.h * 0.8, 28.0 * u);
        const bool alone = b.text.empty();
        // A lone icon is centred; beside a caption it stands 8 units in from the left.
        const double ix = alone ? body.center().x - isz / 2 : body.x + 8 * u;
        ArtState st;
        st.time = time_;
        st.tint = b.disabled ? rgb(160, 160, 160) : Color::white();
        artPainter_.draw(art_.find(b.icon), {ix, body.center().y - isz / 2, isz, isz}, st);
        // The caption gets the room from the icon's right edge to 4 units before the body's end.
        // In a body 120 wide and 36 high at scale 1, the icon is 28 wide at 8, so the caption
        // starts at 36 and is 80 wide.
        if (!alone) content = {ix + isz, body.y, body.x + body.w - ix - isz - 4 * u, body.h};
    }
    if (!b.text.empty()) {
        TextOptions o;
        o.fontSize = b.fontSize;
        o.color = look.text;
        o.outline = look.textOutline;
        o.outlineColor = look.outline;
        o.align = Align::Center;
        o.bold = b.style == ButtonStyle::Gold;
        o.scale = sc;
        // The light copy goes first and 1 unit lower, so the dark text covers all but its lower
        // edge. The log call comes after the second text and so reports the real caption.
        if (!look.textOutline) {
            // Engraved: a light line under the dark text.
            TextOptions shade = o;
            shade.color = rgb(255, 246, 214, 200);
            drawText(b.text, {content.x, content.y + 1 * u, content.w, content.h}, shade);
        }
        drawText(b.text, content, o);
        logText(b);
    }
}

// The rectangle is passed in because a popup hands over a different one from its own globalRect().
// Sizes and radii still come from the panel's scale.
void Renderer::drawPanel(const Panel& pn, Rect r, Color tint) {
    if (r.w <= 0 || r.h <= 0 || pn.style == PanelStyle::None) return;
    Painter& p = painter_;
    const Vec2 sc = pn.globalScale();
    const double u = std::min(sc.x, sc.y);
    // A fill with alpha 0 stands for no fill, and the style's own colours are used. Any other
    // alpha replaces the body colour but not the rims and lines.
    const bool own = pn.fill.a > 0;
    const auto paintPanel = [&](Rect box, double k) {
        const double rad = pn.radius * k;
        switch (pn.style) {
            case PanelStyle::Frame: {
                p.fillRoundRect({box.x, box.y + 3 * k, box.w, box.h}, rad, rgb(10, 4, 2, 110));
                p.fillRoundRect(box, rad, rgb(246, 204, 110), rgb(168, 106, 38));
                // The body is set in by 3 units, which leaves that much of the gold below it
                // showing as the rim. The thin line follows another 3 units in, 6 from the outer
                // edge.
                const Rect in{box.x + 3 * k, box.y + 3 * k, box.w - 6 * k, box.h - 6 * k};
                if (own) {
                    p.fillRoundRect(in, std::max(1.0, rad - 3 * k), pn.fill, darken(pn.fill, 0.25));
                } else {
                    p.fillRoundRect(in, std::max(1.0, rad - 3 * k), rgb(120, 42, 32),
                                    rgb(64, 20, 18));
                }
                p.strokeRoundRect({in.x + 3 * k, in.y + 3 * k, in.w - 6 * k, in.h - 6 * k},
                                  std::max(1.0, rad - 6 * k), 1 * k, rgb(250, 206, 120, 150));
                cornerOrnaments(p, box, 9 * k, 3.2 * k, rgb(255, 216, 120));
                break;
            }
            case PanelStyle::Dark: {
                p.fillRoundRect(box, rad, own ? pn.fill : rgb(20, 12, 8, 190),
                                own ? pn.fill : rgb(34, 20, 12, 205));
                p.strokeRoundRect(box, rad, 1.2 * k, rgb(214, 164, 86, 160));
                break;
            }
            case PanelStyle::Paper: {
                p.fillRoundRect({box.x, box.y + 2 * k, box.w, box.h}, rad, rgb(20, 8, 2, 70));
                const Color top = own ? pn.fill : rgb(252, 244, 224);
                p.fillRoundRect(box, rad, top, own ? darken(pn.fill, 0.08) : rgb(236, 218, 184));
                p.strokeRoundRect(box, rad, 1.6 * k, rgb(150, 100, 52));
                p.strokeRoundRect({box.x + 4 * k, box.y + 4 * k, box.w - 8 * k, box.h - 8 * k},
                                  std::max(1.0, rad - 4 * k), 0.8 * k, rgb(196, 150, 90, 130));
                break;
            }
            case PanelStyle::Flat:
                p.fillRoundRect(box, rad, own ? pn.fill : rgb(255, 255, 255, 40));
                break;
            case PanelStyle::None:
                break;
        }
    };
    // The layered frames (a shadow, a rim, a body, a line, ornaments) are
    // drawn once at their size and kept; a plain body is one fill, cheaper
    // drawn than copied.
    // Their solid part is measured when the picture is made: a still backdrop
    // under it need not be copied there.
    const PanelPicture pic = panelPicture(pn, r);
    if (!pic.key.empty()) {
        // The margin was made as 4 * q in panelPicture(), so this recovers the picture's scale.
        // The two must change together.
        const double q = pic.margin / 4;
        if (pictures_.draw(
                pic.key, pic.size, pic.margin, r, [&](Rect box) { paintPanel(box, q); }, true))
            return;
    }
    // Dark and Flat panels always come here, as their key is empty; Frame and Paper do when the
    // cache could not supply the picture.
    paintPanel(r, u);
}

// The key holds what paintPanel reads from the panel: style, fill and radius. The size goes beside
// it, with the scale rounded to quarters as for buttons. A new field that alters the painting must
// join the key, or panels that differ in it would share a picture.
Renderer::PanelPicture Renderer::panelPicture(const Panel& pn, Rect r) {
    if (pn.style != PanelStyle::Frame && pn.style != PanelStyle::Paper) return {};
    const Vec2 sc = pn.globalScale();
    const double u = std::min(sc.x, sc.y);
    const double q = std::max(0.25, std::round(u * 4) / 4);
    const Color f = pn.fill;
    return {"panel|" + std::to_string(static_cast<int>(pn.style)) + "|" + std::to_string(f.r) +
                "," + std::to_string(f.g) + "," + std::to_string(f.b) + "," + std::to_string(f.a) +
                "|" + std::to_string(pn.radius),
            {r.w / sc.x * q, r.h / sc.y * q},
            4 * q};
}

// Dims what lies behind, then draws either a simple panel or the full frame with its paper and
// title band.
void Renderer::drawPopup(const Popup& pop, Color tint) {
    Painter& p = painter_;
    // Comes before the size check, so a popup with no area still dims the frame.
    if (pop.dim) {
        // What is behind is dimmed (the whole frame, once per popup).
        p.fillRect({0, 0, SceneTree::kWidth, SceneTree::kHeight}, rgb(6, 2, 0, 150));
    }
    const Rect r = pop.Node::globalRect();
    if (r.w <= 0 || r.h <= 0) return;
    // Other styles have no title band and go through the common panel code, with the plain node
    // rectangle taken above.
    if (pop.style != PanelStyle::Frame) {
        drawPanel(pop, r, tint);
        return;
    }
    const double u = std::min(pop.globalScale().x, pop.globalScale().y);
    const double rad = pop.radius * u * 1.2;
    // A lacquered frame around a sheet of paper, with a red title band.
    p.glow({r.center().x, r.center().y + 8 * u}, r.w * 0.62, r.h * 0.58, rgb(0, 0, 0, 120));
    p.fillRoundRect(r, rad, rgb(178, 54, 40), rgb(112, 28, 22));
    p.strokeRoundRect(r, rad, 1.4 * u, rgb(70, 16, 10));
    p.strokeRoundRect({r.x + 3 * u, r.y + 3 * u, r.w - 6 * u, r.h - 6 * u}, rad - 3 * u, 1.6 * u,
                      rgb(250, 206, 112));
    // The frame and band the theme describes, so titles laid out by the
    // screens sit in the band drawn here.
    const double inset = theme::kFrameInset * u;
    // The paper is the red frame less the inset on each side, so the frame shows all round it.
    const Rect paper{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
    const Color paperTop = pop.fill.a > 0 ? pop.fill : rgb(252, 243, 222);
    p.fillRoundRect(paper, std::max(1.0, rad - inset), paperTop,
                    pop.fill.a > 0 ? darken(pop.fill, 0.08) : rgb(238, 220, 186));
    // A low popup gets no band, as it would take up too much of the paper.
    if (r.h > theme::kBandMinHeight * u) {
        const double bandH = theme::kTitleBandHeight * u;
        const Rect band{paper.x, paper.y, paper.w, bandH};
        p.fillRoundRect(band, std::max(1.0, rad - inset), rgb(186, 58, 40), rgb(146, 36, 28));
        // Squares off the band's lower corners, which the rounded fill above has cut: the flat
        // strip covers the bottom 40 percent, 16 units of a band 40 high, in the gradient's end
        // colour.
        p.fillRect({band.x, band.y + bandH * 0.6, band.w, bandH * 0.4}, rgb(146, 36, 28));
        p.line({band.x, band.y + bandH}, {band.x + band.w, band.y + bandH}, 2 * u,
               rgb(240, 190, 96));
        p.line({band.x, band.y + bandH + 2.5 * u}, {band.x + band.w, band.y + bandH + 2.5 * u},
               0.8 * u, rgb(200, 140, 70, 160));
        // Cloud curls at both ends of the band.
        for (double side : {0.0, 1.0}) {
            // Each curl is centred 16 units in from its end of the band.
            const double cx = side == 0 ? band.x + 16 * u : band.x + band.w - 16 * u;
            const double cy = band.y + bandH / 2;
            std::vector<Vec2> curl;
            // A spiral of 21 points. The angle grows to 8.4 radians, about one and a third turns,
            // while the radius grows from 1.5 to 9.9 units. The right curl negates the cosine and
            // so mirrors the left one.
            for (int k = 0; k <= 20; ++k) {
                const double a = k * 0.42;
                const double rr = (1.5 + k * 0.42) * u;
                curl.push_back(
                    {cx + (side == 0 ? 1 : -1) * std::cos(a) * rr, cy + std::sin(a) * rr});
            }
            p.polyline(curl, 1.6 * u, rgb(250, 206, 112, 200));
        }
    }
    // Drawn last, so the diamonds lie on top of the frame's gold line and the paper.
    cornerOrnaments(p, r, 4 * u, 3 * u, rgb(255, 222, 130));
}

// The bar's picture depends on its size, colour and the filled length in pixels, not on the exact
// value, so small changes of the value often reuse the picture. The numbers are drawn over it.
void Renderer::drawProgressBar(const ProgressBar& bar, Color tint) {
    const Rect r = bar.globalRect();
    if (r.w <= 0 || r.h <= 0) return;
    Painter& p = painter_;
    const double u = std::min(bar.globalScale().x, bar.globalScale().y);
    const Color fc = Painter::multiply(bar.fillColor, tint.withAlpha(255));
    // The fill is kept to whole device pixels so that a bar at one value is
    // one cached picture.
    const Vec2 sc = bar.globalScale();
    const double q = std::max(0.25, std::round(u * 4) / 4);
    const Vec2 size{r.w / sc.x * q, r.h / sc.y * q};
    // The bar's inside is its width less 2 units at each end. With 100 units inside, a ratio of
    // 0.333 and a pixel scale of 2, 66.6 pixels round to 67.
    const double fillPx = std::round((size.x - 4 * q) * bar.ratio() * p.pixelScale());
    // Turns the rounded pixels back into a share of the inside, 67 / 2 / 100 = 0.335 in that
    // example. A bar with no room inside gets 0, which avoids the division.
    const double k = size.x - 4 * q > 0 ? fillPx / p.pixelScale() / (size.x - 4 * q) : 0;
    const auto paintBar = [&](Rect box, double uu) {
        const double rad = std::min(box.h / 2, 8.0 * uu);
        p.fillRoundRect(box, rad, rgb(20, 12, 8, 210), rgb(44, 28, 18, 210));
        p.strokeRoundRect(box, rad, 1 * uu, rgb(150, 104, 52, 220));
        const Rect in{box.x + 2 * uu, box.y + 2 * uu, (box.w - 4 * uu) * k, box.h - 4 * uu};
        // A sliver of half a unit or less is left out. Above that, the corner radius is held to
        // half the fill's width, so a nearly empty bar keeps a sound shape.
        if (in.w > 0.5) {
            const double fr = std::min(std::max(0.5, rad - 2 * uu), in.w / 2);
            p.fillRoundRect(in, fr, lighten(fc, 0.25), darken(fc, 0.2));
            p.fillRoundRect(
                {in.x + 1 * uu, in.y + 0.5 * uu, std::max(0.0, in.w - 2 * uu), in.h * 0.45}, fr,
                rgb(255, 255, 255, 90), rgb(255, 255, 255, 20));
        }
    };
    // The filled pixels stand for the value here, so each step of one pixel has its own picture.
    const std::string key = "bar|" + std::to_string(fc.r) + "," + std::to_string(fc.g) + "," +
                            std::to_string(fc.b) + "|" + std::to_string(static_cast<int>(fillPx));
    if (!pictures_.draw(key, size, 1, r, [&](Rect box) { paintBar(box, q); })) paintBar(r, u);
    if (bar.showText) {
        TextOptions o;
        // Dividing by the scale gives the unscaled height, because o.scale applies the scale
        // again. A bar 20 high gets size 14; one 10 high would get 7.2 and is raised to 9.
        o.fontSize = static_cast<int>(std::clamp(r.h / u * 0.72, 9.0, 16.0));
        o.align = Align::Center;
        o.scale = bar.globalScale();
        drawText(numberText(bar.value) + "/" + numberText(bar.maxValue), r, o);
    }
}

// Draws the box at the left, centred in the row, and the text in the rest of the width.
void Renderer::drawCheckBox(const CheckBox& cb, Color tint) {
    const Rect r = cb.globalRect();
    Painter& p = painter_;
    const double u = std::min(cb.globalScale().x, cb.globalScale().y);
    // The box is at most 22 units and never higher than the row: in a row 30 high at scale 1 it
    // starts 4 units down.
    const double side = std::min(22.0 * u, r.h);
    const Rect box{r.x, r.y + (r.h - side) / 2, side, side};
    p.fillRoundRect({box.x, box.y + 1.5 * u, side, side}, 4 * u, rgb(0, 0, 0, 70));
    // The jade body needs both checked and enabled. A disabled box that is checked keeps the grey
    // body and shows a grey tick, so its state can still be read.
    if (cb.checked && !cb.disabled) {
        p.fillRoundRect(box, 4 * u, rgb(86, 200, 150), rgb(30, 130, 92));
    } else {
        p.fillRoundRect(box, 4 * u, cb.disabled ? rgb(200, 196, 190) : rgb(255, 250, 236),
                        cb.disabled ? rgb(170, 166, 160) : rgb(236, 222, 196));
    }
    p.strokeRoundRect(box, 4 * u, 1.5 * u, cb.disabled ? rgb(130, 126, 120) : rgb(140, 90, 40));
    if (cb.checked) {
        const Color mark = cb.disabled ? rgb(120, 116, 110) : Color::white();
        // The tick's points are shares of the side, so it grows with the box. With a side of 22 it
        // runs from (4.8, 11.4) down to (9.2, 15.8) and up to (17.6, 6.2).
        p.polyline({{box.x + side * 0.22, box.y + side * 0.52},
                    {box.x + side * 0.42, box.y + side * 0.72},
                    {box.x + side * 0.8, box.y + side * 0.28}},
                   2.4 * u, mark);
    }
    if (!cb.text.empty()) {
        TextOptions o;
        o.fontSize = 15;
        o.color = cb.disabled ? rgb(190, 186, 180)
                              : Painter::multiply(Color::white(), tint.withAlpha(255));
        o.scale = cb.globalScale();
        // Starts 6 units after the box: a row 120 wide leaves 92 for the text.
        drawText(cb.text, {box.x + side + 6 * u, r.y, r.w - side - 6 * u, r.h}, o);
        logText(cb);
    }
}

// Draws the field, then its text inside a clip. Along the way textW becomes the caret's distance
// from the left of the inner box; it stays 0 when the field is empty, so the caret then stands at
// the start, over any placeholder.
void Renderer::drawTextField(const TextField& f, Color tint) {
    const Rect r = f.globalRect();
    if (r.w <= 0 || r.h <= 0) return;
    Painter& p = painter_;
    const double u = std::min(f.globalScale().x, f.globalScale().y);
    const double rad = std::min(8.0 * u, r.h / 2);
    if (f.focused)
        p.softRing(r.center(), r.w / 2 + 3 * u, r.h / 2 + 3 * u, 6 * u, rgb(255, 196, 70, 0));
    p.fillRoundRect(r, rad, rgb(255, 251, 240), rgb(244, 232, 208));
    p.strokeRoundRect(r, rad, (f.focused ? 2.2 : 1.5) * u,
                      f.focused ? rgb(236, 160, 34) : rgb(150, 100, 52));
    const Rect inner{r.x + 8 * u, r.y, r.w - 16 * u, r.h};
    // Follows the height within limits: 40 high gives 18.4, cut to 18.
    const int fontSize = static_cast<int>(std::clamp(r.h / u * 0.46, 12.0, 20.0));
    std::string shown = f.text;
    if (f.secret) {
        shown.clear();
        // One dot for each character and not for each byte, so a name of three Chinese characters
        // shows three dots, not nine.
        for (std::size_t i = 0; i < utf8::length(f.text); ++i) shown += "\u25CF";
    }
    // A secret field shows no word being composed: the keyboard's own strip does.
    const std::string& composing = f.secret ? std::string() : f.composing;
    TextOptions o;
    o.fontSize = fontSize;
    o.outline = false;
    o.scale = f.globalScale();
    // Text that is longer than the field is drawn past its edges on purpose, and this cuts it off.
    // The clip is popped at the end, so no return may be added between.
    p.pushClip(inner);
    double textW = 0;
    if (shown.empty() && composing.empty()) {
        if (!f.placeholder.empty()) {
            o.color = rgb(168, 146, 122);
            drawText(f.placeholder, inner, o);
        }
    } else {
        o.color = rgb(52, 32, 16);
        const int px = std::max(1, static_cast<int>(std::lround(fontSize * painter_.pixelScale())));
        // The measure is in device pixels; dividing by the pixel scale and applying the node's
        // scale brings it to frame units. 300 pixels at pixel scale 2 and scale 1 make 150. The
        // word being composed is included, so it scrolls with the rest.
        const double full =
            text_.measure(shown + composing, px) / painter_.pixelScale() * f.globalScale().x;
        // A long text shows its end, where the caret is.
        Rect at = inner;
        // Shifts a long text left until its end is 2 units short of the right edge: 200 wide in a
        // room of 150 starts 52 units before the inner box.
        if (full > inner.w) at.x = inner.x + inner.w - full - 2 * u;
        at.w = std::max(inner.w, full);
        o.fit = false;  // the field scrolls its text itself
        textW = drawText(shown, at, o);
        if (!composing.empty()) {
            // The word being composed follows the text, underlined, until it is chosen.
            Rect cat = at;
            cat.x = at.x + textW;
            // Kept at 1 or more, so rounding in the measure cannot leave the word an empty or
            // negative box.
            cat.w = std::max(1.0, at.w - textW);
            o.color = rgb(120, 64, 20);
            const double cw = drawText(composing, cat, o);
            const double y = r.y + r.h * 0.5 + fontSize * u * 0.62;
            p.line({cat.x, y}, {cat.x + cw, y}, 1.4 * u, rgb(120, 64, 20));
            textW += cw;
        }
        // Changes the width into an offset from the inner box: a text of 200 shifted by -52 ends
        // at 148, where the caret follows.
        textW = at.x - inner.x + textW;
    }
    // Shown for the first 0.6 of each second. The signature tests the same condition, and the two
    // must stay alike or the blink would not be drawn anew.
    if (f.focused && std::fmod(time_, 1.0) < 0.6) {
        // One unit after the text, but never beyond the inner box, where the clip would hide it.
        const double x = inner.x + std::min(inner.w - 1 * u, textW + 1 * u);
        p.line({x, r.y + r.h * 0.22}, {x, r.y + r.h * 0.78}, 1.6 * u, rgb(60, 36, 16));
    }
    p.popClip();
}

// Shows the position only when there is something to scroll.
void Renderer::drawScrollBar(const ScrollBox& s) {
    const double max = s.maxScroll();
    if (max <= 0) return;
    const Rect r = s.globalRect();
    const double u = std::min(s.globalScale().x, s.globalScale().y);
    // The whole content is the visible height plus the part that can be scrolled away, the latter
    // scaled to frame units: 200 visible and 300 to scroll make 500.
    const double content = r.h + max * s.globalScale().y;
    // The thumb is to the view as the view is to the content, 200 * 200 / 500 = 80 here, but at
    // least 20 units so that it stays visible in a very long list.
    const double thumbH = std::max(20 * u, r.h * r.h / content);
    // The thumb travels over the height it does not fill: scrolled 150 of 300, it starts 60 down,
    // half of 120. The clamp keeps it inside when the position runs past either end.
    const double y = r.y + (r.h - thumbH) * std::clamp(s.scrollY / max, 0.0, 1.0);
    const Rect track{r.x + r.w - 4 * u, r.y + 2 * u, 3 * u, r.h - 4 * u};
    painter_.fillRoundRect(track, 1.5 * u, rgb(60, 36, 16, 50));
    painter_.fillRoundRect({track.x - 0.5 * u, y, 4 * u, thumbH}, 2 * u, rgb(176, 120, 56, 190));
}

// Lays the swatches out in an even grid over the whole rectangle and marks the chosen one.
void Renderer::drawColorPicker(const ColorPicker& c, Color tint) {
    const Rect r = c.globalRect();
    if (r.w <= 0 || r.h <= 0) return;
    Painter& p = painter_;
    const double u = std::min(c.globalScale().x, c.globalScale().y);
    p.fillRoundRect(r, 8 * u, rgb(36, 22, 14, 220), rgb(24, 14, 8, 230));
    p.strokeRoundRect(r, 8 * u, 1.2 * u, rgb(214, 164, 86, 170));
    const double cw = r.w / ColorPicker::kColumns, ch = r.h / ColorPicker::kRows;
    // The gap is taken off every side of a cell: a cell of 30 by 20 has a gap of 2.4 and a swatch
    // of 25.2 by 15.2.
    const double gap = std::min(cw, ch) * 0.12;
    for (int row = 0; row < ColorPicker::kRows; ++row) {
        for (int col = 0; col < ColorPicker::kColumns; ++col) {
            const Color sw = ColorPicker::swatch(col, row);
            const Rect cell{r.x + col * cw + gap, r.y + row * ch + gap, cw - 2 * gap, ch - 2 * gap};
            p.fillRoundRect(cell, 3 * u, lighten(sw, 0.08), darken(sw, 0.08));
            // Alpha is left out of the comparison, so a colour that differs from a swatch only in
            // alpha still marks it. A colour that matches no swatch leaves the grid unmarked.
            if (sw.r == c.color.r && sw.g == c.color.g && sw.b == c.color.b) {
                p.strokeRoundRect(
                    {cell.x - 1.5 * u, cell.y - 1.5 * u, cell.w + 3 * u, cell.h + 3 * u}, 4 * u,
                    2.4 * u, Color::white());
                // The dark outline goes round the white one, so the mark stands out against light
                // and dark surroundings alike.
                p.strokeRoundRect(
                    {cell.x - 3.5 * u, cell.y - 3.5 * u, cell.w + 7 * u, cell.h + 7 * u}, 5 * u,
                    1.2 * u, rgb(40, 20, 10));
            }
        }
    }
}

}  // namespace xiyou
