#include "app/App.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/CityWarmUp.h"
#include "app/InputHold.h"
#include "app/SaveKeyWorker.h"
#include "app/SdlClipboard.h"
#include "audio/SdlMixerAudio.h"
#include "engine/Clock.h"
#include "engine/FramePacer.h"
#include "engine/Lifetime.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "flow/CityOverlay.h"
#include "flow/Game.h"
#include "net/CurlHttpClient.h"
#include "render/FontGlyphs.h"
#include "render/FontLibrary.h"
#include "render/FramePresenter.h"
#include "render/InputMapper.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "save/SaveBundle.h"
#include "wiring/Screens.h"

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
        if (!shot_)
            std::fprintf(stderr, "xiyou: XIYOU_SCREENSHOT_AT must be SECONDS:PATH; ignored\n");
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
    options.seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    CurlHttpClient http;  // made before the game, so it outlives it
    auto game = std::make_unique<Game>(clock, std::move(options));
    game->http = &http;
    // The save key is derived meanwhile, off the frame.
    SaveKeyWorker keyWorker(game->saves);
    registerScreens(*game);
    SdlClipboard clipboard;
    game->clipboard = &clipboard;
    // The mixer: the device opens once the game is neither muted nor hidden.
    // It is attached after the first frame is on the screen (opening the
    // device and decoding the first piece take longer than everything else
    // the start does), in a turn that drew nothing.
    SdlMixerAudio audio(SdlMixerAudio::defaultFolder());
    pendingAudio_ = &audio;
    // The game lets go of the mixer before the mixer goes (and not at all
    // once the game itself is gone).
    struct Detach {
        std::unique_ptr<Game>& g;
        ~Detach() {
            if (g) g->sound.attach(nullptr);
        }
    } detach{game};
    FontGlyphs glyphs(renderer.fonts());
    game->glyphs = &glyphs;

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

    frameLoop(*game, renderer, input, keyWorker);
    pendingAudio_ = nullptr;
    wiring.reset();
    game.reset();
    return 0;
}

void App::windowSize(int& w, int& h) {
    w = 405;
    h = 720;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
        h = std::clamp(static_cast<int>(usable.h * 0.88), 320, 1280);
        w = h * 9 / 16;
        if (w > usable.w * 0.95) {
            w = static_cast<int>(usable.w * 0.95);
            h = w * 16 / 9;
        }
    }
}

