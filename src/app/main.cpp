// The game's entry point: everything else is in App.
#include <SDL2/SDL_main.h>

#include "app/App.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    xiyou::App app;
    return app.run();
}
