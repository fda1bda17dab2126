#include "app/App.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "features/Screens.h"
#include "engine/Lifetime.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "flow/Game.h"
#include "net/CurlHttpClient.h"
#include "render/FontLibrary.h"
#include "render/InputMapper.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"

namespace xiyou {

namespace {
constexpr double kFrameCap = 1.0 / 60;
}  // namespace

App::~App() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (TTF_WasInit()) TTF_Quit();
    if (sdlStarted_) SDL_Quit();
}

int App::run() {
    // A missing font is told before any window opens.
    {
        FontLibrary probe;
        const std::string err = probe.open();
        if (!err.empty()) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return 1;
        }
    }
    if (const char* req = std::getenv("XIYOU_SCREENSHOT_AT"); req && *req) {
        shot_ = ScreenshotAt::parse(req);
        if (!shot_) std::fprintf(stderr, "xiyou: XIYOU_SCREENSHOT_AT must be SECONDS:PATH; ignored\n");
    }

    // The mouse drives the pointer, fingers drive it too, but a finger does
    // not also count as a mouse press; the phone's back key reaches the game.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, kTitle);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "xiyou: cannot start the display: %s\n", SDL_GetError());
        return 1;
    }
    sdlStarted_ = true;
    if (!openWindow()) return 1;

    Renderer renderer(renderer_);
    if (const std::string err = renderer.open(); !err.empty()) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }

    SystemClock clock;
    GameOptions options;
    options.dataDir = userDataDir();
    options.settings = Settings::load(options.dataDir);
    // Seeded once, from the clock (to the nanosecond: two starts in the same
    // second still play differently).
    options.seed = static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count());
    CurlHttpClient http;  // made before the game, so it outlives it
    auto game = std::make_unique<Game>(clock, std::move(options));
    game->http = &http;
    registerScreens(*game);

    InputMapper input(game->tree, renderer_);
    Lifetime wiring;  // ends the connections below before `input` goes
    SDL_StopTextInput();
    game->tree.signalTextInputWanted.connect(wiring.guard(), [&input](bool on) {
        if (on) {
            input.placeTextInput();
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    });

    frameLoop(*game, renderer, input);
    wiring.reset();
    game.reset();
    return 0;
}

bool App::openWindow() {
    int w = 405, h = 720;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
        h = std::clamp(static_cast<int>(usable.h * 0.88), 320, 1280);
        w = h * 9 / 16;
        if (w > usable.w * 0.95) {
            w = static_cast<int>(usable.w * 0.95);
            h = w * 16 / 9;
        }
    }
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::fprintf(stderr, "xiyou: cannot open the game window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::fprintf(stderr, "xiyou: cannot draw in the game window: %s\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(SceneTree::kWidth),
                             static_cast<int>(SceneTree::kHeight));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

void App::frameLoop(Game& game, Renderer& renderer, InputMapper& input) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    bool running = true;
    while (running) {
        const Uint32 flags = SDL_GetWindowFlags(window_);
        const bool shown = (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
        if (!shown) SDL_WaitEventTimeout(nullptr, 100);  // nothing to draw: sleep until woken
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) {
                running = false;
                continue;
            }
            if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
                renderer.dropTextures();  // the device lost them; they are made again
                continue;
            }
            if (input.handle(e)) game.loop.handlerReturned();
        }
        if (game.http) game.http->poll();  // never waits: replies that arrived are handled now
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(now - last) / freq;
        last = now;
        game.loop.advance(std::min(dt, kMaxFrameTime));
        if (shown) {
            renderer.draw(game.tree, game.loop.now());
            if (shot_ && static_cast<double>(now - start) / freq >= shot_->seconds) takeScreenshot();
            SDL_RenderPresent(renderer_);
        }
        if (!vsync_ || !shown) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            if (spent < kFrameCap) SDL_Delay(static_cast<Uint32>((kFrameCap - spent) * 1000));
        }
    }
}

void App::takeScreenshot() {
    SDL_Surface* s = Screenshot::capture(renderer_);
    std::string err;
    if (!s) {
        std::fprintf(stderr, "xiyou: cannot read the frame for a screenshot: %s\n", SDL_GetError());
    } else if (!Screenshot::savePng(s, shot_->path, &err)) {
        std::fprintf(stderr, "xiyou: %s\n", err.c_str());
    } else {
        std::fprintf(stderr, "xiyou: screenshot written to %s\n", shot_->path.c_str());
    }
    if (s) SDL_FreeSurface(s);
    shot_.reset();
}

}  // namespace xiyou
