// The browser shell of the game (Emscripten): the same Game, renderer and input as the
// desktop App, driven by the page's animation frames instead of a loop of our own. The
// save files live in /saves, IndexedDB behind Emscripten's file system (the page mounts
// it and loads it before main runs); every commit is flushed to IndexedDB right after the
// turn that made it. The canvas follows the page's size at the device's pixel ratio and
// shows the 360x640 frame scaled to fit. There are no threads: the save key is derived
// on the main thread on the frame after the first one is shown (or earlier, when a save
// is read before that), so the first frame never waits for it. While the page is hidden
// nothing is drawn and the game stands still; the record says when the player left, so a
// page the browser ends meanwhile pays the time away as offline time when opened again.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/SaveKeyWorker.h"
#include "app/SdlClipboard.h"
#include "engine/AccountName.h"
#include "engine/Clock.h"
#include "engine/FramePacer.h"
#include "engine/Lifetime.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "features/Screens.h"
#include "flow/Game.h"
#include "net/FetchHttpClient.h"
#include "render/FontLibrary.h"
#include "render/InputMapper.h"
#include "render/Renderer.h"

namespace xiyou {
namespace {

constexpr const char* kTitle = "西游挂机传";
constexpr double kMaxFrameTime = 0.25;

// Flushes the file system to IndexedDB; a flush asked for while one runs follows it.
EM_JS(void, xiyou_flush_saves, (), {
    if (Module.xiyouFlushing) {
        Module.xiyouFlushAgain = true;
        return;
    }
    Module.xiyouFlushing = true;
    FS.syncfs(
        false, function(err) {
            Module.xiyouFlushing = false;
            if (err) console.error("xiyou: saves not flushed to storage", err);
            if (Module.xiyouFlushAgain) {
                Module.xiyouFlushAgain = false;
                _xiyou_flush_saves_again();
            } else if (Module.onSavesFlushed) {
                Module.onSavesFlushed();
            }
        });
});

EM_JS(int, xiyou_page_width, (), { return window.innerWidth || 360; });
EM_JS(int, xiyou_page_height, (), { return window.innerHeight || 640; });

struct WebShell {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SystemClock clock;
    FetchHttpClient http;
    std::unique_ptr<Game> game;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<InputMapper> input;
    std::unique_ptr<SaveKeyWorker> keyWorker;
    SdlClipboard clipboard;
    Lifetime wiring;
    std::optional<FramePacer> pacer;
    Uint64 start = 0;
    Uint64 last = 0;
    double lastDrawn = -1;
    std::uint64_t commitsFlushed = 0;
    int framesShown = 0;
    bool hidden = false;
    std::string status;

