/*
 * Copies the text out of SDL's buffer, which the caller must release with SDL_free, and turns
 * SDL's zero for success into true.
 */
#include "app/SdlClipboard.h"

#include <SDL2/SDL.h>

namespace xiyou {

std::optional<std::string> SdlClipboard::text() {
    char* t = SDL_GetClipboardText();  // "" (never null) when empty or unreadable
    if (!t) return std::nullopt;
    std::string out(t);
    SDL_free(t);
    if (out.empty() && SDL_HasClipboardText() == SDL_FALSE) return std::string();
    return out;
}

bool SdlClipboard::setText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace xiyou
