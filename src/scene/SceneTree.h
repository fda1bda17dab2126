#pragma once
// SceneTree: the root of what is shown, in three layers (the current screen,
// overlays such as the main-city pause button, and the screen changer's cover
// on top), and the router of input. Presses go to the topmost visible control
// under the pointer (the deepest one that handles presses: a button's own
// frames and pictures never take its press); drags and the release go to the control that took the
// press. The cancel action goes to the newest cancel handler that consumes it.
// While the game is paused only nodes that process Always get input.
//
// Tree changes asked for inside a handler (a freed node, a replaced screen)
// are applied by `applyDeferred()` when the handler returns to the loop.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Loop.h"
#include "engine/Signal.h"
#include "scene/Node.h"

namespace xiyou {

class Control;
class FeaturePopup;
class TextField;

enum class InputAction { Left, Right, Up, Down, Cancel };

// A screen: the root node of one whole screen, built in its constructor.
class Screen : public Node {
public:
    using Node::Node;
    // Called once the screen is shown (after the changer's cover went over it).
    virtual void screenEntered() {}
};

class SceneTree {
public:
    static constexpr double kWidth = 360;
    static constexpr double kHeight = 640;

    explicit SceneTree(Loop& loop);
    ~SceneTree();

    Loop& loop() { return loop_; }
    Node& root() { return *root_; }
    Node& screenLayer() { return *screenLayer_; }
    Node& overlayLayer() { return *overlayLayer_; }
    Node& topLayer() { return *topLayer_; }

    // The shown screen (may be null before the first one).
    Screen* currentScreen() { return current_; }
    // Replaces the shown screen now (callers inside handlers go through defer).
    void setScreen(std::unique_ptr<Screen> screen);

    // --- input (frame coordinates) ---
    void pointerDown(Vec2 p);
    void pointerDrag(Vec2 p);
    void pointerUp(Vec2 p);
    // The secondary press (right button): to the topmost control under p that
    // takes it. True when one did.
    bool contextPress(Vec2 p);
    // The mouse wheel at p: `dy` steps, positive rolled away from the player
    // (the list goes back up). The innermost scroll box under the pointer
    // that can move that way scrolls, kWheelStep frame units a step; what
    // would not take a press there (behind a popup, paused) does not scroll.
    // True when something scrolled.
    bool wheel(Vec2 p, double dy);
    static constexpr double kWheelStep = 48;
    void action(InputAction a, bool pressed);
    void textInput(const std::string& utf8);
    // The keyboard's word being composed in the focused field (empty: none);
    // what it commits comes after as textInput.
    void compose(const std::string& utf8);
    void backspace();
    void submit();

    // A button acted on a tap (the tap's sound plays on it).
    Signal<> signalButtonTapped;

    // The control that would take a press at p (for tests and tools).
    Control* hitTest(Vec2 p);

    // The stack of open feature popups: Back closes the top-most one that is
    // still shown before any cancel handler is asked.
    void popupOpened(FeaturePopup& popup);
    void popupClosed(FeaturePopup& popup);
    // A feature popup opened or closed (what lies over the frame changed).
    Signal<> signalPopupsChanged;
    FeaturePopup* topPopup();
    // Every feature popup shown now, oldest first.
    std::vector<FeaturePopup*> openPopups();
    bool closeTopPopup();
    // An open feature popup (other than `except`'s own) lies over the frame rect.
    bool popupCovers(const Rect& r, const Node* except = nullptr);

    // Cancel handlers: the newest alive one that returns true consumes it.
    void addCancelHandler(Guard owner, std::function<bool()> handler);
    // Directional actions (pressed/released), for walkers and joysticks.
    Signal<InputAction, bool> signalAction;
    bool actionHeld(InputAction a) const { return held_[static_cast<int>(a)]; }

    void focus(TextField* field);
    TextField* focused() const;
    // The app starts or stops the platform's text input (IME) on this.
    Signal<bool> signalTextInputWanted;

    // Purely decorative motion (particles) is skipped when nothing draws the
    // tree, as in headless simulations; what the game does stays the same.
    bool decorations = true;

    // Ambient motion (backdrops' twinkles, glows and clouds, decoration
    // wiggles) steps kDecorationStepRate times a second, and half as often
    // while the game rests (a minute without input, the battery mode): a
    // still screen is then drawn half as often.
    void setResting(bool resting) { resting_ = resting; }
    double ambientRate() const;

    // --- deferred changes ---
    void defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
    void applyDeferred() {
        // Called after every handler: most leave nothing to apply.
        if (!deferred_.empty() || freedPending_) applyPending();
    }
    void noteFreed() { freedPending_ = true; }

    // Counts visible nodes (for tests of what is shown).
    static int countVisible(const Node& n);

private:
    Control* hitTestIn(Node& n, Vec2 p, bool paused, bool& blocked);
    void sweepFreed(Node& n);
    void applyPending();

    Loop& loop_;
    std::unique_ptr<Node> root_;
    Node* screenLayer_;
    Node* overlayLayer_;
    Node* topLayer_;
    Screen* current_ = nullptr;
    bool resting_ = false;
    Ref<Control> captured_;
    Ref<TextField> focused_;
    Vec2 pressAt_;
    bool scrolling_ = false;
    bool held_[5] = {false, false, false, false, false};
    struct CancelHandler {
        Guard owner;
        std::function<bool()> fn;
    };
    std::vector<CancelHandler> cancelHandlers_;
    std::vector<Ref<FeaturePopup>> popupStack_;
    std::vector<std::function<void()>> deferred_;
    bool freedPending_ = false;
};

}  // namespace xiyou
