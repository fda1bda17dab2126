// The browser shell of the game (Emscripten): the same Game, renderer and input as the
// desktop App, driven by the page's animation frames instead of a loop of our own. The
// save files live in /saves, IndexedDB behind Emscripten's file system (the page mounts
// it and loads it before main runs); every commit is flushed to IndexedDB right after the
// turn that made it. The canvas follows the page's size at the device's pixel ratio (on
// every resize and rotation) and shows the 360x640 frame scaled to fit, centred, never
// stretched; as on the desktop, a frame is drawn only when what
// it shows changed (FramePresenter), at the battery mode's rate. There are no threads: the save key
// is derived on the main thread on the frame after the first one is shown (or earlier, when a save
// is read before that), so the first frame never waits for it. While the page is hidden
// nothing is drawn and the game stands still; the record says when the player left, and
// the time away is paid as offline time when the page is shown again (or, when the browser
// ended the page meanwhile, when it is opened again).
//
// A text field that takes focus brings up the phone's keyboard: the page focuses an HTML
// input placed over the field (already during the tap, as phones want), and what is typed
// there reaches the field as typed text and backspaces; the word its input method is still
// composing is shown in the field (xiyou_web_compose) until it is chosen.
//
// Export and import go through the page: the export is written to the system clipboard
// through the browser's clipboard API while the tap that asked for it is still under way
// (the page hands each finished tap to the game at once, xiyou_web_pump), and offered as a
// file download; import asks the page for a pasted text or a picked file, which comes back
// through xiyou_web_import to the same confirmation as on the desktop. A name may hold only
// what the page's fonts draw.
//
// Sound: the desktop's mixer (SdlMixerAudio) on the browser's audio. The page's sounds are
// fetched after the first frame; the audio opens at the player's first tap (the browser
// starts no sound before one) with the place's music, and is suspended while the page is
// hidden or the game muted.
//
// index.html?still=NAME[&seed=N] stages one of the stills (features/Stills.h) on fresh
// saves in memory and holds it, for comparing the page's picture with xiyou-shot's.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SaveKeyWorker.h"
#include "audio/SdlMixerAudio.h"
#include "audio/WebAudio.h"
#include "engine/AccountName.h"
#include "engine/Clock.h"
#include "engine/FramePacer.h"
#include "engine/Lifetime.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "engine/Utf8.h"
#include "flow/CityOverlay.h"
#include "flow/Clipboard.h"
#include "flow/Game.h"
#include "flow/SaveTransfer.h"
#include "net/FetchHttpClient.h"
#include "render/ArtTable.h"
#include "render/FontGlyphs.h"
#include "render/FontLibrary.h"
#include "render/FramePresenter.h"
#include "render/InputMapper.h"
#include "render/Renderer.h"
#include "scene/Button.h"
#include "scene/Widgets.h"
#include "wiring/Screens.h"
#include "wiring/Stills.h"

