#pragma once
// RecordText: the player record's JSON text written straight from its fields,
// byte for byte what dumping `PlayerRecord::toJson()` gives, without building
// the JSON value first. A stage boss keeps the record's text with each replay,
// so this runs at every boss fight.
#include <string>
#include <string_view>

#include "rules/PlayerRecord.h"

namespace xiyou {

// The record's JSON text, the same bytes as SaveText::toJsonText(r.toJson()).
std::string recordJsonText(const PlayerRecord& r);

// Appends a text as a JSON string literal, the same bytes as the JSON writer
// gives for it (broken UTF-8 written with replacement characters).
void appendJsonString(std::string& out, std::string_view s);

}  // namespace xiyou
