#pragma once
// CityWarmUp: the frames after the zone pick, prepared while the start
// screen waits for it. The city itself is built only after the pick (it
// reads the zone's saves); what the tap's frame and the city's first frame
// would draw for the first time is known before: the dimmed zone buttons and
// the cover's fonts; the courtyard backdrop, the medallions, icons and
// captions of the city's button table, the head panel's frames and labels,
// the map name, the bottom bar, the pause button of the overlay. Those are
// drawn off the window in the turns that drew nothing (a few milliseconds
// each, none while input waits), so the frames that show them copy them from
// the caches instead of making them.
//
// Once a zone is picked (its saves read, the cover coming), the head panel as
// the record will fill it (its lines and its experience bar at the record's
// values) is drawn ahead too, in the room the cover's turns leave.
//
// The shell (the app, and the benchmark that measures it) calls idle() at
// the end of every loop turn; the warm-up works only while the start screen
// is shown and is let go once the city shows. A few seconds later, in a turn
// that drew nothing, the heap the start screen, the reading of the saves,
// the building of the city and the warm-up left free is given back to the
// system (the allocator keeps freed pages otherwise): once per run.
#include <memory>

#include "hub/CityButtons.h"
#include "render/WarmUp.h"

namespace xiyou {

class Game;
class Renderer;

class CityWarmUp {
public:
    // Seconds of warm-up an idle turn may take at most (a piece under way is
    // finished).
    static constexpr double kBudget = 0.004;
    // Time kept free before the next turn is due.
    static constexpr double kMargin = 0.002;
    // Seconds the city is shown before the freed heap is given back.
    static constexpr double kReleaseAfter = 2;

    CityWarmUp(Game& game, Renderer& renderer);

    // The end of a loop turn: `drew` whether it drew a frame, `hadInput`
    // whether it dispatched input, `room` the seconds until the next turn is
    // due, `now` a steady clock in seconds.
    void idle(bool drew, bool hadInput, double room, double now);

    // The renderer lost its textures: everything is warmed again.
    void dropTextures() {
        if (warm_) warm_->dropTextures();
    }

    // Still warming (the start screen is shown); false once let go.
    bool active() const { return warm_ != nullptr; }
    // Every piece was drawn at least once.
    bool done() const { return warm_ && warm_->done(); }
    // The freed heap was given back (seconds it took; negative before).
    double released() const { return released_; }

    // The pieces of the tap's own frame on the start screen shown now (the
    // zone buttons dimmed, the cover's lines) and of the city's first frame
    // (a button table like the city's, the overlay shown over the city).
    static void addPickPieces(WarmUp& warm, Game& game);
    static void addCityPieces(WarmUp& warm, const CityButtonTable& buttons, Node* overlay);
    // The pieces only the picked zone's record tells (the head panel filled in).
    static void addRecordPieces(WarmUp& warm, Game& game);

private:
    Renderer& renderer_;
    Game& game_;
    std::unique_ptr<WarmUp> warm_;
    std::unique_ptr<WarmUp> record_;  // after the pick
    double letGoAt_ = -1;
    double released_ = -1;
};

}  // namespace xiyou
