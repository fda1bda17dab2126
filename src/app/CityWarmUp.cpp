#include "app/CityWarmUp.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <string>

#include "city/CityLook.h"
#include "flow/CityOverlay.h"
#include "flow/Game.h"
#include "flow/StartScreen.h"
#include "scene/UiBuilder.h"
#include "wiring/CityFeatures.h"

namespace xiyou {

namespace {

// Free pages of every heap arena back to the system (glibc keeps them for
// reuse otherwise, and a thread's arena keeps what the thread freed).
void releaseFreedHeap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// A piece of its own. Where a piece stands does not matter to the caches
// (its size and look do), so every piece stands inside the frame.
std::unique_ptr<Node> piece(const std::string& name) { return std::make_unique<Node>(name); }

// A medallion of the button table with its caption, as the city shows it.
std::unique_ptr<Node> medallion(const CityButtonRow& row) {
    auto p = piece(row.name);
    citylook::medallion(*p, row);
    return p;
}

// A label in the look of `l` showing `text`.
std::unique_ptr<Node> labelLike(const Label& l, const std::string& text) {
    auto p = piece(l.name);
    auto& c = p->add<Label>(l.name, text, l.fontSize);
    c.position = {0, 0};
    c.size = l.size;
    c.scale = l.scale;
    c.color = l.color;
    c.align = l.align;
    c.vcenter = l.vcenter;
    c.wrap = l.wrap;
    c.outline = l.outline;
    c.outlineWidth = l.outlineWidth;
    c.outlineColor = l.outlineColor;
    c.bold = l.bold;
    return p;
}

}  // namespace

void CityWarmUp::addPickPieces(WarmUp& warm, Game& game) {
    // The pick dims both zone buttons in the frame of the tap.
    if (Screen* start = game.tree.currentScreen()) {
        for (const char* name : {"btnQu1", "btnQu2"}) {
            const auto* b = start->findAs<Button>(name);
            if (!b) continue;
            auto p = piece(name);
            auto& c = p->add<Button>(name, b->text, b->size);
            c.position = {0, 0};
            c.scale = b->scale;
            c.style = b->style;
            c.fontSize = b->fontSize;
            c.icon = b->icon;
            c.disabled = true;
            warm.add(std::move(p));
        }
    }
    // The cover's two lines come with it: their fonts opened at their sizes
    // (what they say is chosen as the cover comes).
    SceneChanger& changer = game.sceneChanger;
    for (const Label* l : {&changer.lblTipMsg(), &changer.lblTipMsg2()}) {
        warm.add(labelLike(*l, "……"));
    }
}

void CityWarmUp::addCityPieces(WarmUp& warm, const CityButtonTable& buttons, Node* overlay) {
    // The biggest piece first: the courtyard's still layer at the window's size,
    // with the hero and the city's name.
    {
        auto p = piece("bg");
        citylook::courtyard(*p);
        warm.add(std::move(p));
    }
    for (const CityButtonRow& row : buttons) {
        if (citylook::laidOut(row.place)) warm.add(medallion(row));
        if (row.place == CityPlace::Hidden && row.name == "btnYSCL") {
            auto p = piece(row.name);
            citylook::privacyLink(*p, row);
            warm.add(std::move(p));
        }
    }
    {
        auto p = piece("pnlChengZhang");
        citylook::growthRow(*p);
        warm.add(std::move(p));
    }
    {
        // The head panel as built, before the record fills it in, its lines
        // showing the glyphs the record will put there.
        auto p = piece("HeadPanel");
        Node& head = citylook::headPanel(*p);
        head.get<Label>("lblZhanLi").text = "战力 0123456789";
        head.get<Label>("lblLiXianShuoMing").text = "离线经验:0123456789/分钟";
        auto& exp = head.get<ProgressBar>("pbJingYan");
        exp.maxValue = 2;
        exp.value = 1;
        warm.add(std::move(p));
    }
    for (Node& (*part)(Node&) : {&citylook::mapName, &citylook::bottomBar}) {
        auto p = piece("part");
        part(*p);
        warm.add(std::move(p));
    }
    if (overlay) warm.addChildrenOf(*overlay);
}

void CityWarmUp::addRecordPieces(WarmUp& warm, Game& game) {
    auto p = piece("HeadPanel");
    Node& head = citylook::headPanel(*p);
    citylook::showRecord(head, game.ggInfo, game.ggjy);
    if (const std::string& name = game.ggInfo.playerData.uname; !name.empty())
        head.get<Label>("lblName").text = name;
    warm.add(std::move(p));
}

CityWarmUp::CityWarmUp(Game& game, Renderer& renderer) : renderer_(renderer), game_(game) {
    warm_ = std::make_unique<WarmUp>(renderer);
    addPickPieces(*warm_, game);
    addCityPieces(*warm_, cityButtonTable(),
                  game.tree.overlayLayer().findAs<CityOverlay>("CityOverlay"));
}

void CityWarmUp::idle(bool drew, bool hadInput, double room, double now) {
    if (!warm_) {
        if (letGoAt_ >= 0 && released_ < 0 && now - letGoAt_ >= kReleaseAfter && !drew &&
            !hadInput) {
            const auto t0 = std::chrono::steady_clock::now();
            releaseFreedHeap();
            released_ =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        return;
    }
    auto* start = dynamic_cast<StartScreen*>(game_.tree.currentScreen());
    if (!start) {
        // The city shows (or another screen): its caches are its own now.
        warm_.reset();
        record_.reset();
        letGoAt_ = now;
        return;
    }
    if (hadInput) return;
    const double budget = std::min(kBudget, room - kMargin);
    // The pick dims the zone buttons as it reads the saves.
    const auto* zone = start->findAs<Button>("btnQu1");
    if (!record_ && zone && zone->disabled) {
        record_ = std::make_unique<WarmUp>(renderer_);
        addRecordPieces(*record_, game_);
    }
    if (record_ && !record_->done()) {
        // The cover's turns draw every time: the record's pieces take their room.
        if (budget > 0) record_->step(budget, now);
        return;
    }
    if (drew) return;
    if (budget > 0) warm_->step(budget, now);
}

}  // namespace xiyou