namespace xiyou {
namespace {

constexpr const char* kTitle = "西游挂机传";
constexpr double kMaxFrameTime = 0.25;
constexpr const char* kSoundFolder = "/audio";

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

// The page's keyboard input over the focused field (CSS pixels of the canvas), or away.
EM_JS(void, xiyou_keyboard_open,
      (const char* text, int secret, double x, double y, double w, double h), {
          if (Module.xiyouKeyboardOpen)
              Module.xiyouKeyboardOpen(UTF8ToString(text), secret != 0, x, y, w, h);
      });
EM_JS(void, xiyou_keyboard_close, (), {
    if (Module.xiyouKeyboardClose) Module.xiyouKeyboardClose();
});

// The system clipboard through the browser's clipboard API (in the tap that asked: the
// browser allows it only then), the older copy command when the API is missing or refuses.
// A write that fails after all is told in the pause menu. The page cannot read the
// clipboard unasked: import asks for a pasted text instead (WebSaveTransfer).
EM_JS(int, xiyou_clipboard_write, (const char* text), {
    var t = UTF8ToString(text);
    function byCommand() {
        var area = document.createElement("textarea");
        area.value = t;
        area.setAttribute("readonly", "");
        area.style.position = "fixed";
        area.style.opacity = "0";
        document.body.appendChild(area);
        area.select();
        var ok = false;
        try {
            ok = document.execCommand("copy");
        } catch (e) {
        }
        document.body.removeChild(area);
        return ok;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(t).catch(function(err) {
            if (!byCommand()) {
                console.warn("xiyou: the clipboard refused the export", err);
                if (Module._xiyou_web_clipboard_failed) Module._xiyou_web_clipboard_failed();
            }
        });
        return 1;
    }
    return byCommand() ? 1 : 0;
});

// The export as a file download, and the page's import panel (index.html).
EM_JS(int, xiyou_offer_download, (const char* name, const char* text), {
    return Module.xiyouDownload && Module.xiyouDownload(UTF8ToString(name), UTF8ToString(text)) ? 1
                                                                                                : 0;
});
EM_JS(void, xiyou_ask_import, (), {
    if (Module.xiyouAskImport) Module.xiyouAskImport();
});

class WebClipboard final : public Clipboard {
public:
    std::optional<std::string> text() override { return std::nullopt; }
    bool setText(const std::string& text) override {
        return xiyou_clipboard_write(text.c_str()) != 0;
    }
};

class WebSaveTransfer final : public SaveTransfer {
public:
    bool offerFile(const std::string& fileName, const std::string& text) override {
        return xiyou_offer_download(fileName.c_str(), text.c_str()) != 0;
    }
    void askForImport() override { xiyou_ask_import(); }
};

struct WebShell {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SystemClock clock;
    SettableClock stillClock;  // a still's game: the time its pictures are made at
    std::string still;         // the still staged and held; empty when playing
    FetchHttpClient http;
    std::unique_ptr<Game> game;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<InputMapper> input;
    std::unique_ptr<SaveKeyWorker> keyWorker;
    WebClipboard clipboard;
    WebSaveTransfer transfer;
    std::unique_ptr<FontGlyphs> glyphs;
    std::unique_ptr<SdlMixerAudio> audio;  // none for a still
    bool soundsAsked = false;
    Lifetime wiring;
    std::optional<FramePacer> pacer;
    std::optional<FramePresenter> presenter;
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

    // True when the canvas changed size.
    bool fitCanvas() {
        const int w = std::max(xiyou_page_width(), 180);
        const int h = std::max(xiyou_page_height(), 320);
        int cw = 0, ch = 0;
        SDL_GetWindowSize(window, &cw, &ch);
        if (cw == w && ch == h) return false;
        SDL_SetWindowSize(window, w, h);
        // SDL sizes the canvas's pixels only: its place on the page follows too, or the
        // picture would be stretched to the old shape. The 360x640 frame is then fitted
        // inside, centred, with bars beside or above (the renderer's logical size).
        emscripten_set_element_css_size("#canvas", w, h);
        return true;
    }

    // The 360x640 frame as the canvas shows it: scaled to fit, centred (CSS pixels).
    struct FrameOnCanvas {
        double scale, left, top;
    };
    FrameOnCanvas frameOnCanvas() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const double scale = std::min(w / SceneTree::kWidth, h / SceneTree::kHeight);
        return {scale, (w - SceneTree::kWidth * scale) / 2, (h - SceneTree::kHeight * scale) / 2};
    }

    // The phone's keyboard follows the focus of the text fields.
    void keyboardFollowsFocus(bool on) {
        TextField* f = game->tree.focused();
        if (!on || !f) {
            xiyou_keyboard_close();
            return;
        }
        const Rect r = f->globalRect();
        const FrameOnCanvas c = frameOnCanvas();
        xiyou_keyboard_open(f->text.c_str(), f->secret ? 1 : 0, c.left + r.x * c.scale,
                            c.top + r.y * c.scale, r.w * c.scale, r.h * c.scale);
    }

    // The events waiting, handled in the loop turn under way.
    void handleEvents(double t);
    // A tap just ended (the page's own listener, after SDL queued it): handled now, inside
    // the tap, so that what it does may use the clipboard.
    void pumpInput();
    void frame();
    void stillFrame();
};

WebShell* shell = nullptr;

// A still stands: nothing moves and no input reaches it; it is drawn again only when the
// canvas changes.
void WebShell::stillFrame() {
    const bool resized = fitCanvas();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
            renderer->dropTextures();
            lastDrawn = -1;
        }
    }
    if (lastDrawn >= 0 && !resized) return;
    renderer->draw(game->tree, game->loop.now());
    SDL_RenderPresent(sdlRenderer);
    lastDrawn = seconds(SDL_GetPerformanceCounter());
    if (++framesShown == 1)
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
}

