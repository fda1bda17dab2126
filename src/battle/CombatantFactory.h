#pragma once
// CombatantFactory: builds a new combatant from a catalogue row's template.
// Pets (`cwdata`) use pet templates, the hero and partners (`hbdata`) the
// hero's or a partner template. The deployment rules (which row stands in a
// war slot) belong to the player record; this turns their answer into a
// fighter.
#include <memory>

namespace xiyou {

class Game;
class Combatant;

class CombatantFactory {
public:
    explicit CombatantFactory(Game& game) : game_(game) {}

    // A new combatant of that catalogue row, or nothing outside the table.
    std::unique_ptr<Combatant> GetPetConst(int index) const;
    std::unique_ptr<Combatant> GetHuoBanConst(int index) const;
    // The hero's own combatant (the hero row of `hbdata`).
    std::unique_ptr<Combatant> GetPlayerConst() const;

    // The pet of pet war slot 1..5 / the partner of partner war slot 1..7,
    // or nothing when the slot stays empty.
    std::unique_ptr<Combatant> GetWarPet(int slot) const;
    std::unique_ptr<Combatant> GetWarPlayer(int slot) const;

private:
    Game& game_;
};

}  // namespace xiyou
