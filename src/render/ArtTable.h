#pragma once
// ArtTable: one entry per art key of the game. A sprite names its art by key
// ("hero", "pet-hongyilong", "fx-diyuhuo", "dj-bt", "bg-donghai"); the entry
// says how to draw it: a colour emoji glyph (one code point, no joined
// sequences) with its size, tint and a few procedural extras (a glow aura, a
// weapon, a ground shadow), or a procedural picture (backgrounds, the screen
// change cover, drawn icons). How a glyph moves under an animation is its
// `motion`: creatures bob, lunge, flinch and fall; effects burst, spin,
// flicker or rain down.
//
// Keys not in the table fall back along their family: trailing digits go
// first ("zb-wuqi40" draws as "zb-wuqi"), then the last "-part"
// ("pet-qiannianshejing-du" as "pet-qiannianshejing"); the equipment icon
// numbers "10BB00K" draw as their kind. Anything else draws the neutral
// placeholder, never nothing and never a crash.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scene/Types.h"

namespace xiyou {

enum class ArtMotion {
    Still,     // items, icons, decorations: drawn as they are
    Creature,  // combatants: idle bob, attack lunge, hurt flash, death fall
    Effect,    // magic effects: the style below over the animation
};

enum class EffectStyle { Burst, Spin, Flicker, Rain, Slash, Rise };

enum class Weapon { None, Staff, Sword, Blades, Axe, Greatsword, Spear, Wand };

// Pictures drawn entirely by code.
enum class Procedural {
    None,
    Start,        // dusk sky over mountains, clouds and a distant temple
    City,         // a warm city courtyard
    Cover,        // the screen-change cloud wipe (coverage = animation progress)
    DongHai,      // 东海龙宫: deep sea, shells, coral and bubbles
    HuaGuoShan,   // 花果山: green mountains, waterfall, peach trees
    YinCao,       // 阴曹地府: the underworld, ghost fire and a bridge
    NanTianMen,   // 南天门: the heaven gate on a sea of clouds
    TianHe,       // 天河: the river of stars
    PanTaoYuan,   // 蟠桃园: the peach garden
    IconPause,    // two bars
    IconClose,    // a cross
    IconBack,     // an arrow to the left
    IconSpeed,    // two chevrons
    Placeholder,  // the neutral glyph of unknown keys
};

struct ArtEntry {
    std::string key;
    std::string name;    // Chinese name, for tools and the handbook
    char32_t glyph = 0;  // 0: none (procedural)
    Procedural picture = Procedural::None;
    double size = 0.9;  // glyph height as a share of the node's box
    Color tint = Color::white();
    Color aura{0, 0, 0, 0};  // alpha 0: no aura
    Weapon weapon = Weapon::None;
    Color weaponColor{235, 190, 80, 255};
    bool shadow = false;
    ArtMotion motion = ArtMotion::Still;
    EffectStyle effect = EffectStyle::Burst;
    bool faceLeft = false;  // the glyph itself looks to the left
};

class ArtTable {
public:
    ArtTable();

    // The entry for a key, following the family fallback; the placeholder
    // entry when nothing matches.
    const ArtEntry& find(std::string_view key) const;
    // The key itself is in the table (no fallback).
    bool has(std::string_view key) const;
    // The key draws real art, itself or through its family: false when it
    // would fall back to the placeholder.
    bool known(std::string_view key) const { return &find(key) != &placeholder(); }
    const ArtEntry& placeholder() const { return entries_[placeholder_]; }
    const std::vector<ArtEntry>& entries() const { return entries_; }

private:
    void add(ArtEntry e);
    const ArtEntry* exact(std::string_view key) const;

    std::vector<ArtEntry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    std::size_t placeholder_ = 0;
};

}  // namespace xiyou
