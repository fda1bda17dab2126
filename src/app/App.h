#pragma once
// App: the desktop (and phone) shell of the game. Opens a resizable window
// showing the 360x640 frame scaled to fit, builds one Game on the system
// clock with the settings and saves of the user data directory, and runs the
// main loop: input events into the scene tree (the loop is told after each
// that a handler returned), the loop advanced by the real frame time (at
// most a quarter second at once), the tree drawn and presented when what it
// shows changed (FramePresenter), vsync or a sleep pacing the turn. A turn
// that drew nothing lends some of its sleep to the main city's first frame
// while the start screen is shown (CityWarmUp); a tap that would read the
// saves before their key is derived waits, the frames going on (InputHold).
//
// When a font is missing, or no window can be opened, run() prints one
// line saying so and returns 1.
#include <SDL2/SDL.h>

#include <functional>
#include <optional>

#include "app/ScreenshotAt.h"

namespace xiyou {

class Game;
class Renderer;
class InputMapper;
class SaveKeyWorker;
class AudioOut;

class App {
public:
    // Longest step of game time one frame may take (a stalled window does
    // not jump the game forward).
    static constexpr double kMaxFrameTime = 0.25;
    static constexpr const char* kTitle = "西游挂机传";

    App() = default;
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    int run();

    // Called once, right after the first frame was presented; when it
    // returns true the run ends there (the cold-start benchmark).
    void setFirstFrameHook(std::function<bool()> hook) { firstFrameHook_ = std::move(hook); }
    // The window's size on this display: 88% of the usable height at 9:16,
    // narrower displays at 95% of their width.
    static void windowSize(int& w, int& h);

private:
    bool openWindow();
    void frameLoop(Game& game, Renderer& renderer, InputMapper& input, SaveKeyWorker& keyWorker);
    void takeScreenshot();
    static void importDroppedFile(Game& game, const char* path);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool sdlStarted_ = false;
    std::optional<ScreenshotAt> shot_;
    std::function<bool()> firstFrameHook_;
    AudioOut* pendingAudio_ = nullptr;  // attached once the first frame is shown
};

}  // namespace xiyou
