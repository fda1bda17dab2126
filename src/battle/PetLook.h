#pragma once
// How a pet or partner looks wherever it is drawn (rosters, battle slots,
// followers): its own figure, and for a pet its re-rolled colour. Reading the
// look never creates a training record.
#include <optional>
#include <string>
#include <string_view>

#include "scene/Types.h"

namespace xiyou {

class GgInfo;

// The tint of the pet's training record ("aarrggbb" or "rrggbb"); nothing
// when it has no record or no colour.
std::optional<Color> petTint(const GgInfo& gg, std::string_view name);
// Art keys of a catalogue row's figure ("" for a row outside the catalogue).
std::string petArt(int row);
std::string partnerArt(int row);
// The colour of a companion rarity ("白" … "橙") for its roster frame.
Color rarityColor(std::string_view xyd);

}  // namespace xiyou
