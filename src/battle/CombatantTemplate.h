#pragma once
// The combatant templates: one per figure the catalogues name (the hero,
// partner templates 2 to 10, pet templates 1 to 28). A template fixes the
// figure's art key, its drawn size, where its name and health bar sit, and
// the real durations of its animations, so that the end of an attack or hurt
// animation drives the strike sequence the same way headless and drawn.
#include <array>
#include <string_view>

namespace xiyou {

enum class TemplateKind { Hero, Partner, Pet };

struct CombatantTemplate {
    TemplateKind kind;
    int number;            // partner 2..10, pet 1..28; 1 for the hero
    std::string_view art;  // key of the art table
    double size;           // drawn box, square
    double idle;           // "站立", looping
    double attack;         // "攻击"
    int attackVariants;    // how many of "攻击1".."攻击3" the figure has (0..3)
    double variant;        // duration of each variant
    double hurt;           // "受伤"
    double death;          // "死亡"
};

// Animation names every figure uses.
inline constexpr std::string_view kAnimIdle = "站立";
inline constexpr std::string_view kAnimAttack = "攻击";
inline constexpr std::string_view kAnimHurt = "受伤";
inline constexpr std::string_view kAnimDeath = "死亡";

// The hero's template (the `rs` of the hero row of `hbdata`).
const CombatantTemplate& heroTemplate();
// Partner template 2..10 and pet template 1..28; nothing outside those ranges.
const CombatantTemplate* partnerTemplate(int number);
const CombatantTemplate* petTemplate(int number);

// The figure of a catalogue pet / partner row (0-based), or nothing. Each row
// has a figure of its own: Vi1号 shares template 25 with 三翼 in the catalogue
// and is drawn with the spare template 28 instead. Partner row 0 is the hero.
const CombatantTemplate* petTemplateOfRow(int row);
const CombatantTemplate* partnerTemplateOfRow(int row);

// All 38 templates, hero first, then the partners, then the pets.
const std::array<CombatantTemplate, 38>& allTemplates();

}  // namespace xiyou