    double seconds(Uint64 counter) const {
        return static_cast<double>(counter - start) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

    void flushIfCommitted() {
        if (game->saves.commitCount() != commitsFlushed) {
            commitsFlushed = game->saves.commitCount();
            xiyou_flush_saves();
        }
    }

    void fitCanvas() {
        const int w = std::max(xiyou_page_width(), 180);
        const int h = std::max(xiyou_page_height(), 320);
        int cw = 0, ch = 0;
        SDL_GetWindowSize(window, &cw, &ch);
        if (cw != w || ch != h) SDL_SetWindowSize(window, w, h);
    }

    void frame();
};

WebShell* shell = nullptr;

void WebShell::frame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double t = seconds(now);
    fitCanvas();
    {
        // The inputs and the step are one loop turn: their saves are one commit.
        LoopTurn turn(game->loop);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) {
                game->saves.saveAtExit();
                continue;
            }
            if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
                renderer->dropTextures();
                continue;
            }
            if (input->handle(e)) {
                pacer->input(t);
                game->loop.handlerReturned();
            }
        }
        http.poll();
        const double dt =
            static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        game->loop.advance(std::min(dt, kMaxFrameTime));
    }
    flushIfCommitted();
    // Battery mode as on the desktop: the browser calls at its own rate, the pacer says
    // which of those calls draw.
    const double interval = pacer->interval(t, true);
    if (lastDrawn < 0 || t - lastDrawn >= interval * 0.9) {
        renderer->draw(game->tree, game->loop.now());
        SDL_RenderPresent(sdlRenderer);
        lastDrawn = t;
        ++framesShown;
        if (framesShown == 1)
            EM_ASM({
                if (Module.onFirstFrame) Module.onFirstFrame();
            });
    }
    // The frame after the first one shown: the save key, without threads.
    if (framesShown >= 2 && keyWorker) keyWorker->deriveNow();
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!shell) return EM_FALSE;
    if (e->hidden) {
        // The browser may end a hidden page unasked: the record says when the player left.
        shell->game->saves.saveAtExit();
        shell->flushIfCommitted();
        xiyou_flush_saves();
        shell->hidden = true;
        emscripten_pause_main_loop();
    } else if (shell->hidden) {
        shell->hidden = false;
        shell->last = SDL_GetPerformanceCounter();
        shell->pacer->input(shell->seconds(shell->last));
        shell->flushIfCommitted();
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

const char* onBeforeUnload(int, const void*, void*) {
    if (shell) {
        shell->game->saves.saveAtExit();
        shell->flushIfCommitted();
    }
    return nullptr;
}

int start() {
    {
        FontLibrary probe;
        const std::string err = probe.open();
        if (!err.empty()) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return 1;
        }
    }
    // A finger drives the pointer as the mouse does, without also counting as a mouse press.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "xiyou: cannot start the display: %s\n", SDL_GetError());
        return 1;
    }
    shell = new WebShell;  // lives as long as the page
    WebShell& s = *shell;
    s.window = SDL_CreateWindow(
        kTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, std::max(xiyou_page_width(), 180),
        std::max(xiyou_page_height(), 320), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        std::fprintf(stderr, "xiyou: cannot open the canvas: %s\n", SDL_GetError());
        return 1;
    }
    s.sdlRenderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    if (!s.sdlRenderer) s.sdlRenderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.sdlRenderer) {
        std::fprintf(stderr, "xiyou: cannot draw on the canvas: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(s.sdlRenderer, static_cast<int>(SceneTree::kWidth),
                             static_cast<int>(SceneTree::kHeight));
    SDL_SetRenderDrawBlendMode(s.sdlRenderer, SDL_BLENDMODE_BLEND);
    s.renderer = std::make_unique<Renderer>(s.sdlRenderer);
    if (const std::string err = s.renderer->open(); !err.empty()) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }

    GameOptions options;
    options.dataDir = userDataDir();
    options.settings = Settings::load(options.dataDir);
    options.seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    s.game = std::make_unique<Game>(s.clock, std::move(options));
    s.game->http = &s.http;
    s.keyWorker = std::make_unique<SaveKeyWorker>(s.game->saves);
    registerScreens(*s.game);
    s.game->clipboard = &s.clipboard;
    s.input = std::make_unique<InputMapper>(s.game->tree, s.sdlRenderer);
    SDL_StopTextInput();
    InputMapper* input = s.input.get();
    s.game->tree.signalTextInputWanted.connect(s.wiring.guard(), [input](bool on) {
        if (on) {
            input->placeTextInput();
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    });
    s.pacer.emplace(s.game->settings.fps);
    s.start = s.last = SDL_GetPerformanceCounter();
    s.commitsFlushed = s.game->saves.commitCount();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_beforeunload_callback(nullptr, onBeforeUnload);
    emscripten_set_main_loop([] { shell->frame(); }, 0, 0);
    return 0;
}

}  // namespace
}  // namespace xiyou

extern "C" {

// The second flush asked for while one ran (called from the page's script).
EMSCRIPTEN_KEEPALIVE void xiyou_flush_saves_again() { xiyou::xiyou_flush_saves(); }

// What the page's tests read: the shown screen, whether a battle is on, the hero's level,
// unspent experience and idle stage.
EMSCRIPTEN_KEEPALIVE const char* xiyou_web_status() {
    using xiyou::shell;
    if (!shell || !shell->game) return "{}";
    xiyou::Game& g = *shell->game;
    const xiyou::Screen* screen = g.tree.currentScreen();
    const auto& rec = g.ggInfo.playerData;
    const xiyou::Node* battle = g.tree.screenLayer().find("AttakSceneYeWai");
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"screen\":\"%s\",\"battle\":%s,\"level\":%d,\"exp\":%.0f,"
                  "\"stage\":\"%d-%d\",\"account\":\"%s\",\"frames\":%d,\"commits\":%llu}",
                  screen ? screen->name.c_str() : "",
                  battle && battle->visibleInTree() ? "true" : "false", static_cast<int>(rec.dj),
                  rec.jy, static_cast<int>(rec.gq1), static_cast<int>(rec.gq2),
                  xiyou::isAccountText(rec.uid) ? rec.uid.c_str() : "", shell->framesShown,
                  static_cast<unsigned long long>(g.saves.commitCount()));
    shell->status = buf;
    return shell->status.c_str();
}

// Where a named control is shown, in frame units, for the page's tests to tap it:
// {"x":..,"y":..,"w":..,"h":..}, or {} when no such control is shown.
EMSCRIPTEN_KEEPALIVE const char* xiyou_web_node(const char* name) {
    using xiyou::shell;
    if (!shell || !shell->game || !name) return "{}";
    const xiyou::Node* node = shell->game->tree.root().find(name);
    if (!node || !node->visibleInTree()) return "{}";
    const xiyou::Rect r = node->globalRect();
    char buf[160];
    std::snprintf(buf, sizeof buf, "{\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", r.x, r.y, r.w,
                  r.h);
    shell->status = buf;
    return shell->status.c_str();
}
}

int main() { return xiyou::start(); }
