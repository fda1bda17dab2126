/*
 * Builds the item catalogue as one flat list, which the caller receives by value. Three constant
 * tables and the stats array supply the texts and figures, and a single helper turns each entry
 * into an item record with the same six base keys; equipment then gets its stat keys added on top.
 * Rows are appended group by group, so a row's position follows from table order alone, and
 * reordering a table moves rows.
 */
#include "rules/tables/WuPinKu.h"

#include <string>

#include "rules/Daojvlan.h"

namespace xiyou {

namespace {

struct AnimalRow {
    const char* name;
    const char* miaoshu;
};

// Only the inventory screen's test control hands these out.
constexpr AnimalRow kAnimals[6] = {
    {"chick", "我是一只鸡"},  {"bear", "我是熊，我是熊"},  {"xiaochick", "我是一只小鸡"},
    {"buff", "我是一个怪物"}, {"croco", "我是一只青蛙啊"}, {"cow", "牛逼"},
};

struct ConsumableRow {
    int number;
    const char* name;
    const char* title;  // first description line: the name the player sees
    const char* line2;
    const char* icon;
};

constexpr const char* kYaoJueLine = "灵兽可以进行领悟技能";

// Handbook order, not number order: 104 to 107 come after 212, so a search by number must not
// assume sorted rows.
constexpr ConsumableRow kConsumables[18] = {
    {101, "dj-xhl", "仙葫芦", "可获取灵兽", "ui_icon_item_4021"},
    {102, "dj-bt", "宝图", "根据线索可找到宝藏", "item1013"},
    {201, "dj-lsyj-bs", "灵兽要诀-高级必杀", kYaoJueLine, "2000205"},
    {202, "dj-lsyj-lj", "灵兽要诀-高级连击", kYaoJueLine, "2000205"},
    {203, "dj-lsyj-xy", "灵兽要诀-高级幸运", kYaoJueLine, "2000205"},
    {204, "dj-lsyj-xx", "灵兽要诀-高级吸血", kYaoJueLine, "2000205"},
    {205, "dj-lsyj-zj", "灵兽要诀-高级招架", kYaoJueLine, "2000205"},
    {206, "dj-lsyj-ql", "灵兽要诀-高级强力", kYaoJueLine, "2000205"},
    {207, "dj-lsyj-qz", "灵兽要诀-高级强壮", kYaoJueLine, "2000205"},
    {208, "dj-lsyj-cs", "灵兽要诀-高级重生", kYaoJueLine, "2000205"},
    {209, "dj-lsyj-db", "灵兽要诀-高级躲避", kYaoJueLine, "2000205"},
    {210, "dj-lsyj-zs", "灵兽要诀-高级再生", kYaoJueLine, "2000205"},
    {211, "dj-lsyj-fy", "灵兽要诀-高级防御", kYaoJueLine, "2000205"},
    {212, "dj-lsyj-dmj", "灵兽要诀-荡魔剑", kYaoJueLine, "2000205"},
    {104, "dj-lszzd", "灵兽资质丹", "灵兽可以进行资质提升", "2000620"},
    {105, "dj-lsdzzd", "灵兽大资质丹", "灵兽可以进行资质提升", "2000621"},
    {106, "dj-jzxd", "九转仙丹", "传说中的仙丹，凡人服之，可白日飞升", "ui_icon_item_4605"},
    {107, "dj-lsxll", "灵兽仙柳露", "灵兽可以进行根骨资质变化", "2000701"},
};

struct KindText {
    EquipKind kind;
    const char* label;  // 头盔 / 身体 / 武器
    const char* role;
};

// The outer equipment loop runs over this table, so its order places the 16 helmets at indexes 6
// to 21, the body armour at 22 to 37 and the weapons at 38 to 53.
constexpr KindText kKinds[3] = {
    {EquipKind::TouKui, "头盔", "提供防御和生命"},
    {EquipKind::ShenTi, "身体", "提供强大的防御"},
    {EquipKind::WuQi, "武器", "提供强大的攻击"},
};

// Number and serial are separate arguments because they can differ: level 30 equipment has number
// 10 but serial "7". The quantity starts at 1.
Item row(int number, const std::string& name, const std::string& icon, const std::string& miaoshu,
         const std::string& serial) {
    Json d = Json::object();
    d["daojvname"] = name;
    d["daojvshuliang"] = 1;
    d["daojvtubiao"] = icon;
    d["daojvmiaoshu"] = miaoshu;
    d["hebing"] = true;
    d["daojvxvhao"] = serial;
    return Item(number, std::move(d));
}

}  // namespace

// Level 30, for example, gives a helmet 27 fy and 95 sm, body armour 101 fy and a weapon 136 gj. A
// const array is local to its file by default; the extern declaration in the included header is
// what makes it visible elsewhere.
const CatalogueEquipStats kCatalogueEquipStats[16] = {
    {0, 6, 13, 19, 13},        {10, 13, 40, 46, 54},     {20, 20, 68, 73, 95},
    {30, 27, 95, 101, 136},    {40, 33, 122, 128, 177},  {50, 40, 150, 155, 218},
    {60, 46, 160, 175, 258},   {70, 52, 170, 195, 298},  {80, 58, 180, 215, 338},
    {90, 64, 190, 235, 378},   {100, 70, 200, 255, 418}, {110, 76, 210, 275, 458},
    {120, 82, 220, 295, 498},  {130, 88, 230, 315, 538}, {140, 94, 240, 335, 578},
    {150, 100, 250, 355, 618},
};

std::vector<Item> buildWuPinKu() {
    std::vector<Item> rows;
    // 6 + 3 * 16 + 18 = 72, so a row added to a table needs kWuPinKuSize changed with it.
    rows.reserve(kWuPinKuSize);
    for (int i = 0; i < 6; ++i) {
        rows.push_back(row(i + 1, kAnimals[i].name, kAnimals[i].name, kAnimals[i].miaoshu,
                           std::to_string(i + 1)));
    }
    for (const KindText& k : kKinds) {
        for (const CatalogueEquipStats& s : kCatalogueEquipStats) {
            // Levels 0..40 have their own group number; everything from 50 up shares 12.
            const int number = s.level < 50 ? 7 + s.level / 10 : 12;
            const std::string name =
                std::string(Daojvlan::equipPrefix(k.kind)) + std::to_string(s.level);
            const std::string miaoshu = std::string(k.label) + std::to_string(s.level) + "级\r\n" +
                                        k.role + "\r\n无级别限制";
            Item it = row(number, name, Daojvlan::equipIcon(k.kind, s.level), miaoshu, "7");
            switch (k.kind) {
                case EquipKind::TouKui:
                    it.data["gj"] = 0;
                    it.data["fy"] = s.helmetFy;
                    it.data["sm"] = s.helmetSm;
                    break;
                case EquipKind::ShenTi:
                    it.data["gj"] = 0;
                    it.data["fy"] = s.bodyFy;
                    it.data["sm"] = 0;
                    break;
                // A weapon record has no fy or sm key at all, while the armour kinds store 0 for a
                // stat they lack; readers must allow for the missing keys.
                default:
                    it.data["gj"] = s.weaponGj;  // weapons carry attack only
                    break;
            }
            rows.push_back(std::move(it));
        }
    }
    // These rows fill indexes 54 to 71, and their serial is the number written as text.
    for (const ConsumableRow& c : kConsumables) {
        rows.push_back(row(c.number, c.name, c.icon, std::string(c.title) + "\r\n" + c.line2,
                           std::to_string(c.number)));
    }
    return rows;
}

}  // namespace xiyou
