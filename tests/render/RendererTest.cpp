// The tree walk and the widgets' drawing, on small hand-made trees.
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"
#include "render/Renderer.h"
#include "scene/Button.h"
#include "scene/Shapes.h"
#include "scene/Sprite.h"

namespace xiyou {
namespace {

using testing::RenderFixture;

// Each test builds a small scene by hand, draws it through the fixture into the 360 by 640
// picture, then checks either pixels or the counters of the last frame. A change to a node shows
// only after the next draw(), so the tests go change, draw, check. surface() is the live picture
// and the next draw paints over it; a frame to be compared later has to be taken with snapshot()
// and freed by the test.
class RendererTest : public RenderFixture {
protected:
    // Declared before the tree, which is built from it: members are made in this order and
    // destroyed in reverse, so the loop is there for the tree's whole life.
    Loop loop;
    SceneTree tree{loop};
    Node& root() { return tree.root(); }
};

TEST_F(RendererTest, HiddenSubtreesAndClearNodesAreNotDrawn) {
    auto& a = root().add<Panel>("a", Vec2{100, 100});
    a.position = {10, 10};
    auto& child = a.add<Label>("t", "看得见", 16);
    child.size = {100, 30};
    draw(tree);
    EXPECT_EQ(renderer->lastFrame().nodesDrawn, 2);
    // Only the parent is hidden, yet the count falls from 2 to 0: the walk doesn't go into a
    // hidden node, whatever the child's own flag says. A tint alpha of 0 further down has the same
    // effect.
    a.visible = false;
    draw(tree);
    EXPECT_EQ(renderer->lastFrame().nodesDrawn, 0);
    a.visible = true;
    a.tint.a = 0;
    draw(tree);
    EXPECT_EQ(renderer->lastFrame().nodesDrawn, 0);
    // A node off the frame is skipped, its children still looked at.
    a.tint.a = 255;
    a.position = {1000, 10};
    // Positions add up from the parent: 1000 - 995 puts the label at x = 5, on the frame, while
    // its panel lies far past the right edge at 360. Hence one node culled and one drawn.
    child.position = {-995, 0};
    draw(tree);
    EXPECT_EQ(renderer->lastFrame().nodesCulled, 1);
    EXPECT_EQ(renderer->lastFrame().nodesDrawn, 1);
}

// The overdraw count: what each draw fills inside the clip, a pixel filled
// twice counted twice, over the frame's area.
TEST_F(RendererTest, TheFilledAreaCountsWhatEachDrawCoversInsideTheClip) {
    Painter& p = renderer->painter();
    // The texture's pixels are never filled in, since these cases measure only the area that a
    // copy covers.
    SDL_Texture* tex = SDL_CreateTexture(target->renderer(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, 8, 8);
    ASSERT_NE(tex, nullptr);
    const double frame = 360.0 * 640.0;
    struct Case {
        const char* what;
        std::function<void()> draw;
        double area;
    };
    const Case cases[] = {
        {"the whole frame",
         [&] {
             p.fillRect({0, 0, 360, 640}, Color::white());
         },
         frame},
        {"a rect half off the left edge",
         [&] {
             // Runs from x = -50 to 50, so 50 of its 100 columns are on the frame: 50 * 10 = 500.
             p.fillRect({-50, 0, 100, 10}, Color::white());
         },
         500},
        {"a rect twice",
         [&] {
             p.fillRect({10, 10, 10, 10}, Color::white());
             p.fillRect({10, 10, 10, 10}, Color::white());
         },
         200},
        {"a triangle cut by the bottom edge",
         [&] {
             // Both legs are 80 long, an area of 3200. The frame ends at y = 640, and what lies
             // below it is a smaller triangle with legs of 40, an area of 800.
             p.triangle({0, 600}, {80, 600}, {0, 680}, Color::white());
         },
         3200 - 800},
        {"a copy in a clip",
         [&] {
             p.pushClip({0, 0, 20, 20});
             // The copy starts at (10, 10) and the clip ends at (20, 20), which leaves 10 * 10 =
             // 100. The clip has to be popped again or it would cut the cases that follow.
             p.texture(tex, {10, 10, 40, 40});
             p.popClip();
         },
         100},
        {"a copy wholly outside",
         [&] {
             p.texture(tex, {400, 0, 40, 40});
         },
         0},
        {"transparent: nothing sent",
         [&] {
             p.fillRect({0, 0, 50, 50}, Color{0, 0, 0, 0});
         },
         0},
    };
    p.setCountingFill(true);
    for (const Case& c : cases) {
        // The count adds up over draws, so without a reset each case would include the area of
        // those before it.
        p.resetCounters();
        c.draw();
        EXPECT_NEAR(p.filledArea(), c.area, 0.5) << c.what;
    }
    // A frame: the clear and a backdrop filling it are two frames' worth
    // (with its moving pieces over it); the first frame also bakes its still
    // layer, which fills the frame at least once more.
    auto& bg = root().add<Sprite>("bg", "bg-start", Vec2{360, 640});
    bg.position = {180, 320};  // centred
    draw(tree);
    // Has to come from the first frame that shows the backdrop: the next one copies the layer
    // already made and so fills less.
    const double baking = renderer->lastFrame().overdraw;
    draw(tree);
    const double cached = renderer->lastFrame().overdraw;
    EXPECT_GE(cached, 2.0);
    EXPECT_LT(cached, 2.5);
    EXPECT_GT(baking, cached + 1.0);
    p.setCountingFill(false);
    draw(tree);
    EXPECT_EQ(renderer->lastFrame().overdraw, 0) << "not counted unless asked";
    SDL_DestroyTexture(tex);
}

TEST_F(RendererTest, ScrollBoxClipsItsContent) {
    auto& box = root().add<ScrollBox>("s", Vec2{200, 100});
    box.position = {50, 100};
    auto& p = box.content().add<Panel>("p", Vec2{200, 400}, PanelStyle::Flat);
    p.fill = {255, 0, 0, 255};
    p.radius = 0;
    draw(tree);
    EXPECT_EQ(pixel(150, 150), 0xFF0000u);
    EXPECT_NE(pixel(150, 250), 0xFF0000u) << "below the box: clipped";
    EXPECT_NE(pixel(150, 90), 0xFF0000u);
    // Asks for more than there is: the content is 400 high in a box of 100, so the offset stops at
    // 400 - 100 = 300. The panel then ends exactly at the box's lower edge, and the pixel at y =
    // 150 is still red.
    box.scrollTo(1000);
    EXPECT_DOUBLE_EQ(box.scrollY, 300);
    draw(tree);
    EXPECT_EQ(pixel(150, 150), 0xFF0000u);
    // Content scrolled out of the box is not drawn at all.
    auto& far = box.content().add<Label>("far", "远", 16);
    // At the top of content scrolled by 300, so it lands at y = 100 - 300 = -200, above both the
    // box and the frame.
    far.position = {0, 0};
    far.size = {50, 20};
    draw(tree);
    EXPECT_GE(renderer->lastFrame().nodesCulled, 1);
}

TEST_F(RendererTest, ButtonStatesLookDifferent) {
    const ButtonStyle styles[] = {ButtonStyle::Primary, ButtonStyle::Secondary, ButtonStyle::Gold,
                                  ButtonStyle::Danger, ButtonStyle::Icon};
    for (ButtonStyle st : styles) {
        // A loop and tree for each style, so that no press or disabled state is carried over from
        // the style before.
        Loop l;
        SceneTree t(l);
        auto& b = t.root().add<Button>("b", "确定", Vec2{120, 44});
        b.position = {100, 100};
        b.style = st;
        b.icon = st == ButtonStyle::Icon ? "icon-pause" : "";
        draw(t);
        SDL_Surface* normal = snapshot();
        b.pointerDown({});
        draw(t);
        SDL_Surface* down = snapshot();
        // The press is taken back before disabling, so the third picture differs from the normal
        // one through the disabled look alone.
        b.pointerCancel();
        b.disabled = true;
        draw(t);
        // The button's rectangle with a few pixels around it, for edges or shadows drawn just
        // outside.
        const SDL_Rect area{96, 96, 128, 54};
        EXPECT_GT(differing(normal, down, area), 300) << static_cast<int>(st);
        EXPECT_GT(differing(normal, surface(), area), 300) << static_cast<int>(st);
        SDL_FreeSurface(normal);
        SDL_FreeSurface(down);
    }
}

TEST_F(RendererTest, LabelsAlignInTheirBox) {
    auto& l = root().add<Label>("l", "西", 20);
    l.size = {300, 40};
    l.position = {30, 100};
    l.color = {255, 0, 0, 255};
    l.outline = false;
    // First and last columns holding clearly red ink; one such pixel is enough for a column.
    // Without any ink both stay -1, which fails the checks for every alignment.
    auto inkColumns = [&] {
        int first = -1, last = -1;
        for (int x = 0; x < 360; ++x) {
            for (int y = 100; y < 140; ++y) {
                const std::uint32_t p = pixel(x, y);
                if (((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 80) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
            }
        }
        return std::make_pair(first, last);
    };
    draw(tree);
    auto [l0, l1] = inkColumns();
    // The box spans x = 30 to 330, so its middle is 180. The few pixels of slack at either side
    // are for the blank margin that a glyph carries within its own width.
    EXPECT_GE(l0, 30);
    EXPECT_LT(l0, 36);
    l.align = Align::Center;
    draw(tree);
    auto [c0, c1] = inkColumns();
    EXPECT_NEAR((c0 + c1) / 2.0, 180, 3);
    l.align = Align::Right;
    draw(tree);
    auto [r0, r1] = inkColumns();
    EXPECT_LE(r1, 330);
    EXPECT_GT(r1, 324);
}

TEST_F(RendererTest, ALabelsOutlineTakesTheWidthAndColourAsked) {
    auto& back = root().add<Panel>("back", Vec2{200, 60}, PanelStyle::Flat);
    back.fill = {255, 255, 255, 255};
    back.radius = 0;
    back.position = {80, 100};
    auto& l = back.add<Label>("n", "-103", 16);
    l.size = {200, 60};
    l.align = Align::Center;
    l.bold = true;
    l.color = {255, 90, 70, 255};
    // Pixels as dark as a near-black rim (the red fill and the white are far lighter).
    auto dark = [&] {
        int n = 0;
        for (int y = 100; y < 160; ++y) {
            for (int x = 80; x < 280; ++x) n += luma(pixel(x, y)) < 45;
        }
        return n;
    };
    l.outline = false;
    draw(tree);
    // With no outline nothing counts as dark, so the later counts come from the rim alone.
    EXPECT_EQ(dark(), 0);
    l.outline = true;
    l.outlineWidth = 2;
    l.outlineColor = {12, 6, 2, 255};
    draw(tree);
    const int wide = dark();
    l.outlineWidth = 1;
    draw(tree);
    const int thin = dark();
    // Keeps the comparison below meaningful: with no thin rim at all, a few dark pixels of the
    // wide one would satisfy it.
    EXPECT_GT(thin, 20);
    EXPECT_GT(wide, thin * 3 / 2) << "a 2-unit rim covers much more than a 1-unit one";
}

TEST_F(RendererTest, CentredPopupDimsWhatIsBehind) {
    auto& bg = root().add<Panel>("bg", Vec2{360, 640}, PanelStyle::Flat);
    bg.fill = {200, 200, 200, 255};
    bg.radius = 0;
    auto& pop = root().add<Popup>("pop", Vec2{200, 200});
    // The popup is in the tree but not yet opened, so the grey must come through unchanged.
    draw(tree);
    EXPECT_EQ(pixel(10, 10), 0xC8C8C8u);
    pop.popupCentered();
    draw(tree);
    EXPECT_LT(luma(pixel(10, 10)), 120);
    // Centred, the popup covers x = 80 to 280 and y = 220 to 420. This point is inside it, while
    // (10, 10) shows only the dimmed background.
    EXPECT_GT(luma(pixel(180, 330)), 190) << "its paper is light";
    pop.dim = false;
    draw(tree);
    EXPECT_EQ(pixel(10, 10), 0xC8C8C8u);
}

TEST_F(RendererTest, WidgetsDrawInsideTheirRectangles) {
    auto& bar = root().add<ProgressBar>("bar", Vec2{200, 16});
    bar.position = {20, 20};
    bar.value = 50;
    bar.fillColor = {0, 200, 0, 255};
    auto& check = root().add<CheckBox>("c", "自动");
    check.position = {20, 60};
    check.checked = true;
    auto& field = root().add<TextField>("f", Vec2{200, 36});
    field.position = {20, 100};
    field.placeholder = "请输入账号";
    auto& picker = root().add<ColorPicker>("p", Vec2{240, 80});
    picker.position = {20, 160};
    draw(tree);
    // The bar is green up to its half and dark after.
    EXPECT_GT((pixel(60, 28) >> 8) & 0xFF, 150u);
    // The bar runs from x = 20 to 220, so its half is at 120: x = 60 is in the filled part and x =
    // 190 in the empty one.
    EXPECT_LT(luma(pixel(190, 28)), 60);
    // The ticked box is jade.
    const std::uint32_t box = pixel(26, 81);
    EXPECT_GT((box >> 8) & 0xFF, (box >> 16) & 0xFF);
    // The picker shows its swatches: many colours.
    EXPECT_GT(stats({20, 160, 240, 80}).distinctColours, 40u);
    // A secret field shows dots, not the text.
    field.text = "abc";
    // The text is the same in both frames, so only the secret flag can make them differ.
    field.secret = true;
    draw(tree);
    SDL_Surface* dots = snapshot();
    field.secret = false;
    draw(tree);
    EXPECT_GT(differing(dots, surface(), {20, 100, 200, 36}), 30);
    SDL_FreeSurface(dots);
}

TEST_F(RendererTest, AWordBeingComposedIsDrawnAfterTheTextAndUnderlined) {
    auto& field = root().add<TextField>("f", Vec2{240, 40});
    field.position = {20, 100};
    field.text = "齐天";
    tree.focus(&field);
    const SDL_Rect box{20, 100, 240, 40};
    // Every draw in this test uses the same time, so that a blinking caret can't add differences
    // of its own.
    draw(tree, 0.8);  // the caret is off
    SDL_Surface* plain = snapshot();
    field.composing = "dasheng";
    draw(tree, 0.8);
    SDL_Surface* composing = snapshot();
    EXPECT_GT(differing(plain, composing, box), 60) << "the composed word is drawn";
    // What is shown with the word being composed: the text stays where it was, the word
    // comes after it, and under the word runs a line the plain text does not have.
    int firstChange = 400, underlined = 0;
    // The live picture still holds the frame with the composed word, as nothing was drawn since
    // its snapshot. The scan finds the leftmost column that differs from the plain one.
    for (int y = 100; y < 140; ++y) {
        for (int x = 20; x < 260; ++x) {
            if (luma(pixel(x, y)) == luma(pixelIn(plain, x, y))) continue;
            firstChange = std::min(firstChange, x);
        }
    }
    EXPECT_GT(firstChange, 45) << "the text before the word is unchanged";
    // Looks at 26 columns from just inside the word, in the low rows of the field. A column counts
    // when it is dark now and was light before; asking for 24 of them means a nearly unbroken
    // line, which the strokes of letters alone would hardly give.
    for (int x = firstChange + 4; x < firstChange + 30; ++x) {
        for (int y = 128; y < 139; ++y) {
            if (luma(pixel(x, y)) < 180 && luma(pixelIn(plain, x, y)) > 200) {
                ++underlined;
                break;
            }
        }
    }
    EXPECT_GE(underlined, 24) << "a line runs under the word";
    field.secret = true;
    field.composing = "mima";
    draw(tree, 0.8);
    SDL_Surface* secret = snapshot();
    field.composing.clear();
    draw(tree, 0.8);
    EXPECT_EQ(differing(secret, surface(), box), 0) << "a secret field shows no composed word";
    SDL_FreeSurface(plain);
    SDL_FreeSurface(composing);
    SDL_FreeSurface(secret);
}

TEST_F(RendererTest, ShapesParticlesAndCustomNodesAreDrawn) {
    auto& ring = root().add<Shape>("ring", ShapeType::Ring, Vec2{100, 100});
    ring.position = {100, 100};
    ring.fill = {255, 255, 0, 255};
    ring.thickness = 8;
    draw(tree);
    // The ring is centred on its position with an outer radius of 50, so its top band of 8 covers
    // y = 50 to 58 and y = 54 is the middle of it. The mask leaves blue out of the comparison.
    EXPECT_EQ(pixel(100, 54) & 0xFFFF00u, 0xFFFF00u) << "on the ring";
    EXPECT_NE(pixel(100, 100) & 0xFFFF00u, 0xFFFF00u) << "its middle is open";
    ring.alpha = 0;
    draw(tree);
    EXPECT_NE(pixel(100, 54) & 0xFFFF00u, 0xFFFF00u);

    Rng rng(5);
    auto& sparks = root().add<Particles>("sparks", rng);
    sparks.position = {250, 400};
    sparks.params.amount = 40;
    sparks.params.colorStart = {255, 80, 20, 255};
    sparks.params.colorEnd = {255, 80, 20, 255};
    // Without speed the sparks stay around the emitter at (250, 400), inside the 40 by 40 square
    // compared below. Equal start and end values keep colour and size the same at any age.
    sparks.params.speedMin = sparks.params.speedMax = 0;
    sparks.params.sizeStart = sparks.params.sizeEnd = 30;
    draw(tree);
    SDL_Surface* before = snapshot();
    sparks.emit();
    draw(tree);
    EXPECT_GT(differing(before, surface(), {230, 380, 40, 40}), 200);
    SDL_FreeSurface(before);

    int calls = 0;
    renderer->addCustomDrawer([&](const Node& n, Renderer& r) {
        // False means the hook leaves the node alone, true that it has drawn it.
        if (n.name != "mine") return false;
        ++calls;
        r.painter().fillRect({0, 600, 40, 40}, {0, 0, 255, 255});
        return true;
    });
    // Two nodes share the name the hook looks for, and only the second reports the Custom kind. A
    // count of 1 therefore shows that the kind decides who is offered, not the name.
    root().add<Node>("mine");
    struct CustomNode : Node {
        using Node::Node;
        NodeKind kind() const override { return NodeKind::Custom; }
    };
    root().add<CustomNode>("mine");
    draw(tree);
    EXPECT_EQ(calls, 1) << "plain nodes are not offered to the hooks";
    EXPECT_EQ(pixel(20, 620), 0x0000FFu);
}

}  // namespace
}  // namespace xiyou
