/*
 * Holds the constant table of figures and the lookups into it. Lookups by template number compute
 * a table position instead of searching, so the rows must stay in number order without gaps, and
 * an inserted row means adjusting the offsets and range checks with it. Lookups by catalogue row
 * read the row's `rs` and then go through the number lookups. Results point into static data:
 * callers may keep them, never free them, and must check the pointer forms for null.
 */
#include "battle/CombatantTemplate.h"

#include "rules/tables/Companions.h"

namespace xiyou {

namespace {

using K = TemplateKind;

// Heavier figures swing slower and fall longer; the small sprites are quick.
// Pet template 25 is shared by 三翼 and Vi1号 in the catalogue; template 28,
// drawn as Vi1号, gives Vi1号 its own figure (petTemplateOfRow).
constexpr std::array<CombatantTemplate, 38> kTemplates{{
    {K::Hero, 1, "hero", 64, 1.2, 0.50, 3, 0.55, 0.40, 0.90},
    {K::Partner, 2, "hb-sanbanfu", 60, 1.3, 0.60, 3, 0.60, 0.40, 0.90},
    {K::Partner, 3, "hb-jiaodoushi", 60, 1.1, 0.50, 2, 0.50, 0.35, 0.80},
    {K::Partner, 4, "hb-dajianjiqiren", 64, 1.4, 0.70, 1, 0.70, 0.45, 1.00},
    {K::Partner, 5, "hb-niutouguai", 64, 1.4, 0.65, 0, 0.00, 0.45, 1.00},
    {K::Partner, 6, "hb-nvxiake", 58, 1.0, 0.45, 3, 0.45, 0.35, 0.80},
    {K::Partner, 7, "hb-xiaohongmao", 56, 1.0, 0.50, 1, 0.50, 0.35, 0.80},
    {K::Partner, 8, "hb-maoxianzhanshi", 60, 1.2, 0.55, 2, 0.55, 0.40, 0.90},
    {K::Partner, 9, "hb-kaijiazhanshi", 62, 1.5, 0.70, 1, 0.70, 0.45, 1.00},
    {K::Partner, 10, "hb-dadaoyongshi", 62, 1.3, 0.60, 3, 0.65, 0.40, 0.90},
    {K::Pet, 1, "pet-lingshoupaopao", 54, 1.0, 0.45, 0, 0.00, 0.35, 0.70},
    {K::Pet, 2, "pet-shenshoupaopao", 62, 1.0, 0.45, 2, 0.50, 0.35, 0.70},
    {K::Pet, 3, "pet-caojingling", 46, 0.9, 0.40, 0, 0.00, 0.30, 0.60},
    {K::Pet, 4, "pet-bianyicaojingling", 50, 0.9, 0.40, 0, 0.00, 0.30, 0.60},
    {K::Pet, 5, "pet-jinhuacaojingling", 52, 0.9, 0.45, 1, 0.45, 0.30, 0.60},
    {K::Pet, 6, "pet-shijuren-huo", 64, 1.5, 0.70, 0, 0.00, 0.45, 1.10},
    {K::Pet, 7, "pet-shijuren-bing", 64, 1.5, 0.70, 0, 0.00, 0.45, 1.10},
    {K::Pet, 8, "pet-shijuren-an", 64, 1.5, 0.70, 1, 0.75, 0.45, 1.10},
    {K::Pet, 9, "pet-qiannianshejing-huo", 56, 1.1, 0.50, 0, 0.00, 0.35, 0.80},
    {K::Pet, 10, "pet-qiannianshejing-du", 56, 1.1, 0.50, 0, 0.00, 0.35, 0.80},
    {K::Pet, 11, "pet-qiannianshejing-an", 56, 1.1, 0.50, 1, 0.55, 0.35, 0.80},
    {K::Pet, 12, "pet-qiannianshejing-bing", 56, 1.1, 0.50, 0, 0.00, 0.35, 0.80},
    {K::Pet, 13, "pet-shengxiaoniu", 62, 1.3, 0.60, 2, 0.60, 0.40, 0.90},
    {K::Pet, 14, "pet-yiweishi", 60, 1.0, 0.50, 2, 0.50, 0.35, 0.80},
    {K::Pet, 15, "pet-gushuangdao", 54, 1.0, 0.45, 3, 0.40, 0.35, 0.80},
    {K::Pet, 16, "pet-falaoweishi", 60, 1.3, 0.60, 0, 0.00, 0.40, 0.90},
    {K::Pet, 17, "pet-hongyilong", 66, 1.4, 0.65, 1, 0.70, 0.40, 1.00},
    {K::Pet, 18, "pet-zhangyuzhuzai", 66, 1.4, 0.65, 2, 0.65, 0.45, 1.00},
    {K::Pet, 19, "pet-guangniao", 54, 0.9, 0.50, 0, 0.00, 0.30, 0.70},
    {K::Pet, 20, "pet-xueniao", 56, 0.9, 0.50, 0, 0.00, 0.30, 0.70},
    {K::Pet, 21, "pet-zhubite", 64, 1.3, 0.60, 3, 0.60, 0.40, 1.00},
    {K::Pet, 22, "pet-zhixiezhangyu", 64, 1.3, 0.60, 2, 0.60, 0.40, 1.00},
    {K::Pet, 23, "pet-xueshizhanshi", 62, 1.2, 0.55, 1, 0.55, 0.40, 0.90},
    {K::Pet, 24, "pet-tiyamate", 66, 1.5, 0.70, 0, 0.00, 0.45, 1.10},
    {K::Pet, 25, "pet-sanyi", 58, 1.0, 0.50, 2, 0.50, 0.35, 0.80},
    {K::Pet, 26, "pet-vi2", 58, 1.0, 0.50, 2, 0.50, 0.35, 0.80},
    {K::Pet, 27, "pet-vi3", 58, 1.0, 0.50, 2, 0.50, 0.35, 0.80},
    {K::Pet, 28, "pet-vi1", 56, 1.0, 0.45, 1, 0.45, 0.35, 0.80},
}};

// Both offsets are positions in `kTemplates` and must move with the table: the hero fills position
// 0, nine partners fill 1 to 9, and the pets begin at 10.
constexpr int kFirstPartner = 1;  // index of partner template 2
constexpr int kFirstPet = 10;     // index of pet template 1

}  // namespace

const CombatantTemplate& heroTemplate() { return kTemplates[0]; }

// Partner numbers start at 2 because 1 is the hero, hence the subtraction: number 2 gives position
// 1 and number 10 gives position 9, the last before the pets.
const CombatantTemplate* partnerTemplate(int number) {
    if (number < 2 || number > 10) return nullptr;
    return &kTemplates[kFirstPartner + number - 2];
}

// Number 1 gives position 10 and number 28 gives position 37, the last of the table, so the range
// check is also what keeps the index in bounds.
const CombatantTemplate* petTemplate(int number) {
    if (number < 1 || number > 28) return nullptr;
    return &kTemplates[kFirstPet + number - 1];
}

// The answer depends on row order: the first row with a given `rs` keeps that template, and a
// later row with the same value gets 28. There is one spare, so a further repeat would share it.
const CombatantTemplate* petTemplateOfRow(int row) {
    if (row < 0 || row >= static_cast<int>(cwdata.size())) return nullptr;
    const int rs = cwdata[static_cast<std::size_t>(row)].rs;
    // A row whose template an earlier row already shows takes the spare figure.
    for (int earlier = 0; earlier < row; ++earlier)
        if (cwdata[static_cast<std::size_t>(earlier)].rs == rs) return petTemplate(28);
    // An `rs` outside 1 to 28 comes back as null, which the factory passes on as no fighter.
    return petTemplate(rs);
}

const CombatantTemplate* partnerTemplateOfRow(int row) {
    if (row < 0 || row >= static_cast<int>(hbdata.size())) return nullptr;
    const int rs = hbdata[static_cast<std::size_t>(row)].rs;
    // The hero needs his own branch because `partnerTemplate` refuses number 1.
    return rs == 1 ? &heroTemplate() : partnerTemplate(rs);
}

const std::array<CombatantTemplate, 38>& allTemplates() { return kTemplates; }

}  // namespace xiyou
