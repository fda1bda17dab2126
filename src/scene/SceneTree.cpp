/*
 * Routes input through the node tree and applies the changes that handlers ask for. A press is
 * hit-tested from the top down and its control is captured; drags and the release then go to that
 * control, or to a scroll box that takes the gesture over. Most input entry points end in
 * applyDeferred, which runs queued work and then removes freed nodes, so a node freed inside a
 * handler stays in memory until that handler is done. Controls, fields and popups are held through
 * Ref, which reads as null once the node is freed.
 */
#include "scene/SceneTree.h"

#include <algorithm>

#include "engine/Utf8.h"
#include "scene/FeaturePopup.h"
#include "scene/NodePool.h"
#include "scene/Sprite.h"
#include "scene/Widgets.h"

namespace xiyou {

double SceneTree::ambientRate() const {
    return resting_ ? kDecorationStepRate / 2 : kDecorationStepRate;
}

namespace {
// Movement after which a press inside a scroll box becomes a scroll.
constexpr double kScrollSlop = 8;

bool clippedOut(const Node& n, Vec2 p) {
    // The walk starts at the parent, so a scroll box is not clipped by its own rectangle, only by
    // those around it.
    for (const Node* a = n.parent(); a; a = a->parent()) {
        if (a->kind() == NodeKind::ScrollBox && !a->globalRect().contains(p)) return true;
    }
    return false;
}

ScrollBox* scrollAncestor(Node* n) {
    for (Node* a = n ? n->parent() : nullptr; a; a = a->parent()) {
        if (auto* s = dynamic_cast<ScrollBox*>(a)) return s;
    }
    return nullptr;
}
}  // namespace

SceneTree::SceneTree(Loop& loop) : loop_(loop), root_(std::make_unique<Node>("root")) {
    // The root gets its tree before the layers are added, so they inherit it. With equal zIndex,
    // the order of the adds is the draw order.
    root_->setTree(this);
    screenLayer_ = &root_->add<Node>("screenLayer");
    overlayLayer_ = &root_->add<Node>("overlayLayer");
    topLayer_ = &root_->add<Node>("topLayer");
}

// Members die in reverse order of declaration, so without the reset the popup stack, the cancel
// handlers and the deferred queue would be gone before the nodes.
SceneTree::~SceneTree() {
    // Children go before the tree they point to.
    root_.reset();
}

void SceneTree::setScreen(std::unique_ptr<Screen> screen) {
    if (current_) {
        // The old screen is only hidden and marked here; it stays a child of the layer until the
        // next sweep.
        current_->queueFree();
        current_ = nullptr;
    }
    captured_ = Ref<Control>();
    focus(nullptr);
    if (!screen) return;
    // Set before the attach, so enteredTree handlers of the new screen already find it as the
    // current one.
    current_ = screen.get();
    screenLayer_->addChild(std::move(screen));
    current_->screenEntered();
}

Control* SceneTree::hitTestIn(Node& n, Vec2 p, bool paused, bool& blocked) {
    if (!n.visible || n.freed()) return nullptr;
    auto* self = dynamic_cast<Control*>(&n);
    auto takes = [&](Control* c) {
        return c->wantsPointer() && c->globalRect().contains(p) && !clippedOut(*c, p);
    };
    auto order = n.drawOrder();
    // Reverse draw order asks the topmost child first, and children come before their parent. A
    // child is tested even where it sticks out of its parent, as only scroll boxes clip.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (Control* c = hitTestIn(**it, p, paused, blocked)) {
            // A frame or picture inside a control that handles presses is
            // part of that control: the press is the holder's.
            if (!c->handlesPress() && self && self->handlesPress() && takes(self) &&
                (!paused || self->processesWhilePaused())) {
                return self;
            }
            return c;
        }
        // A paused control under the point ends the whole search, so the press does not fall
        // through to something behind it.
        if (blocked) return nullptr;
    }
    if (!self || !takes(self)) return nullptr;
    if (paused && !self->processesWhilePaused()) {
        blocked = true;  // the paused game takes no press
        return nullptr;
    }
    return self;
}

Control* SceneTree::hitTest(Vec2 p) {
    bool blocked = false;
    return hitTestIn(*root_, p, loop_.paused(), blocked);
}

void SceneTree::pointerDown(Vec2 p) {
    loop_.handlerBegins();
    Control* c = hitTest(p);
    pressAt_ = p;
    scrolling_ = false;
    captured_ = Ref<Control>(c);
    // Focus is dropped before the control gets the press, so focus taken by its handler is not
    // cleared again.
    if (TextField* f = focused(); f && f != c) focus(nullptr);
    if (c) c->pointerDown(p);
    applyDeferred();
}

