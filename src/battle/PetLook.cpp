/*
 * Finds the figure art and colours of companions from their records and catalogue rows, with a
 * fallback for each failed lookup.
 */
#include "battle/PetLook.h"

#include "battle/CombatantTemplate.h"
#include "engine/Reversed.h"
#include "rules/GgInfo.h"

namespace xiyou {

std::optional<Color> petTint(const GgInfo& gg, std::string_view name) {
    // Walks from the back, so among records of the same name the last one decides, even when it
    // has no usable colour.
    for (const PetRecord& pet : reversed(gg.playerData.pets)) {
        if (pet.name != name) continue;
        Color c;
        if (pet.c.empty() || !Color::fromHtml(pet.c, c)) return std::nullopt;
        return c;
    }
    return std::nullopt;
}

std::string petArt(int row) {
    const CombatantTemplate* t = petTemplateOfRow(row);
    return t ? std::string(t->art) : std::string();
}

std::string partnerArt(int row) {
    const CombatantTemplate* t = partnerTemplateOfRow(row);
    return t ? std::string(t->art) : std::string();
}

Color rarityColor(std::string_view xyd) {
    Color c;
    // An unreadable colour falls back to white.
    if (!Color::fromHtml(GgInfo::GetDrawColor(xyd), c)) c = Color::white();
    return c;
}

}  // namespace xiyou
