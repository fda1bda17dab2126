/*
 * Turns a catalogue index or a war slot into a newly allocated fighter. The slot methods ask the
 * player record for a row index and hand it to the index methods, which check the range, find the
 * row's template and construct the combatant under the row's name. The caller owns the result and
 * must expect null.
 */
#include "battle/CombatantFactory.h"

#include "battle/Combatant.h"
#include "flow/Game.h"
#include "rules/tables/Companions.h"

namespace xiyou {

std::unique_ptr<Combatant> CombatantFactory::GetPetConst(int index) const {
    if (index < 0 || index >= static_cast<int>(cwdata.size())) return nullptr;
    const CompanionRow& row = cwdata[static_cast<std::size_t>(index)];
    const CombatantTemplate* tpl = petTemplateOfRow(index);
    if (!tpl) return nullptr;
    // The combatant keeps a reference to the template, not a copy; that holds because templates
    // live in a static table.
    return std::make_unique<Combatant>(game_, *tpl, std::string(row.name));
}

std::unique_ptr<Combatant> CombatantFactory::GetHuoBanConst(int index) const {
    if (index < 0 || index >= static_cast<int>(hbdata.size())) return nullptr;
    const CompanionRow& row = hbdata[static_cast<std::size_t>(index)];
    // Template 1 of the partner table is the hero's own figure.
    const CombatantTemplate* tpl = partnerTemplateOfRow(index);
    if (!tpl) return nullptr;
    return std::make_unique<Combatant>(game_, *tpl, std::string(row.name));
}

std::unique_ptr<Combatant> CombatantFactory::GetPlayerConst() const { return GetHuoBanConst(0); }

std::unique_ptr<Combatant> CombatantFactory::GetWarPet(int slot) const {
    const int index = game_.ggInfo.GetWarPetIndex(slot);
    // A negative index is the record's answer for a slot with no pet.
    if (index < 0) return nullptr;
    return GetPetConst(index);
}

std::unique_ptr<Combatant> CombatantFactory::GetWarPlayer(int slot) const {
    const int index = game_.ggInfo.GetWarPlayerIndex(slot);
    if (index < 0) return nullptr;
    return GetHuoBanConst(index);
}

}  // namespace xiyou