void WebShell::handleEvents(double t) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) {
            game->saves.saveAtExit();
            continue;
        }
        if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
            renderer->dropTextures();
            presenter->invalidate();
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) presenter->invalidate();  // exposed, resized
        if (input->handle(e)) {
            pacer->input(t);
            game->loop.handlerReturned();
        }
    }
}

void WebShell::pumpInput() {
    if (!still.empty() || hidden || !game) return;
    // The first tap: inside it the browser lets the audio start.
    if (audio) audio->unlock();
    {
        LoopTurn turn(game->loop);
        handleEvents(seconds(SDL_GetPerformanceCounter()));
    }
    flushIfCommitted();
}

void WebShell::frame() {
    if (!still.empty()) {
        stillFrame();
        return;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double t = seconds(now);
    if (fitCanvas()) presenter->invalidate();
    {
        // The inputs and the step are one loop turn: their saves are one commit.
        LoopTurn turn(game->loop);
        handleEvents(t);
        http.poll();
        const double dt =
            static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        game->loop.advance(std::min(dt, kMaxFrameTime));
    }
    flushIfCommitted();
    // Battery mode as on the desktop: the browser calls at its own rate, the pacer says
    // which of those calls may draw, and of those only the ones whose frame differs from
    // the last one shown draw (the canvas keeps showing the last one).
    if (game->gameGlobal.attakWarBegin) pacer->battle();  // watched, not played: 30 sooner
    const double interval = pacer->interval(t, true);
    game->tree.setResting(pacer->resting(t));  // ambient motion at half its rate
    bool firstNow = false;
    if (lastDrawn < 0 || t - lastDrawn >= interval * 0.9) {
        lastDrawn = t;
        if (presenter->frame(game->tree, game->loop.now(), true)) {
            SDL_RenderPresent(sdlRenderer);
            firstNow = ++framesShown == 1;
            if (firstNow)
                EM_ASM({
                    if (Module.onFirstFrame) Module.onFirstFrame();
                });
        }
    }
    // Any call after the one that showed the first frame: the save key, without threads,
    // and the sounds asked for.
    if (framesShown >= 1 && !firstNow && keyWorker) keyWorker->deriveNow();
    if (framesShown >= 1 && !firstNow && audio && !soundsAsked) {
        soundsAsked = true;
        fetchSoundFiles("audio/", kSoundFolder, [](int, int failed) {
            if (failed > 0) std::fprintf(stderr, "xiyou: %d sound files did not come\n", failed);
            if (shell && shell->audio) shell->audio->filesArrived();
        });
    }
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!shell) return EM_FALSE;
    WebShell& s = *shell;
    if (!s.still.empty()) return EM_FALSE;  // a still stands as it is
    if (e->hidden && !s.hidden) {
        // The browser may end a hidden page unasked: the record says when the player left.
        s.game->playerLeft();
        s.flushIfCommitted();
        xiyou_flush_saves();
        s.hidden = true;
        s.game->sound.setHidden(true);
        emscripten_pause_main_loop();
    } else if (!e->hidden && s.hidden) {
        s.hidden = false;
        s.game->sound.setHidden(false);
        {
            LoopTurn turn(s.game->loop);
            s.game->playerReturned();  // the time away is paid as offline time
        }
        s.last = SDL_GetPerformanceCounter();
        s.pacer->input(s.seconds(s.last));
        s.presenter->invalidate();
        s.flushIfCommitted();
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

const char* onBeforeUnload(int, const void*, void*) {
    if (shell && shell->still.empty()) {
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
    if (const char* still = std::getenv("XIYOU_STILL"); still && *still) {
        // A still: fresh saves in memory (the player's own are left alone), the seed of
        // the picture, the clock of the picture tool.
        s.still = still;
        options.dataDir = "/still";
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        const char* seed = std::getenv("XIYOU_STILL_SEED");
        options.seed = seed && *seed ? std::strtoull(seed, nullptr, 10) : 1;
    } else {
        options.dataDir = userDataDir();
        options.seed =
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
    options.settings = Settings::load(options.dataDir);
    Clock& clock = s.still.empty() ? static_cast<Clock&>(s.clock) : s.stillClock;
    s.game = std::make_unique<Game>(clock, std::move(options));
    s.game->http = &s.http;
    s.keyWorker = std::make_unique<SaveKeyWorker>(s.game->saves);
    registerScreens(*s.game);
    s.game->clipboard = &s.clipboard;
    s.game->saveTransfer = &s.transfer;
    s.glyphs = std::make_unique<FontGlyphs>(s.renderer->fonts());
    s.game->glyphs = s.glyphs.get();
    s.input = std::make_unique<InputMapper>(s.game->tree, s.sdlRenderer);
    SDL_StopTextInput();
    s.game->tree.signalTextInputWanted.connect(s.wiring.guard(),
                                               [](bool on) { shell->keyboardFollowsFocus(on); });
    s.pacer.emplace(s.game->settings.fps);
    s.presenter.emplace(*s.renderer);
    if (s.still.empty()) {
        s.audio = std::make_unique<SdlMixerAudio>(kSoundFolder);
        s.audio->lockUntilTap();
        s.audio->waitForFiles();
        s.audio->suspendWith(runAudioContext);
        s.audio->setFormat(AUDIO_F32SYS);
        s.game->sound.attach(s.audio.get());
    } else {
        if (const std::string err = stageStill(*s.game, s.still); !err.empty())
            std::fprintf(stderr, "xiyou: the still %s: %s\n", s.still.c_str(), err.c_str());
    }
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
// unspent experience, idle stage and portrait.
EMSCRIPTEN_KEEPALIVE const char* xiyou_web_status() {
    using xiyou::shell;
    if (!shell || !shell->game) return "{}";
    xiyou::Game& g = *shell->game;
    const xiyou::Screen* screen = g.tree.currentScreen();
    const auto& rec = g.ggInfo.playerData;
    const xiyou::Node* battle = g.tree.screenLayer().find("AttakSceneYeWai");
    const xiyou::Node* offline = g.tree.screenLayer().find("LiXianPopup");
    // The chosen portrait: its index, digits only.
    std::string head;
    for (const char ch : rec.uhead.substr(0, 9)) {
        if (ch >= '0' && ch <= '9') head += ch;
    }
    char buf[480];
    std::snprintf(buf, sizeof buf,
                  "{\"screen\":\"%s\",\"battle\":%s,\"level\":%d,\"exp\":%.0f,"
                  "\"stage\":\"%d-%d\",\"account\":\"%s\",\"frames\":%d,\"commits\":%llu,"
                  "\"offlinePopup\":%s,\"lastLogin\":%.0f,\"time\":%lld,\"head\":\"%s\"}",
                  screen ? screen->name.c_str() : "",
                  battle && battle->visibleInTree() ? "true" : "false", static_cast<int>(rec.dj),
                  rec.jy, static_cast<int>(rec.gq1), static_cast<int>(rec.gq2),
                  xiyou::isAccountText(rec.uid) ? rec.uid.c_str() : "", shell->framesShown,
                  static_cast<unsigned long long>(g.saves.commitCount()),
                  offline && offline->visibleInTree() ? "true" : "false", rec.lastlogintime,
                  static_cast<long long>(g.clock.unixSeconds()), head.c_str());
    shell->status = buf;
    return shell->status.c_str();
}

// Where a named control is shown, in frame units, for the page's tests to tap it:
// {"x":..,"y":..,"w":..,"h":..[,"text":..]}, or {} when no such control is shown.
EMSCRIPTEN_KEEPALIVE const char* xiyou_web_node(const char* name) {
    using xiyou::shell;
    if (!shell || !shell->game || !name) return "{}";
    const xiyou::Node* node = shell->game->tree.root().find(name);
    if (!node || !node->visibleInTree()) return "{}";
    const xiyou::Rect r = node->globalRect();
    // Where it is on the canvas too (CSS pixels): the frame is scaled to fit and centred.
    const auto c = shell->frameOnCanvas();
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f,"
                  "\"canvas\":{\"x\":%.2f,\"y\":%.2f,\"w\":%.2f,\"h\":%.2f}",
                  r.x, r.y, r.w, r.h, c.left + r.x * c.scale, c.top + r.y * c.scale, r.w * c.scale,
                  r.h * c.scale);
    shell->status = buf;
    // A label or a text field also tells its text (a secret field only how many
    // characters it holds); a text field whether it has the focus.
    const auto* field = dynamic_cast<const xiyou::TextField*>(node);
    const auto* label = dynamic_cast<const xiyou::Label*>(node);
    auto quoted = [](const std::string& text) {
        std::string out = "\"";
        for (const char ch : text) {
            if (ch == '"' || ch == '\\') {
                out += '\\';
                out += ch;
            } else if (static_cast<unsigned char>(ch) < 0x20) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned char>(ch));
                out += esc;
            } else {
                out += ch;
            }
        }
        return out + '"';
    };
    if (field && field->secret) {
        shell->status += ",\"chars\":" + std::to_string(xiyou::utf8::length(field->text));
    } else if (field || label) {
        shell->status += ",\"text\":" + quoted(field ? field->text : label->text);
        // The word the keyboard is composing in it, not yet typed.
        if (field) shell->status += ",\"composing\":" + quoted(field->composing);
    }
    if (field) shell->status += field->focused ? ",\"focused\":true" : ",\"focused\":false";
    shell->status += '}';
    return shell->status.c_str();
}

// Text typed on the page's keyboard input: `backspaces` characters taken off the focused
// field, then `text` added, then, with `submit`, the field submitted. Answers what the field
// holds now (its length limit and character rules have had their say), for the input to
// show the same.
EMSCRIPTEN_KEEPALIVE const char* xiyou_web_edit(int backspaces, const char* text, int submit) {
    using xiyou::shell;
    if (!shell || !shell->game || !shell->still.empty()) return "";
    xiyou::Game& g = *shell->game;
    {
        xiyou::LoopTurn turn(g.loop);
        for (int i = 0; i < backspaces && g.tree.focused(); ++i) {
            g.tree.backspace();
            g.loop.handlerReturned();
        }
        if (text && *text && g.tree.focused()) {
            g.tree.textInput(text);
            g.loop.handlerReturned();
        }
        if (submit && g.tree.focused()) {
            g.tree.submit();
            g.loop.handlerReturned();
        }
    }
    shell->pacer->input(shell->seconds(SDL_GetPerformanceCounter()));
    shell->flushIfCommitted();
    const xiyou::TextField* f = g.tree.focused();
    shell->status = f ? f->text : "";
    return shell->status.c_str();
}

// The word the page's keyboard is composing (pinyin, a candidate not yet chosen; empty: none)
// shown in the focused field; what is chosen comes after through xiyou_web_edit.
EMSCRIPTEN_KEEPALIVE void xiyou_web_compose(const char* text) {
    using xiyou::shell;
    if (!shell || !shell->game || !shell->still.empty() || !text) return;
    shell->game->tree.compose(text);
    shell->pacer->input(shell->seconds(SDL_GetPerformanceCounter()));
}

// The name of the control a tap at (x, y), CSS pixels of the canvas, would reach ("" for
// none), for the page's tests to make sure a tap lands on the control they mean.
EMSCRIPTEN_KEEPALIVE const char* xiyou_web_hit(double x, double y) {
    using xiyou::shell;
    if (!shell || !shell->game) return "";
    const auto c = shell->frameOnCanvas();
    if (c.scale <= 0) return "";
    const xiyou::Control* hit =
        shell->game->tree.hitTest({(x - c.left) / c.scale, (y - c.top) / c.scale});
    shell->status = hit ? hit->name : "";
    return shell->status.c_str();
}

// The page's keyboard input lost the focus without the game asking (the phone's keyboard
// was sent away): the focused field lets go of it.
EMSCRIPTEN_KEEPALIVE void xiyou_web_keyboard_gone() {
    using xiyou::shell;
    if (!shell || !shell->game || !shell->still.empty()) return;
    xiyou::Game& g = *shell->game;
    if (!g.tree.focused()) return;
    {
        xiyou::LoopTurn turn(g.loop);
        g.tree.focus(nullptr);
        g.loop.handlerReturned();
    }
    shell->flushIfCommitted();
}

// Whether a tap at (x, y), CSS pixels of the canvas, lands on a text field: the page then
// focuses its keyboard input while the tap is still under way (phones show their keyboard
// only for a focus asked for by a tap).
EMSCRIPTEN_KEEPALIVE int xiyou_web_text_field_at(double x, double y) {
    using xiyou::shell;
    if (!shell || !shell->game || !shell->still.empty()) return 0;
    const auto c = shell->frameOnCanvas();
    if (c.scale <= 0) return 0;
    xiyou::Control* hit =
        shell->game->tree.hitTest({(x - c.left) / c.scale, (y - c.top) / c.scale});
    return hit && hit->kind() == xiyou::NodeKind::TextField ? 1 : 0;
}

// The page's listener saw a tap or a key end: the game handles it now (see pumpInput).
EMSCRIPTEN_KEEPALIVE void xiyou_web_pump() {
    if (xiyou::shell) xiyou::shell->pumpInput();
}

// A save text the player pasted or picked on the page: the pause menu's confirmation, or its
// refusal, as on the desktop.
EMSCRIPTEN_KEEPALIVE void xiyou_web_import(const char* text) {
    using xiyou::shell;
    if (!shell || !shell->game || !shell->still.empty() || !text) return;
    xiyou::Game& g = *shell->game;
    auto* overlay = dynamic_cast<xiyou::CityOverlay*>(g.tree.root().find("CityOverlay"));
    if (!overlay || !overlay->visibleInTree()) return;
    {
        xiyou::LoopTurn turn(g.loop);
        overlay->importText(text);
        g.loop.handlerReturned();
    }
    shell->pacer->input(shell->seconds(SDL_GetPerformanceCounter()));
    shell->presenter->invalidate();
    shell->flushIfCommitted();
}

// The browser refused the export's clipboard write after all (the pause menu says so).
EMSCRIPTEN_KEEPALIVE void xiyou_web_clipboard_failed() {
    using xiyou::shell;
    if (!shell || !shell->game) return;
    auto* overlay = dynamic_cast<xiyou::CityOverlay*>(shell->game->tree.root().find("CityOverlay"));
    if (!overlay) return;
    overlay->lblPauseMsg().text = "剪贴板不可用：请使用下载的存档文件";
    shell->pacer->input(shell->seconds(SDL_GetPerformanceCounter()));
    shell->presenter->invalidate();
}

// The page fetched the rest of the text font after the first frame and wrote it to `path`:
// it joins the fonts, and everything shown is drawn again (a name drawn before with marks
// for the characters it lacked now draws). 1 when the font was taken.
EMSCRIPTEN_KEEPALIVE int xiyou_web_add_font(const char* path) {
    using xiyou::shell;
    if (!shell || !shell->renderer || !path) return 0;
    if (!shell->renderer->fonts().addTextFont(path)) return 0;
    if (shell->presenter) shell->presenter->invalidate();
    shell->lastDrawn = -1;
    return 1;
}

// For the page's test: every code point the page cannot draw with its fonts, among the
// art table's glyphs and the texts of the controls shown now, as
// ["U+XXXX where", ...] (empty: everything draws).
EMSCRIPTEN_KEEPALIVE const char* xiyou_web_glyph_gaps() {
    using xiyou::shell;
    if (!shell || !shell->glyphs) return "[]";
    std::vector<std::string> gaps;
    auto check = [&gaps](char32_t c, const std::string& where) {
        if (c == 0x200D || c == 0xFE0E || c == 0xFE0F || c < 0x20) return;
        if (shell->glyphs->drawable(c)) return;
        char buf[16];
        std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(c));
        gaps.push_back(buf + where);
    };
    const xiyou::ArtTable art;
    for (const xiyou::ArtEntry& e : art.entries()) {
        if (e.glyph != 0) check(e.glyph, "art " + e.key);
    }
    std::function<void(const xiyou::Node&)> walk = [&](const xiyou::Node& n) {
        if (n.freed()) return;
        const std::string* text = nullptr;
        if (const auto* l = dynamic_cast<const xiyou::Label*>(&n)) text = &l->text;
        if (const auto* b = dynamic_cast<const xiyou::Button*>(&n)) text = &b->text;
        if (text) {
            for (const char32_t c : xiyou::utf8::decode(*text)) check(c, "text of " + n.name);
        }
        for (const auto& child : n.children()) walk(*child);
    };
    walk(shell->game->tree.root());
    shell->status = "[";
    for (std::size_t i = 0; i < gaps.size() && i < 40; ++i) {
        shell->status += (i ? ",\"" : "\"") + gaps[i] + "\"";
    }
    shell->status += "]";
    return shell->status.c_str();
}
}

int main() { return xiyou::start(); }
