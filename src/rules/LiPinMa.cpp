/*
 * Looks a typed code up in a fixed table, asks GgInfo whether the player has used it, and if not
 * marks it used and grants what its row holds. An unknown or used code returns before anything
 * changes. The table is built once and shared by later calls; a zero amount or an empty item code
 * in a row means that nothing of that kind is given.
 */
#include "rules/LiPinMa.h"

#include "rules/GgInfo.h"

namespace xiyou {

namespace {

constexpr std::string_view kJade = "兑换成功，获得仙玉9999";

std::vector<LiPinMaRow> makeRows() {
    std::vector<LiPinMaRow> rows = {
        {"tangseng", 9999, 0, 0, "", 0, kJade},
        {"hgs666", 9999, 0, 0, "", 0, kJade},
        {"paop", 0, 0, 1, "", 0, "兑换成功，获得神兽超级泡泡"},
        {"fbsp", 0, 5000, 0, "", 0, "兑换成功，获得法宝碎片*5000"},
        {"fbsp20000", 0, 20000, 0, "", 0, "兑换成功，获得法宝碎片*20000"},
        {"feishengdan", 0, 0, 0, "dj-jzxd", 20, "兑换成功，飞升丹20"},
        {"jzxd10", 0, 0, 0, "dj-jzxd", 10, "兑换成功，九转仙丹*10"},
        {"lsx001", 0, 0, 0, "dj-lsxll", 1, "兑换成功，灵兽仙柳露*1"},
    };
    static constexpr std::string_view kEight[] = {"xiyouji101", "xiyouji202", "xiyouji303",
                                                  "xiyouji404", "xiyouji505", "xiyouji606",
                                                  "xiyouji707", "xiyouji808"};
    for (std::string_view code : kEight) rows.push_back({code, 9999, 0, 0, "", 0, kJade});
    return rows;
}

}  // namespace

const std::vector<LiPinMaRow>& liPinMaRows() {
    static const std::vector<LiPinMaRow> rows = makeRows();
    return rows;
}

LiPinMaResult LiPinMaDuiHuan(GgInfo& gg, std::string_view text) {
    LiPinMaResult r;
    const LiPinMaRow* row = nullptr;
    // The scan runs to the end, so if two rows had the same code the later would win; codes must
    // stay distinct.
    for (const LiPinMaRow& c : liPinMaRows())
        if (c.code == text) row = &c;
    if (!row) {
        r.tip = "没有该礼品码";
        return r;
    }
    if (gg.GetPlayerLiPinMa(row->code) == 1) {
        r.tip = "该礼品码已使用！";
        return r;
    }
    gg.SetPlayerLiPinMa(row->code);
    if (row->xianYu != 0) gg.PlayerSetXianYu(row->xianYu);
    if (row->faBaoSuiPian != 0) gg.SetFaBaoSuiPian(row->faBaoSuiPian);
    if (row->chongWu != 0) gg.SetPlayerKaiTongChongWu(row->chongWu);
    if (!row->item.empty()) gg.SetWuPin(row->item, row->itemCount);
    r.redeemed = true;
    r.tip = std::string(row->message);
    return r;
}

}  // namespace xiyou
