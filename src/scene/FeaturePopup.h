#pragma once
// FeaturePopup: the one kind of popup every feature screen is. Built from a
// title and a size, it lays out the title band the renderer paints, a close
// button in the band's corner and a body area below it; it takes its draw
// order from a named band of the theme, comes to the front when opened, and
// closes with the Back key when it is the top-most open popup (the tree keeps
// the stack: Back closes the top one, then the next).
//
// A feature reports its one-line results through `signalMsg(text, waitTime)`,
// which the city connects to its floating tip message.
#include <string>

#include "engine/Signal.h"
#include "scene/Button.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"

namespace xiyou {

struct FeaturePopupOptions {
    // The close button's name; empty: the popup's name + "Close".
    std::string closeName;
    // No corner close button (a popup that closes only through its own buttons).
    bool cornerClose = true;
    int band = theme::kBandFeature;
    bool dim = true;
    // The Back key closes it when it is on top.
    bool closeOnBack = true;
};

class FeaturePopup : public Popup {
public:
    FeaturePopup(std::string name, std::string title, Vec2 size, FeaturePopupOptions options = {});

    // Opens centred, on top of every popup of its band, and refreshes.
    void open();
    // Hides it (and runs `closed()`); nothing when not shown.
    void close();
    bool isOpen() const { return visible; }

    Label& titleLabel() { return *title_; }
    Button* closeButton() { return close_; }
    // The area under the title band, in the popup's coordinates.
    Rect bodyRect() const;
    // The title band in frame coordinates (what floating texts keep clear of).
    Rect titleBandRect() const;
    bool closeOnBack() const { return closeOnBack_; }

    Signal<const std::string&, double> signalMsg;
    // Emitted after the popup was opened / closed.
    Signal<> signalOpened;
    Signal<> signalClosed;

protected:
    // A popup opened before its screen was shown (the welcome panel of the
    // city's entry) joins the Back-key stack when the screen joins the tree.
    void enteredTree() override;
    // Called each time the popup opens, before it is shown: refresh from the record.
    virtual void opened() {}
    // Called after it was hidden.
    virtual void closed() {}
    void msg(const std::string& text, double waitTime = 0) { signalMsg.emit(text, waitTime); }

private:
    Label* title_ = nullptr;
    Button* close_ = nullptr;
    bool closeOnBack_ = true;
};

}  // namespace xiyou
