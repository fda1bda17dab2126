/*
 * Builds the catalogue that maps art keys to what should be drawn for them, and resolves keys that
 * have no entry of their own. Four small builders fill in the settings for creatures, effects,
 * still glyphs and pictures; the constructor passes their results to add(), which appends the
 * entry and records its position by key. Lookups go through exact(), and find() widens a failed
 * one step by step: equipment numbers first, then shorter and shorter forms of the key, and at
 * last the placeholder entry. That is why find() can hand out a reference while exact() returns a
 * pointer that may be null.
 */
#include "render/ArtTable.h"

#include <cctype>
#include <string>
#include <vector>

#include "scene/Theme.h"

namespace xiyou {

namespace {
// Rarity glows of the companions (the rarity colours, soft).
constexpr Color kNoAura{0, 0, 0, 0};
// The last number is the glow's strength, rising from 70 for blue to 110 for orange. Any value
// above 0 makes the painter draw the aura and redraw the creature every frame, so kNoAura's zero
// alpha also saves work.
constexpr Color kBlue{84, 90, 231, 70};
constexpr Color kPurple{218, 87, 255, 95};
constexpr Color kRed{255, 40, 30, 100};
constexpr Color kOrange{255, 150, 20, 110};

// Element tints of the variant pets.
constexpr Color kFire{255, 170, 140, 255};
// Element tints colour the glyph itself, unlike the auras behind it. They let variants share a
// glyph: "pet-shijuren" and "pet-shijuren-huo" use the same one and differ only by kFire. kPlain,
// being white, is the neutral choice.
constexpr Color kIce{170, 215, 255, 255};
constexpr Color kDark{175, 140, 210, 255};
constexpr Color kPoison{170, 235, 140, 255};
constexpr Color kPlain = Color::white();

// Marks the entry as a creature, which gives it the standing poses, feet as its pivot and a ground
// shadow. The size of 0.86 leaves some of the box free around the glyph for bobbing, weapon and
// glow. Aura, tint and weapon default to none, so a plain creature needs just key, name and glyph.
ArtEntry creature(const char* key, const char* name, char32_t glyph, Color aura = kNoAura,
                  Color tint = kPlain, Weapon weapon = Weapon::None) {
    ArtEntry e;
    e.key = key;
    e.name = name;
    e.glyph = glyph;
    e.size = 0.86;
    e.tint = tint;
    e.aura = aura;
    e.weapon = weapon;
    e.shadow = true;
    e.motion = ArtMotion::Creature;
    return e;
}

// The style picks the motion the painter plays over the animation's progress, and it acts only on
// animated sprites; a still sprite of the same entry is shown in the neutral pose. The aura has no
// default here, so an effect without glow must pass kNoAura, as "fx-cloud" does.
ArtEntry effect(const char* key, const char* name, char32_t glyph, EffectStyle style, Color aura,
                Color tint = kPlain) {
    ArtEntry e;
    e.key = key;
    e.name = name;
    e.glyph = glyph;
    e.size = 0.9;
    e.tint = tint;
    e.aura = aura;
    e.motion = ArtMotion::Effect;
    e.effect = style;
    return e;
}

// Sets only glyph, size and tint. Motion, aura, weapon and shadow stay at the entry's own
// defaults, so a change to those defaults reaches the items and icons built here.
ArtEntry still(const char* key, const char* name, char32_t glyph, double size = 0.86,
               Color tint = kPlain) {
    ArtEntry e;
    e.key = key;
    e.name = name;
    e.glyph = glyph;
    e.size = size;
    e.tint = tint;
    return e;
}

// The picture value alone decides how the entry is drawn: the painter tests it before it looks at
// a glyph, so none is set.
ArtEntry picture(const char* key, const char* name, Procedural p) {
    ArtEntry e;
    e.key = key;
    e.name = name;
    e.picture = p;
    e.size = 1;
    return e;
}
}  // namespace

// The position is taken before the push, when the current size is the index the new entry is about
// to get, and the key is read before the entry is moved away. Positions, unlike pointers, stay
// right while entries_ grows. Adding a key twice makes lookups find the later entry; the earlier
// one stays in entries_ but can't be reached by key.
void ArtTable::add(ArtEntry e) {
    index_[e.key] = entries_.size();
    entries_.push_back(std::move(e));
}

// Fills the whole table once. Keys are the contract with the callers: a renamed key is not
// reported as an error but quietly falls through find() to a shorter key or the placeholder.
ArtTable::ArtTable() {
    // --- the hero and the partners (hbdata) ---
    add(creature("hero", "小虾米", U'\U0001F412', kNoAura, kPlain, Weapon::Staff));
    add(creature("hb-sanbanfu", "三板斧", U'\U0001F9D4', kPurple, kPlain, Weapon::Axe));
    add(creature("hb-jiaodoushi", "角斗士", U'\U0001F93A', kPurple, kPlain, Weapon::Sword));
    add(creature("hb-dajianjiqiren", "大剑机器人", U'\U0001F916', kPurple, kPlain,
                 Weapon::Greatsword));
    add(creature("hb-niutouguai", "牛头怪", U'\U0001F42E', kPurple, kPlain, Weapon::Axe));
    add(creature("hb-nvxiake", "女侠客", U'\U0001F977', kOrange, kPlain, Weapon::Sword));
    add(creature("hb-xiaohongmao", "小红帽", U'\U0001F467', kOrange, kPlain, Weapon::Wand));
    add(creature("hb-maoxianzhanshi", "冒险战士", U'\U0001F9D1', kOrange, kPlain, Weapon::Sword));
    add(creature("hb-kaijiazhanshi", "铠甲战士", U'\U0001F482', kOrange, kPlain, Weapon::Spear));
    add(creature("hb-dadaoyongshi", "大刀勇士", U'\U0001F468', kOrange, kPlain,
                 Weapon::Greatsword));

    // --- pets (cwdata); monsters use the same art ---
    add(creature("pet-lingshoupaopao", "灵兽泡泡", U'\U0001F984', kPurple));
    add(creature("pet-shenshoupaopao", "神兽泡泡", U'\U0001F42C', kOrange, {255, 225, 150, 255}));
    add(creature("pet-caojingling", "草精灵", U'\U0001F331'));
    // Gives its glow as a literal green with alpha 70, the strength of kBlue. The fourth argument
    // is the aura and the fifth the tint, and both are colours, so swapping them compiles without
    // complaint.
    add(creature("pet-bianyicaojingling", "变异草精灵", U'\U0001F33F', {96, 255, 87, 70}));
    add(creature("pet-jinhuacaojingling", "进化草精灵", U'\U0001F340', kBlue));
    add(creature("pet-shijuren-huo", "石巨人*火", U'\U0001F5FF', kBlue, kFire));
    add(creature("pet-shijuren-bing", "石巨人*冰", U'\U0001F9A3', kBlue, kIce));
    add(creature("pet-shijuren-an", "石巨人*黯", U'\U0001F98D', kPurple, kDark));
    add(creature("pet-shijuren", "石巨人", U'\U0001F5FF', kBlue));
    // Shares its glyph with the plain "pet-qiannianshejing" further down and is told apart by the
    // tint. The other variants of that pet have glyphs of their own.
    add(creature("pet-qiannianshejing-huo", "千年蛇精*火", U'\U0001F40D', kBlue, kFire));
    add(creature("pet-qiannianshejing-du", "千年蛇精*毒", U'\U0001F98E', kBlue, kPoison));
    add(creature("pet-qiannianshejing-an", "千年蛇精*黯", U'\U0001F40A', kPurple, kDark));
    add(creature("pet-qiannianshejing-bing", "千年蛇精*冰", U'\U0001F995', kPurple, kIce));
    add(creature("pet-qiannianshejing", "千年蛇精", U'\U0001F40D', kBlue));
    add(creature("pet-shengxiaoniu", "生肖*牛", U'\U0001F402', kOrange));
    add(creature("pet-yiweishi", "翼卫士", U'\U0001F985', kRed));
    add(creature("pet-gushuangdao", "骨双刀", U'\U0001F480', kPurple, kPlain, Weapon::Blades));
    add(creature("pet-falaoweishi", "法老卫士", U'\U0001F9DF', kPurple, kPlain, Weapon::Spear));
    add(creature("pet-hongyilong", "红翼龙", U'\U0001F409', kPurple, {255, 190, 170, 255}));
    add(creature("pet-zhangyuzhuzai", "章鱼主宰", U'\U0001F419', kOrange));
    add(creature("pet-guangniao", "光鸟", U'\U0001F54A', kRed, {255, 235, 150, 255}));
    add(creature("pet-xueniao", "雪鸟", U'\U0001F9A2', kRed, kIce));
    add(creature("pet-zhubite", "朱庇特", U'\U0001F42F', kOrange));
    add(creature("pet-zhixiezhangyu", "智械章鱼", U'\U0001F991', kOrange, {200, 210, 230, 255}));
    add(creature("pet-xueshizhanshi", "雪狮战士", U'\U0001F981', kPurple, kIce, Weapon::Sword));
    add(creature("pet-tiyamate", "提亚玛特", U'\U0001F432', kOrange));
    add(creature("pet-sanyi", "三翼", U'\U0001F987', kOrange));
    add(creature("pet-vi1", "Vi1号", U'\U0001F47D', kOrange, {200, 230, 255, 255}));
    add(creature("pet-vi2", "Vi2号", U'\U0001F9BE', kOrange, {255, 210, 200, 255}));
    add(creature("pet-vi3", "Vi3号", U'\U0001F6F8', kOrange, {220, 255, 200, 255}));
    add(creature("mon-gui", "鬼", U'\U0001F47B', {140, 200, 255, 80}));
    add(creature("mon-boss", "首领", U'\U0001F479', kRed));

    // --- magic skills (mfdata) and magic treasures (fbdata) ---
    add(effect("fx-poxuezhan", "破血斩", U'\U0001FA78', EffectStyle::Slash, {255, 40, 40, 140}));
    add(effect("fx-dashouyin", "大手印", U'\U0001F590', EffectStyle::Burst, {255, 210, 80, 170},
               {255, 225, 140, 255}));
    add(effect("fx-lieyanzhan", "烈焰斩", U'\U0001F525', EffectStyle::Slash, {255, 120, 20, 160}));
    add(effect("fx-liefengjuan", "烈风卷", U'\U0001F32A', EffectStyle::Spin, {180, 230, 255, 120}));
    add(effect("fx-shibo", "狮搏", U'\U0001F981', EffectStyle::Burst, {255, 170, 40, 150}));
    add(effect("fx-feishazoushi", "飞沙走石", U'\U0001FAA8', EffectStyle::Rain,
               {210, 170, 110, 110}));
    add(effect("fx-diyuliehuo", "地狱烈火", U'\U00002604', EffectStyle::Rain, {255, 90, 20, 160}));
    // Shares its fire glyph with "fx-sanmeizhenhuo", which is set apart by a blue aura and tint.
    // Flicker is the one effect style that moves with the clock and so is redrawn every frame
    // while animated.
    add(effect("fx-diyuhuo", "地狱火", U'\U0001F525', EffectStyle::Flicker, {255, 100, 20, 170}));
    add(effect("fx-huoshanshi", "火山石", U'\U0001F30B', EffectStyle::Rain, {255, 80, 30, 140}));
    add(effect("fx-sanmeizhenhuo", "三昧真火", U'\U0001F525', EffectStyle::Flicker,
               {120, 170, 255, 170}, {150, 190, 255, 255}));
    add(effect("fx-dangmojian", "荡魔剑", U'\U0001F5E1', EffectStyle::Slash, {160, 220, 255, 170}));
    add(effect("fx-fantianyin", "番天印", U'\U0001FA99', EffectStyle::Burst, {255, 200, 60, 170}));
    add(effect("fx-taixu", "太虚", U'\U0001F300', EffectStyle::Spin, {160, 140, 255, 150}));
    add(effect("fx-yinyanghu", "阴阳护", U'\U0000262F', EffectStyle::Spin, {240, 240, 255, 150}));
    add(effect("fx-yinglongyu", "影龙玉", U'\U0001F4A0', EffectStyle::Burst, {80, 230, 180, 150}));
    add(effect("fx-linglongta", "玲珑塔", U'\U0001F6D5', EffectStyle::Rise, {255, 210, 100, 160}));
    // Small effects and decorations.
    add(effect("fx-cloud", "祥云", U'\U00002601', EffectStyle::Rise, kNoAura));
    add(effect("fx-star", "星光", U'\U00002B50', EffectStyle::Burst, {255, 230, 120, 120}));
    add(effect("fx-sparkle", "闪光", U'\U00002728', EffectStyle::Burst, {255, 240, 160, 120}));
    add(effect("fx-heal", "回复", U'\U0001F49A', EffectStyle::Rise, {120, 255, 140, 120}));
    add(effect("fx-hit", "打击", U'\U0001F4A5', EffectStyle::Burst, {255, 200, 80, 120}));
    add(effect("fx-levelup", "升级", U'\U0001F31F', EffectStyle::Rise, {255, 220, 90, 150}));
    add(still("fx-bubble", "泡泡", U'\U0001FAE7'));
    add(still("fx-peach", "蟠桃", U'\U0001F351'));
    add(still("fx-petal", "花瓣", U'\U0001F338'));
    add(still("fx-leaf", "落叶", U'\U0001F343'));
    add(still("fx-coin", "金币", U'\U0001FA99'));

    // --- items (wupinku) ---
    add(still("chick", "鸡", U'\U0001F414'));
    add(still("bear", "熊", U'\U0001F43B'));
    add(still("xiaochick", "小鸡", U'\U0001F424'));
    add(still("buff", "怪物", U'\U0001F47E'));
    add(still("croco", "青蛙", U'\U0001F438'));
    add(still("cow", "牛", U'\U0001F404'));
    add(still("zb-toukui", "头盔", U'\U000026D1'));
    add(still("zb-shenti", "身体", U'\U0001F94B'));
    add(still("zb-wuqi", "武器", U'\U0001F5E1'));
    add(still("dj-xhl", "仙葫芦", U'\U0001F3FA'));
    add(still("dj-bt", "宝图", U'\U0001F5FA'));
    add(still("dj-lsyj", "灵兽要诀", U'\U0001F4DC'));
    add(still("dj-lszzd", "灵兽资质丹", U'\U0001F9EA'));
    add(still("dj-lsdzzd", "灵兽大资质丹", U'\U00002697'));
    add(still("dj-jzxd", "九转仙丹", U'\U0001F48A'));
    add(still("dj-lsxll", "灵兽仙柳露", U'\U0001F4A7'));
    add(still("zbsp", "装备碎片", U'\U0001F529'));
    add(still("icon-lock", "锁", U'\U0001F512'));
    add(still("fbsp", "法宝碎片", U'\U0001F48E'));

    // --- icons for the city's buttons ---
    add(picture("icon-pause", "暂停", Procedural::IconPause));
    add(picture("icon-close", "关闭", Procedural::IconClose));
    add(picture("icon-back", "返回", Procedural::IconBack));
    add(picture("icon-speed", "加速", Procedural::IconSpeed));
    add(still("icon-bag", "背包", U'\U0001F392'));
    add(still("icon-mail", "邮件", U'\U00002709'));
    add(still("icon-shop", "商店", U'\U0001F3EA'));
    add(still("icon-task", "任务", U'\U0001F4CB'));
    add(still("icon-gift", "礼包", U'\U0001F381'));
    add(still("icon-rank", "排行", U'\U0001F3C6'));
    add(still("icon-fish", "钓鱼", U'\U0001F3A3'));
    add(still("icon-tower", "武神塔", U'\U0001F3EF'));
    add(still("icon-boss", "首领", U'\U0001F479'));
    add(still("icon-ghost", "抓鬼", U'\U0001F47B'));
    add(still("icon-map", "宝图", U'\U0001F5FA'));
    add(still("icon-jade", "仙玉", U'\U0001F48E'));
    add(still("icon-exp", "经验", U'\U00002728'));
    add(still("icon-skill", "技能", U'\U0001F4D6'));
    add(still("icon-pet", "宠物", U'\U0001F43E'));
    add(still("icon-partner", "伙伴", U'\U0001F465'));
    add(still("icon-title", "称号", U'\U0001F396'));
    // --- pet skills (cwjnData), shown in the pet screen's skill bar ---
    add(still("cwjn-lj", "高级连击", U'\U000026A1'));
    add(still("cwjn-bs", "高级必杀", U'\U0001F3AF'));
    add(still("cwjn-zs", "高级再生", U'\U0001F497'));
    add(still("cwjn-xy", "高级幸运", U'\U0001F3B2'));
    add(still("cwjn-db", "高级躲避", U'\U0001F4A8'));
    add(still("cwjn-cs", "高级重生", U'\U0001F423'));
    add(still("cwjn-qz", "高级强壮", U'\U0001F4AA'));
    add(still("cwjn-ql", "高级强力", U'\U0001F44A'));
    add(still("cwjn-zj", "高级招架", U'\U0001F6E1'));
    add(still("cwjn-xx", "高级吸血", U'\U0001F9DB'));
    add(still("cwjn-fy", "高级防御", U'\U0001F9F1'));
    add(still("magic11", "荡魔剑", U'\U0001F5E1'));
    add(still("icon-achieve", "成就", U'\U0001F3C5'));
    add(still("icon-cloud", "云存档", U'\U00002601'));
    add(still("icon-settings", "设置", U'\U00002699'));
    add(still("icon-attr", "属性", U'\U0001F4AA'));
    add(still("icon-treasure", "法宝", U'\U0001F3FA'));
    add(still("icon-handbook", "图鉴", U'\U0001F4DA'));
    add(still("icon-furnace", "炼丹炉", U'\U0001F525'));

    // --- portraits and decorations of the city's panels (a still sprite of a
    //     creature stands with its glow and shadow, without the idle bob) ---
    add(creature("rs-hero", "小虾米", U'\U0001F412', theme::kGold.withAlpha(90), kPlain,
                 Weapon::Staff));
    // The 3 belongs to the key. Asking for "rs-cw4" would not land here: find() shortens it to
    // "rs-cw" and then "rs", neither of which has an entry, and ends at the placeholder.
    add(creature("rs-cw3", "关卡首领", U'\U0001F479', kRed));
    add(still("deco-star", "星", U'\U00002B50', 0.9));
    add(still("deco-cloud", "祥云", U'\U00002601', 0.9));
    add(still("deco-sparkle", "闪光", U'\U00002728', 0.9));

    // --- head portraits "head-1" .. "head-90": ninety different creatures ---
    {
        // Collects the code points first so that the key numbers run on without a break across the
        // three ranges, which hold 61, 24 and 5 glyphs. "head-1" is U+1F400, "head-62" is U+1F980
        // and "head-90" is U+1F99E.
        std::vector<char32_t> heads;
        for (char32_t c = U'\U0001F400'; c <= U'\U0001F43C'; ++c) heads.push_back(c);
        for (char32_t c = U'\U0001F980'; c <= U'\U0001F997'; ++c) heads.push_back(c);
        for (char32_t c = U'\U0001F99A'; c <= U'\U0001F99E'; ++c) heads.push_back(c);
        // The ranges give exactly 90 glyphs. The limit keeps the keys within "head-90" if a range
        // is widened, and the size test keeps the index valid if one is shortened. Changing an
        // early range renumbers the portraits after it.
        for (std::size_t i = 0; i < heads.size() && i < 90; ++i) {
            const std::string key = "head-" + std::to_string(i + 1);
            add(still(key.c_str(), "头像", heads[i], 0.9));
        }
    }

    // --- full-frame pictures ---
    add(picture("bg-start", "开始界面", Procedural::Start));
    add(picture("bg-city", "主城", Procedural::City));
    add(picture("cover-cloud", "腾云", Procedural::Cover));
    add(picture("bg-donghai", "东海龙宫", Procedural::DongHai));
    add(picture("bg-huaguoshan", "花果山", Procedural::HuaGuoShan));
    add(picture("bg-yincao", "阴曹地府", Procedural::YinCao));
    add(picture("bg-nantianmen", "南天门", Procedural::NanTianMen));
    add(picture("bg-tianhe", "天河", Procedural::TianHe));
    add(picture("bg-pantaoyuan", "蟠桃园", Procedural::PanTaoYuan));

    // Remembers the index of the entry added on the next line, so nothing may be added between the
    // two. find() relies on it as its last answer.
    placeholder_ = entries_.size();
    add(picture("placeholder", "未知", Procedural::Placeholder));
}

// Looks up the key as given, with no shortening, and returns nullptr when there is none. The
// pointer leads into entries_, so it must not be used after the table is gone.
const ArtEntry* ArtTable::exact(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

// True only for a key with an entry of its own. find() may still return real art for a key that
// fails here.
bool ArtTable::has(std::string_view key) const { return exact(key) != nullptr; }

// Always returns an entry. A full match wins, so keys that end in digits, such as "magic11" or
// "pet-vi1", are found before any digits are cut. For the rest it tries the equipment pattern and
// then shorter keys, taking the first that exists; "pet-shijuren-du" ends at "pet-shijuren".
const ArtEntry& ArtTable::find(std::string_view key) const {
    if (const ArtEntry* e = exact(key)) return *e;
    // Equipment icon numbers: "10" + band + "00" + kind digit (1 helmet, 3 body, 0 weapon).
    if (key.size() == 7 && key.substr(0, 2) == "10" && key.substr(4, 2) == "00") {
        // The band can be any two characters as far as the test above goes, so this loop makes
        // sure the whole key is numeric. The cast keeps std::isdigit defined for bytes above 127.
        bool digits = true;
        for (char c : key) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits) {
            // "1020001" gives the helmet and "1020003" the body armour. Every other last digit,
            // not just 0, is shown as the weapon.
            const char kindDigit = key.back();
            const char* kind = kindDigit == '1'   ? "zb-toukui"
                               : kindDigit == '3' ? "zb-shenti"
                                                  : "zb-wuqi";
            if (const ArtEntry* e = exact(kind)) return *e;
        }
    }
    std::string k(key);
    // Each pass removes at least one character or leaves the loop, so it ends for any key. An
    // empty key skips it and goes straight to the placeholder.
    while (!k.empty()) {
        // Trailing digits first, then the last "-part".
        std::size_t end = k.size();
        while (end > 0 && std::isdigit(static_cast<unsigned char>(k[end - 1]))) --end;
        // A number and the dash before it go in one step: "fx-hit-12" becomes "fx-hit-" and then
        // "fx-hit", and "fx-hit2" becomes "fx-hit" directly. A key made only of digits has end at
        // 0 and takes the other branch, so it isn't cut down to nothing here.
        if (end < k.size() && end > 0) {
            k.resize(end);
            if (!k.empty() && k.back() == '-') k.pop_back();
        } else {
            // Nothing numeric is left at the end, so the last part goes: "hb-niutouguai-big"
            // becomes "hb-niutouguai". The next pass may find digits at the new end and cut those.
            const std::size_t dash = k.rfind('-');
            // With no dash left, or only one at the very front, there is no shorter key worth
            // trying. "head-95" stops here: it has become "head", which has no entry.
            if (dash == std::string::npos || dash == 0) break;
            k.resize(dash);
        }
        // Tested after every cut, so the longest shortened form that has an entry wins.
        if (const ArtEntry* e = exact(k)) return *e;
    }
    // Lets callers draw something visible for an unknown key without a null check.
    return entries_[placeholder_];
}

}  // namespace xiyou