void SceneTree::pointerDrag(Vec2 p) {
    Control* c = captured_.get();
    if (!c) return;
    // A move of exactly 8 is still a press; only more than that starts a scroll.
    if (!scrolling_ && p.distanceTo(pressAt_) > kScrollSlop) {
        if (ScrollBox* s = scrollAncestor(c); s && c->kind() != NodeKind::ColorPicker) {
            c->pointerCancel();
            scrolling_ = true;
            captured_ = Ref<Control>(s);
            // The scroll box gets the original press point, so the slop is not lost: pressed at y
            // 300 and dragged to 310, it sees the full 10 units. The cancel before it ends the
            // first control's press.
            s->pointerDown(pressAt_);
            c = s;
        }
    }
    c->pointerDrag(p);
    applyDeferred();
}

void SceneTree::pointerUp(Vec2 p) {
    loop_.handlerBegins();
    Control* c = captured_.get();
    // Cleared before the handler runs, so the gesture is already over if the handler feeds in new
    // input.
    captured_ = Ref<Control>();
    if (c) {
        const bool inside = c->globalRect().contains(p) && !clippedOut(*c, p) && c->visibleInTree();
        // A release that ends a scroll counts as outside, even when it lies over the control.
        c->pointerUp(p, inside && !scrolling_);
    }
    scrolling_ = false;
    applyDeferred();
}

bool SceneTree::wheel(Vec2 p, double dy) {
    if (dy == 0) return false;
    Node* n = hitTest(p);
    bool moved = false;
    for (; n && !moved; n = n->parent()) {
        if (auto* s = dynamic_cast<ScrollBox*>(n); s && s->maxScroll() > 0) {
            // Two steps away from the player give -2 * 48 = -96. A box that reports no movement
            // passes the wheel on to the next one outward.
            moved = s->scrollBy(-dy * kWheelStep);
        }
    }
    applyDeferred();
    return moved;
}

bool SceneTree::contextPress(Vec2 p) {
    loop_.handlerBegins();
    bool taken = false;
    // The topmost control under the point, then its parents, until one takes it.
    for (Node* n = hitTest(p); n && !taken; n = n->parent()) {
        if (auto* c = dynamic_cast<Control*>(n)) taken = c->contextPress(p);
    }
    applyDeferred();
    return taken;
}

void SceneTree::action(InputAction a, bool pressed) {
    loop_.handlerBegins();
    held_[static_cast<int>(a)] = pressed;
    if (a == InputAction::Cancel) {
        if (pressed && closeTopPopup()) {
            // The top-most open popup took it.
        } else if (pressed) {
            // Newest first; the first that consumes ends it.
            auto handlers = cancelHandlers_;
            for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
                if (it->owner.alive() && it->fn()) break;
            }
            std::erase_if(cancelHandlers_, [](const auto& h) { return !h.owner.alive(); });
        }
    } else {
        signalAction.emit(a, pressed);
    }
    applyDeferred();
}

void SceneTree::popupOpened(FeaturePopup& popup) {
    // Taking out the popup's old entry before appending keeps one entry for each popup, the newest
    // last.
    std::erase_if(popupStack_, [&](const Ref<FeaturePopup>& r) { return !r || r.get() == &popup; });
    popupStack_.emplace_back(&popup);
    signalPopupsChanged.emit();
}

void SceneTree::popupClosed(FeaturePopup& popup) {
    std::erase_if(popupStack_, [&](const Ref<FeaturePopup>& r) { return !r || r.get() == &popup; });
    signalPopupsChanged.emit();
}

FeaturePopup* SceneTree::topPopup() {
    const bool paused = loop_.paused();
    for (auto it = popupStack_.rbegin(); it != popupStack_.rend(); ++it) {
        FeaturePopup* p = it->get();
        if (!p || !p->visibleInTree()) continue;
        // While paused, a popup that does not process then is passed over, and an older one that
        // does can be the top.
        if (paused && !p->processesWhilePaused()) continue;
        return p;
    }
    return nullptr;
}

std::vector<FeaturePopup*> SceneTree::openPopups() {
    std::vector<FeaturePopup*> shown;
    for (const Ref<FeaturePopup>& ref : popupStack_) {
        if (FeaturePopup* p = ref.get(); p && p->visibleInTree()) shown.push_back(p);
    }
    return shown;
}

