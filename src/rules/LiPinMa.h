#pragma once
// Gift codes: sixteen fixed codes, compared exactly (case-sensitive), each
// redeemable once per player.
#include <string>
#include <string_view>
#include <vector>

namespace xiyou {

class GgInfo;

struct LiPinMaRow {
    std::string_view code;
    double xianYu = 0;
    double faBaoSuiPian = 0;
    int chongWu = 0;        // the pet unlocked (catalogue number), 0 none
    std::string_view item;  // catalogue code of an item, "" none
    int itemCount = 0;
    std::string_view message;
};

const std::vector<LiPinMaRow>& liPinMaRows();

struct LiPinMaResult {
    bool redeemed = false;
    std::string tip;
};
// "没有该礼品码" for a text that is no code, "该礼品码已使用！" for a used one;
// else the code is recorded, its reward granted and its message given.
LiPinMaResult LiPinMaDuiHuan(GgInfo& gg, std::string_view text);

}  // namespace xiyou
