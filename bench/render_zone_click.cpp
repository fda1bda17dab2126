// Drawing benchmark: the frame after the zone click. The game starts as the
// app starts it (the save key derived by the app's worker meanwhile), shows
// the start screen, and a left click on the first zone button arrives as a
// window event through the input mapper; every loop turn is run as the app
// runs it (inputs held while the save key is derived, the step, the frame
// drawn when it changed, presented, the idle turns' warm-up of the frames
// after the pick). The figure: the longest turn from the click until the
// city has been shown for a second (the zone's saves read, the city built
// and drawn), against the median drawn frame of the run; target: at most 2
// times. The parts of that turn are printed too, and how long the tap waited
// for the key. Each round is a process of its own (a fresh start, its own
// saves), several rounds one after the other; the figures are their medians.
// Needs a display (scripts/bench.sh gives it a private Xvfb). Each figure is
// printed as `figure NAME VALUE UNIT`.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "BenchWindow.h"
#include "app/CityWarmUp.h"
#include "app/InputHold.h"
#include "app/SaveKeyWorker.h"
#include "city/MapZhuCheng.h"
#include "engine/Clock.h"
#include "flow/Game.h"
#include "render/FramePresenter.h"
#include "render/InputMapper.h"
#include "render/Renderer.h"
#include "scene/Button.h"
#include "wiring/Screens.h"

namespace {

using namespace xiyou::bench;
using namespace xiyou;

constexpr double kFrame = 1.0 / 60;
// A player reads the title for a few seconds before picking a zone; the key
// the worker derives meanwhile is then ready on most machines, and the
// frames after the pick are drawn ahead. XIYOU_BENCH_CLICK_AT=SECONDS clicks
// earlier or later (an early click meets the key still being derived).
constexpr double kClickAt = 3;

struct Turn {
    double at = 0;       // wall seconds since the start
    double seconds = 0;  // the turn's work: inputs, step, drawing, present
    bool drawn = false;
    double inputs = 0, step = 0, draw = 0, present = 0, warm = 0;  // its parts
    double saves = 0;  // of the step: the turn's commit of the saves
};

SDL_Event mouseButton(SDL_Window* window, Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    return e;
}

}  // namespace

constexpr int kRounds = 5;

