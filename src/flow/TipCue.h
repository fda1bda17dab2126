#pragma once
// The sound of a floating tip. Every screen's messages float the same way,
// so the text decides: a tip that refuses or reports a failure (it names what
// is lacking, full, forbidden, not yet there or gone wrong) plays the error
// cue; one that grants something (获得, 领取, 兑换, 恢复到背包) the reward cue;
// a purchase the coin cue; every other tip, and the battle's own result
// tips (they have the victory and defeat cues), none.
#include <optional>
#include <string_view>

#include "engine/Sound.h"

namespace xiyou {

std::optional<Cue> tipCue(std::string_view text);

}  // namespace xiyou
