// GameGlobal: the battle half (the first combatant still in the battle).
#include "battle/Combatant.h"
#include "flow/GameGlobal.h"

namespace xiyou {

namespace {
Combatant* firstInBattle(const std::vector<Ref<Combatant>>& list) {
    for (const auto& ref : list) {
        Combatant* c = ref.get();
        if (c && !c->isOutScene) return c;
    }
    return nullptr;
}
}  // namespace

Combatant* GameGlobal::GetToAttakEmey() const { return firstInBattle(attakEmeyArr); }
Combatant* GameGlobal::GetToAttakPlayer() const { return firstInBattle(attakPlayerArr); }

}  // namespace xiyou