bool App::openWindow() {
    int w = 0, h = 0;
    windowSize(w, h);
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::fprintf(stderr, "xiyou: cannot open the game window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::fprintf(stderr, "xiyou: cannot draw in the game window: %s\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(SceneTree::kWidth),
                             static_cast<int>(SceneTree::kHeight));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

void App::frameLoop(Game& game, Renderer& renderer, InputMapper& input, SaveKeyWorker& keyWorker) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    bool running = true;
    bool background = false;
    // Battery mode: the `fps` setting while the player is active, 30 after a
    // minute without input, nothing drawn while hidden or in the background.
    FramePacer pacer(game.settings.fps);
    // A frame in which nothing visible changed is neither drawn nor presented.
    FramePresenter presenter(renderer);
    // The main city's first frame is drawn ahead while the start screen waits.
    CityWarmUp warmUp(game, renderer);
    InputHold hold([&keyWorker] { return keyWorker.ready(); });
    auto seconds = [&](Uint64 counter) { return static_cast<double>(counter - start) / freq; };
    while (running) {
        const Uint32 flags = SDL_GetWindowFlags(window_);
        const bool shown = !background && (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
        // Hidden or minimised: silent, no mixing. The settings screen's rate
        // and battery mode are in force from this frame on.
        game.sound.setHidden(!shown);
        pacer.setFps(game.settings.fps);
        pacer.setBattery(game.settings.battery);
        if (!shown) {
            // Nothing to draw: sleep until woken or until the next timer is near.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(FramePacer::kHiddenWait * 1000));
        }
        // The inputs and the step are one loop turn: their saves are one
        // commit, made before the frame shows what they did.
        std::optional<LoopTurn> turn(std::in_place, game.loop);
        bool hadInput = false;
        auto dispatch = [&](const SDL_Event& ev) {
            if (input.handle(ev)) {
                hadInput = true;
                pacer.input(seconds(SDL_GetPerformanceCounter()));
                game.loop.handlerReturned();
            }
        };
        // Input that waited for the save key, now that it is there.
        for (const SDL_Event& held : hold.due()) dispatch(held);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_APP_TERMINATING) {
                // The system ends the game: no time to ask. The record says
                // when the player left: the next start pays only the time away.
                game.saves.saveAtExit();
                running = false;
                continue;
            }
            if (e.type == SDL_QUIT) {
                // The same, unless the saves cannot be written: then the
                // player is asked first, and the game runs on meanwhile.
                if (game.requestQuit()) running = false;
                continue;
            }
            if (e.type == SDL_DROPFILE) {
                importDroppedFile(game, e.drop.file);
                SDL_free(e.drop.file);
                continue;
            }
            if (e.type == SDL_APP_WILLENTERBACKGROUND) {
                // A phone may end a backgrounded game unasked: the record says
                // when the player left. The game stands still meanwhile.
                game.playerLeft();
                background = true;
                continue;
            }
            if (e.type == SDL_APP_DIDENTERFOREGROUND) {
                background = false;
                game.playerReturned();  // the time away is paid as offline time
                pacer.input(seconds(SDL_GetPerformanceCounter()));
                presenter.invalidate();
                continue;
            }
            if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
                renderer.dropTextures();  // the device lost them; they are made again
                warmUp.dropTextures();
                presenter.invalidate();
                continue;
            }
            if (e.type == SDL_WINDOWEVENT) presenter.invalidate();  // exposed, resized
            if (hold.hold(e)) {
                hadInput = true;
                continue;
            }
            dispatch(e);
        }
        if (game.quitConfirmed()) running = false;  // quit all the same, though saves fail
        if (game.http) game.http->poll();  // never waits: replies that arrived are handled now
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(now - last) / freq;
        last = now;
        if (!background) game.loop.advance(std::min(dt, kMaxFrameTime));
        turn.reset();
        const bool shotDue = shot_ && static_cast<double>(now - start) / freq >= shot_->seconds;
        if (shotDue) presenter.invalidate();
        if (game.gameGlobal.attakWarBegin) pacer.battle();  // watched, not played: 30 sooner
        game.tree.setResting(pacer.resting(seconds(now)));  // ambient motion at half its rate
        const bool drawn = presenter.frame(game.tree, game.loop.now(), shown);
        if (drawn) {
            if (shotDue) takeScreenshot();
            SDL_RenderPresent(renderer_);
            if (firstFrameHook_) {
                const bool stop = firstFrameHook_();
                firstFrameHook_ = nullptr;
                if (stop) running = false;
            }
        }
        if (pendingAudio_ && !drawn && presenter.drawn() > 0) {
            game.sound.attach(pendingAudio_);
            pendingAudio_ = nullptr;
        }
        const double cap = pacer.interval(seconds(now), shown);
        if (shown) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            warmUp.idle(drawn, hadInput, cap - spent, seconds(SDL_GetPerformanceCounter()));
        }
        if (!vsync_ || !drawn || cap > kFrameCap * 1.5) {
            // Vsync paces a full-rate frame; a slower or skipped one sleeps
            // out the rest.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            const double wait = shown ? cap - spent : 0;  // hidden: the wait above slept
            if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
}

void App::importDroppedFile(Game& game, const char* path) {
    // A save export dropped on the window: read at most what a bundle can
    // hold and let the pause menu check it and ask.
    auto* overlay = game.tree.overlayLayer().findAs<CityOverlay>("CityOverlay");
    if (!path || !overlay || !overlay->visible) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::string text;
    text.resize(SaveBundleCodec::kMaxText + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    game.loop.handlerBegins();
    overlay->importText(text);
    game.loop.handlerReturned();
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
