#pragma once
// CombatantHost: what a combatant needs of the battle controller that owns
// its field (the controller is the parent of the combatant's parent). The
// battle controller implements it; a combatant outside a battle has none and
// then finds no opponent.
#include <cstdint>
#include <vector>

#include "scene/Types.h"

namespace xiyou {

class Combatant;
class Label;
class Node;
class Rng;

class CombatantHost {
public:
    virtual ~CombatantHost() = default;

    // Opponents of `team`: the first living one, a random living one, all
    // living ones in field order. None / empty when no opponent lives.
    virtual Combatant* GetToAttackObj(int team) = 0;
    virtual Combatant* GetToAttackObjRand(int team) = 0;
    virtual std::vector<Combatant*> GetToAttackArrObj(int team) = 0;
    // The current round, from 1.
    virtual int currentRound() const = 0;

    // Effects over the field at a field position.
    virtual void ShowMagicByIndexAndPos(int magicIndex, int team, Vec2 position) = 0;
    virtual void ShowFaBaoByIndexAndPos(int treasure, int team, Vec2 position) = 0;
    // A label for a floating number, on a layer drawn over the effects and
    // placed as the field is; it goes back to the host when freed. Null: the
    // combatant hangs its own on itself.
    virtual Label* takeFloatLabel() { return nullptr; }

    // The generator every draw of the fight comes from. Null: the game's.
    virtual Rng* battleRng() { return nullptr; }
    // A hit taken by a combatant of `team`, after every reduction (a replay
    // compares these round by round).
    virtual void noteDamage(int /*team*/, std::int64_t /*damage*/) {}
};

}  // namespace xiyou
