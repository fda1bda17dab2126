#pragma once
// RecordText: the player record's JSON text written straight from its fields,
// byte for byte what dumping `PlayerRecord::toJson()` gives, without building
// the JSON value first. A stage boss keeps the record's text with each replay,
// so this runs at every boss fight.
#include <string>
#include <string_view>
#include <vector>

#include "rules/PlayerRecord.h"

namespace xiyou {

// The record's JSON text, the same bytes as SaveText::toJsonText(r.toJson()).
std::string recordJsonText(const PlayerRecord& r);

// Writes the same text as recordJsonText, keeping each pet's text with a copy
// of the pet it came from: a pet written as it was the last time is copied
// from there instead of written again (a reader of the record at every boss
// fight mostly finds the pets as they were).
class RecordTextWriter {
public:
    std::string write(const PlayerRecord& r);

private:
    struct PetText {
        PetRecord pet;
        std::string text;
    };
    std::vector<PetText> pets_;
};

// Appends a text as a JSON string literal, the same bytes as the JSON writer
// gives for it (broken UTF-8 written with replacement characters).
void appendJsonString(std::string& out, std::string_view s);

}  // namespace xiyou
