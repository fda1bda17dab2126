/*
 * Builds a titled popup and keeps it registered with the tree while it is open. The constructor
 * hooks the hidden signal, so the handler there takes the popup off the tree's stack, runs the
 * subclass hook and then emits the closed signal. Opening runs the refresh hook first, then
 * raises, places and registers the popup before announcing it.
 */
#include "scene/FeaturePopup.h"

#include "scene/SceneTree.h"
#include "scene/UiBuilder.h"

namespace xiyou {

FeaturePopup::FeaturePopup(std::string n, std::string title, Vec2 s, FeaturePopupOptions o)
    : Popup(std::move(n), s), closeOnBack_(o.closeOnBack) {
    zIndex = o.band;
    dim = o.dim;
    // The title sits in the band the renderer paints inside the rim.
    const double inset = theme::kFrameInset;
    // Equal margins of 36 keep the title centred over the popup: 300 wide with an inset of 10
    // leaves 300 - 20 - 72 = 208 for the text.
    title_ = &ui::text(*this, name + "Title", title, {inset + 36, inset},
                       {s.x - 2 * inset - 72, theme::kTitleBandHeight}, theme::kTitle);
    title_->align = Align::Center;
    if (o.cornerClose) {
        const double b = theme::kCloseButtonSize;
        close_ = &ui::button(*this, o.closeName.empty() ? name + "Close" : o.closeName, "",
                             {s.x - inset - b - 2, inset + (theme::kTitleBandHeight - b) / 2},
                             {b, b}, ButtonStyle::Icon);
        close_->icon = "icon-close";
        close_->signalPressed.connect(guard(), [this] { close(); });
    }
    signalHidden.connect(guard(), [this] {
        if (SceneTree* t = tree()) t->popupClosed(*this);
        closed();
        signalClosed.emit();
    });
}

Rect FeaturePopup::bodyRect() const {
    const double inset = theme::kFrameInset;
    return {inset + 4, theme::kBodyTop, size.x - 2 * inset - 8,
            size.y - theme::kBodyTop - inset - 4};
}

Rect FeaturePopup::titleBandRect() const {
    const Rect frame = Node::globalRect();
    const double k = globalScale().y;
    return {frame.x, frame.y, frame.w, (theme::kFrameInset + theme::kTitleBandHeight) * k};
}

void FeaturePopup::open() {
    opened();
    raiseToTop();
    popupCentered();
    // Centred in the frame below the pause button's strip when it fits
    // there, so a tall popup's own close button never sits under it.
    const double h = size.y * globalScale().y;
    const double space = SceneTree::kHeight - theme::kTopStrip;
    // With a strip of 40, a popup 400 high lands at 40 + (600 - 400) / 2 = 140. A taller one than
    // the space keeps the plain centring.
    if (h <= space) {
        const double parentY = parent() ? parent()->globalPosition().y : 0;
        position.y = theme::kTopStrip + (space - h) / 2 - parentY;
    }
    if (SceneTree* t = tree()) t->popupOpened(*this);
    signalOpened.emit();
}

void FeaturePopup::close() { hidePopup(); }

void FeaturePopup::enteredTree() {
    // popupOpened drops an earlier entry of the same popup, so registering twice leaves one.
    if (visible) {
        if (SceneTree* t = tree()) t->popupOpened(*this);
    }
}

}  // namespace xiyou
