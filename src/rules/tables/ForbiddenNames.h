#pragma once
// Names a hero may not carry: the special signs (the leaderboard separates its
// fields with "|", and quotes would break the texts the server builds), the
// kinship characters, and the further forbidden words matched as substrings.
// Latin entries are lower case and match without regard to case.
#include <array>
#include <string_view>

namespace xiyou {

inline constexpr std::array<std::string_view, 8> kNameSpecialSigns{
    "\"", ";", "'", "&", "%", "<", ">", "|",
};

inline constexpr std::array<std::string_view, 8> kNameKinshipChars{
    "爸", "妈", "爷", "奶", "儿", "孙", "爹", "娘",
};

inline constexpr std::array<std::string_view, 26> kNameForbiddenWords{
    // political terms
    "法轮",
    "台独",
    "藏独",
    // characters of a state leader's name
    "习",
    "近",
    // sexual, violent, abusive and political words
    "色情",
    "做爱",
    "强奸",
    "妓女",
    "嫖娼",
    "裸聊",
    "杀人",
    "砍死",
    "炸弹",
    "傻逼",
    "操你",
    "贱人",
    "去死",
    "共匪",
    "反共",
    "sb",
    // initial-letter abbreviations of abusive and political phrases
    "nmsl",
    "cnm",
    "tmd",
    "mlgb",
    "flg",
};

}  // namespace xiyou