bool SceneTree::popupCovers(const Rect& r, const Node* except) {
    for (const Ref<FeaturePopup>& ref : popupStack_) {
        const FeaturePopup* p = ref.get();
        if (!p || !p->visibleInTree()) continue;
        bool own = false;
        // A popup is left out when it is `except` or lies anywhere below it. With a null `except`
        // nothing is left out.
        for (const Node* n = p; n && !own; n = n->parent()) own = n == except;
        if (own) continue;
        if (p->Node::globalRect().intersects(r)) return true;  // its frame, not its dim
    }
    return false;
}

bool SceneTree::closeTopPopup() {
    // Tests the popup's own flag only: one hidden through a parent keeps its place and counts
    // again when the parent shows.
    std::erase_if(popupStack_, [](const Ref<FeaturePopup>& r) { return !r || !r->visible; });
    FeaturePopup* p = topPopup();
    if (!p) return false;
    // A popup that must be answered through its own buttons keeps Back to itself.
    if (p->closeOnBack()) p->close();
    // True even when the popup stays open, so no cancel handler behind it gets the key.
    return true;
}

void SceneTree::addCancelHandler(Guard owner, std::function<bool()> handler) {
    cancelHandlers_.push_back({owner, std::move(handler)});
}

void SceneTree::focus(TextField* field) {
    TextField* old = focused_.get();
    // Focusing the same field again returns early, which keeps its composed text and emits no
    // signal.
    if (old == field) return;
    if (old) {
        old->focused = false;
        old->composing.clear();
    }
    focused_ = Ref<TextField>(field);
    if (field) field->focused = true;
    signalTextInputWanted.emit(field != nullptr);
}

TextField* SceneTree::focused() const { return focused_.get(); }

void SceneTree::textInput(const std::string& utf8) {
    loop_.handlerBegins();
    if (TextField* f = focused()) {
        f->composing.clear();  // the committed text takes its place
        f->insertText(utf8);
    }
    applyDeferred();
}

void SceneTree::compose(const std::string& utf8) {
    TextField* f = focused();
    if (!f) return;
    std::string shown;
    for (char32_t cp : utf8::decode(utf8)) {
        // Control characters are left out of the preview: a composed "ab" with a line break shows
        // as "ab".
        if (cp >= 0x20 && cp != 0x7F) shown += utf8::encode(cp);
    }
    f->composing = std::move(shown);
}

void SceneTree::backspace() {
    loop_.handlerBegins();
    if (TextField* f = focused()) f->backspace();
    applyDeferred();
}

void SceneTree::submit() {
    loop_.handlerBegins();
    // The handler may free the field; the sweep comes only in applyDeferred, after the emit has
    // returned.
    if (TextField* f = focused()) f->signalSubmitted.emit(f->text);
    applyDeferred();
}

void SceneTree::sweepFreed(Node& n) {
    // Cleared before the children are visited, so a mark set during the sweep survives for the
    // next one.
    n.freedBelow_ = false;
    auto& kids = n.children_;
    for (std::size_t i = 0; i < kids.size();) {
        // The index stays put after an erase because the next child slides into the slot. A freed
        // child is not searched further: its subtree leaves with it.
        if (kids[i]->freed()) {
            // Take it out first: its destructor may not see itself in the tree.
            std::unique_ptr<Node> gone = std::move(kids[i]);
            kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(i));
            gone->parent_ = nullptr;
            // A pooled node waits in its pool for the next use instead.
            if (NodeRecycler* pool = gone->recycler()) {
                // The pool must get the node out of any tree, as its next take adds it to a new
                // parent.
                gone->setTree(nullptr);
                pool->recycle(std::move(gone));
            }
        } else {
            if (kids[i]->freedBelow_) sweepFreed(*kids[i]);
            ++i;
        }
    }
}

void SceneTree::applyPending() {
    // Deferred work may defer more; run until settled (bounded).
    for (int round = 0; round < 16 && !deferred_.empty(); ++round) {
        // The batch is moved out first, so work deferred by one of its functions lands in a fresh
        // queue for the next round. What remains after 16 rounds waits for a later call.
        auto work = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : work) fn();
    }
    if (freedPending_) {
        // Reset before the sweep, so a node freed by a destructor during it asks for another one.
        freedPending_ = false;
        sweepFreed(*root_);
    }
}

int SceneTree::countVisible(const Node& n) {
    // A hidden or freed node cuts off its whole subtree from the count.
    if (!n.visible || n.freed()) return 0;
    int c = 1;
    for (const auto& ch : n.children()) c += countVisible(*ch);
    return c;
}

}  // namespace xiyou
