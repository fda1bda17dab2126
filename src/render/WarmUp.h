#pragma once
// WarmUp: the drawing a screen's first frame would do, done ahead in the
// slack of idle frames. A screen shown for the first time rasterises its
// texts, renders its emoji, bakes its backdrop and its frames; done all in
// the frame that shows it, that frame takes several times as long as the
// others. Here the pieces of such a screen (small look-alike nodes of what
// it will show: the backdrop, a button with its caption, a label) are drawn
// one by one into a small scratch texture off the window, at the window's
// pixel scale, so the renderer's caches hold them when the screen comes.
// Nothing reaches the window: a frame drawn after a warm-up looks exactly as
// one drawn without it.
//
// step() draws pieces until its time budget is spent, and stops as soon as
// input waits in the event queue (the input's frame comes first). Once every
// piece was drawn, the pieces are drawn again about once a second, so the
// caches keep them while the player lingers; a change of the window's pixel
// scale makes them all due again. A renderer that cannot draw into textures
// warms nothing.
#include <SDL2/SDL.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "scene/Node.h"

namespace xiyou {

class Renderer;

class WarmUp {
public:
    // How often the pieces are drawn again once all were drawn, in seconds.
    static constexpr double kTouchInterval = 1.0;

    // The renderer is borrowed; it must outlive this object.
    explicit WarmUp(Renderer& renderer);
    ~WarmUp();
    WarmUp(const WarmUp&) = delete;
    WarmUp& operator=(const WarmUp&) = delete;

    // A piece owned here, drawn as a subtree of its own (its position places
    // it as on its screen; it is never part of a scene tree).
    void add(std::unique_ptr<Node> piece);
    // A node of the game's tree hidden until its screen shows (an overlay):
    // its visible children are drawn. Nothing once the node is gone.
    void addChildrenOf(Node& hidden);

    // Draws due pieces until `budget` seconds have passed (a piece under way
    // is finished) or input is waiting. `now` is any steady clock in
    // seconds, used for the touches; the pieces draw still (time 0).
    void step(double budget, double now);

    // The device lost its textures (and the caches were emptied): the
    // scratch texture is made again and every piece is due.
    void dropTextures();

    // Every piece drawn at least once at the current pixel scale.
    bool done() const { return warmed_; }
    std::size_t pieces() const { return pieces_.size(); }
    // Pieces drawn so far in the pass under way (all of them once it ended).
    std::size_t drawnInPass() const { return next_; }

private:
    struct Piece {
        std::unique_ptr<Node> own;
        Ref<Node> borrowed;  // its visible children are drawn
    };
    // Whether input waits in SDL's queue (pumped first).
    static bool inputWaiting();
    bool bindScratch();
    void unbindScratch();
    void drawPiece(Piece& p);

    Renderer& renderer_;
    std::vector<Piece> pieces_;
    std::size_t next_ = 0;  // the next piece the pass draws
    bool warmed_ = false;
    SDL_Texture* scratch_ = nullptr;
    bool unsupported_ = false;
    float scale_ = 0;  // the window's pixel scale the pieces were drawn at
    double lastTouch_ = 0;
};

}  // namespace xiyou