// One round: prints its comment lines and `round WORST MEDIAN PICKWAIT` (ms).
int runRound() {
    const auto opened = openBenchWindow("render_zone_click");
    if (!opened) return 1;
    SDL_Window* window = opened->window;
    SDL_Renderer* sdl = opened->sdl;
    std::printf("# renderer %s%s\n", opened->rendererName, opened->vsync ? " (vsync)" : "");

    double clickWanted = kClickAt;
    if (const char* at = std::getenv("XIYOU_BENCH_CLICK_AT"); at && *at) {
        clickWanted = std::max(0.0, std::atof(at));
    }
    int status = 0;
    {
        const ScratchDir dir;
        Renderer renderer(sdl);
        if (!openRenderer(renderer)) {
            status = 1;
        } else {
            SystemClock clock;
            GameOptions o;
            o.seed = 7;
            o.dataDir = dir.path();  // the default pass phrase: the real derivation
            auto game = std::make_unique<Game>(clock, std::move(o));
            SaveKeyWorker keyWorker(game->saves);
            registerScreens(*game);
            InputMapper input(game->tree, sdl);
            FramePresenter presenter(renderer);
            // As the app: the city's first frame drawn ahead in the turns that
            // draw nothing, a tap before the save key waits without a freeze.
            CityWarmUp warmUp(*game, renderer);
            InputHold hold([&keyWorker] { return keyWorker.ready(); });

            std::vector<Turn> turns;
            const double start = wallSeconds();
            double last = start;
            double clickAt = -1;
            bool released = false;
            double cityShownAt = -1;
            // The start screen settles, the click, the city for a second.
            double pickedAt = -1;  // when the zone's saves were read
            double warmedAt = -1;  // when every piece had been drawn ahead
            double warmSpent = 0;
            double touchSpent = 0;  // drawing the pieces again, after that
            while (wallSeconds() - start < clickWanted + 10) {
                const double t0 = wallSeconds();
                const double since = t0 - start;
                if (clickAt < 0 && since >= clickWanted) {
                    auto* screen = game->tree.currentScreen();
                    auto* zone = screen ? screen->findAs<Button>("btnQu1") : nullptr;
                    if (!zone) {
                        std::fprintf(stderr, "render_zone_click: no zone button\n");
                        status = 1;
                        break;
                    }
                    // Frame units to window pixels (the window shows the frame scaled).
                    int ww = 0, wh = 0;
                    SDL_GetWindowSize(window, &ww, &wh);
                    const Vec2 c = zone->globalRect().center();
                    const Vec2 px{c.x * ww / SceneTree::kWidth, c.y * wh / SceneTree::kHeight};
                    SDL_Event down = mouseButton(window, SDL_MOUSEBUTTONDOWN, px);
                    SDL_PushEvent(&down);
                    clickAt = since;
                } else if (clickAt >= 0 && !released) {
                    int ww = 0, wh = 0;
                    SDL_GetWindowSize(window, &ww, &wh);
                    auto* screen = game->tree.currentScreen();
                    auto* zone = screen ? screen->findAs<Button>("btnQu1") : nullptr;
                    const Vec2 c = zone ? zone->globalRect().center() : Vec2{0, 0};
                    SDL_Event up =
                        mouseButton(window, SDL_MOUSEBUTTONUP,
                                    {c.x * ww / SceneTree::kWidth, c.y * wh / SceneTree::kHeight});
                    SDL_PushEvent(&up);
                    released = true;
                }
                std::optional<LoopTurn> turn(std::in_place, game->loop);
                bool hadInput = false;
                auto dispatch = [&](const SDL_Event& ev) {
                    if (input.handle(ev)) {
                        hadInput = true;
                        game->loop.handlerReturned();
                    }
                };
                for (const SDL_Event& held : hold.due()) dispatch(held);
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    if (hold.hold(e)) {
                        hadInput = true;
                        continue;
                    }
                    dispatch(e);
                }
                const double t1 = wallSeconds();
                game->loop.advance(std::min(t0 - last, 0.25));
                last = t0;
                const double t1b = wallSeconds();
                turn.reset();
                const double t2 = wallSeconds();
                const bool drawn = presenter.frame(game->tree, game->loop.now(), true);
                const double t3 = wallSeconds();
                if (drawn) SDL_RenderPresent(sdl);
                const double t4 = wallSeconds();
                warmUp.idle(drawn, hadInput, kFrame - (t4 - t0), t4);
                const double spent = wallSeconds() - t0;
                warmSpent += t0 + spent - t4;
                if (warmedAt >= 0 && clickAt < 0) touchSpent += t0 + spent - t4;
                if (warmedAt < 0 && warmUp.done()) warmedAt = since;
                turns.push_back({since, spent, drawn, t1 - t0, t2 - t1, t3 - t2, t4 - t3,
                                 t0 + spent - t4, t2 - t1b});
                if (pickedAt < 0 && clickAt >= 0) {
                    // The pick dims the zone buttons as it reads the saves.
                    auto* screen = game->tree.currentScreen();
                    auto* zone = screen ? screen->findAs<Button>("btnQu1") : nullptr;
                    if (!zone || zone->disabled) pickedAt = since;
                }
                if (cityShownAt < 0 && dynamic_cast<MapZhuCheng*>(game->tree.currentScreen()))
                    cityShownAt = since;
                if (cityShownAt >= 0 && since - cityShownAt > 1) break;
                if (!opened->vsync || !drawn) {
                    if (spent < kFrame) SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000));
                }
            }
            if (status == 0 && cityShownAt < 0) {
                std::fprintf(stderr, "render_zone_click: the city was never shown\n");
                status = 1;
            }
            if (status == 0) {
                std::vector<double> drawnFrames;
                Turn worstTurn;
                for (const Turn& t : turns) {
                    if (t.drawn) drawnFrames.push_back(t.seconds);
                    if (t.at >= clickAt && t.seconds > worstTurn.seconds) worstTurn = t;
                }
                const double worst = worstTurn.seconds;
                const double med = median(drawnFrames);
                if (warmedAt >= 0) {
                    std::printf(
                        "# the frames after the pick drawn ahead by %.2f s (%.1f ms in all; kept "
                        "cached at %.1f ms a second)\n",
                        warmedAt, warmSpent * 1000,
                        clickAt > warmedAt ? touchSpent * 1000 / (clickAt - warmedAt) : 0.0);
                } else {
                    std::printf("# the click came before the frames after it were drawn ahead\n");
                }
                std::printf(
                    "# click at %.2f s, city shown at %.2f s; %zu turns, %zu drawn; the longest "
                    "turn at %.2f s: inputs %.1f ms, step %.1f ms (saves %.1f ms), drawing %.1f "
                    "ms, present %.1f "
                    "ms, warm-up %.1f ms\n",
                    clickAt, cityShownAt, turns.size(), drawnFrames.size(), worstTurn.at,
                    worstTurn.inputs * 1000, worstTurn.step * 1000, worstTurn.saves * 1000,
                    worstTurn.draw * 1000, worstTurn.present * 1000, worstTurn.warm * 1000);
                std::printf("round %.4f %.4f %.4f\n", worst * 1000, med * 1000,
                            (pickedAt - clickAt) * 1000);
            }
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--round") == 0) return runRound();
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return 1;
    std::vector<double> worst, med, wait, ratio;
    for (int r = 0; r < kRounds; ++r) {
        const std::string cmd = "'" + self.string() + "' --round";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return 1;
        char line[512];
        bool got = false;
        while (std::fgets(line, sizeof line, p)) {
            double w = 0, m = 0, pw = 0;
            if (std::sscanf(line, "round %lf %lf %lf", &w, &m, &pw) == 3) {
                worst.push_back(w);
                med.push_back(m);
                wait.push_back(pw);
                ratio.push_back(m > 0 ? w / m : 0);
                got = true;
                std::printf(
                    "# round %d: the longest turn %.1f ms, the median frame %.1f ms (%.2fx)\n",
                    r + 1, w, m, m > 0 ? w / m : 0);
            } else if (r == 0 || std::strncmp(line, "# click", 7) == 0) {
                std::fputs(line, stdout);  // the first round's notes, every round's longest turn
            }
        }
        if (pclose(p) != 0 || !got) {
            std::fprintf(stderr, "render_zone_click: round %d failed\n", r + 1);
            return 1;
        }
    }
    // How long the tap waited for the save key (the frames going on).
    figure("render_zone_click_pick_wait_ms", median(wait), "ms");
    figure("render_zone_click_median_frame_ms", median(med), "ms");
    figure("render_zone_click_frame_ms", median(worst), "ms");
    const double r = median(ratio);
    figure("render_zone_click_vs_median", r, "x");
    figure("render_zone_click_target_2x_met", r > 0 && r <= 2 ? 1 : 0, "bool");
    return 0;
}
