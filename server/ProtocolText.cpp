#include "ProtocolText.h"

#include <algorithm>
#include <charconv>

#include "JsonText.h"
#include "engine/AccountName.h"
#include "engine/Base64.h"
#include "engine/Utf8.h"

namespace xiyou::protocol {

namespace {

bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool isAccountField(std::string_view text) {
    return !text.empty() && text.size() <= kMaxAccountChars && isAccountText(text);
}

bool isZone(std::string_view text) { return text.size() <= kMaxZoneChars && isAccountText(text); }

std::optional<std::string> decodeUploadBody(std::string_view body) {
    // One string literal, blanks around it. One leniency: the client only
    // escapes backslashes and quotes, so a JSON text with line breaks or tabs
    // between its values arrives with them raw inside the literal, where
    // strict JSON forbids control characters. They are kept byte for byte.
    // A byte-order mark may lead, spaces after it, as the JSON library
    // always allowed.
    const auto start = body.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return std::nullopt;
    const auto end = body.find_last_not_of(" \t\r\n") + 1;
    const std::string_view literal = body.substr(0, end);
    std::size_t p = start;
    if (literal.substr(p, 3) == "\xEF\xBB\xBF") {
        p += 3;
        while (p < end && literal[p] == ' ') ++p;
    }
    std::string out;
    const std::size_t after = jsontext::decodeString(literal, p, jsontext::RawControls::Kept, out);
    if (after != end) return std::nullopt;  // malformed, or more after the literal
    if (out.size() > kMaxPartBytes) return std::nullopt;
    if (!jsontext::isValid(out, kMaxJsonDepth)) return std::nullopt;
    return out;
}

std::optional<std::int64_t> parseWholeNumber(std::string_view text, std::int64_t max) {
    std::string_view whole = text;
    if (const auto dot = text.find('.'); dot != std::string_view::npos) {
        whole = text.substr(0, dot);
        const std::string_view fraction = text.substr(dot + 1);
        if (!fraction.empty() && !allDigits(fraction)) return std::nullopt;
    }
    if (!allDigits(whole) || whole.size() > 12) return std::nullopt;
    std::int64_t v = 0;
    std::from_chars(whole.data(), whole.data() + whole.size(), v);
    if (v > max) return std::nullopt;
    return v;
}

std::optional<FishUpload> parseFishUpload(std::string_view inpa) {
    if (inpa.empty() || inpa.size() > 4096) return std::nullopt;
    std::string coded(inpa);
    std::replace(coded.begin(), coded.end(), ' ', '+');
    const auto text = base64Decode(coded);
    if (!text) return std::nullopt;
    const std::string_view t = *text;

    // "uid=%s&uname=%s&upwd=%s&jf=%s&dt=%s&uh=%s". Every field but the display
    // name has a narrow alphabet, so the name is whatever lies between
    // "&uname=" and the last "&upwd=" before the other fields: a name holding
    // '&' or '=' cannot shift them.
    if (t.rfind("uid=", 0) != 0) return std::nullopt;
    const auto pName = t.find("&uname=");
    const auto pHead = t.rfind("&uh=");
    if (pName == std::string_view::npos || pHead == std::string_view::npos || pHead < pName) {
        return std::nullopt;
    }
    const auto pTime = t.rfind("&dt=", pHead);
    if (pTime == std::string_view::npos || pTime < pName) return std::nullopt;
    const auto pBest = t.rfind("&jf=", pTime);
    if (pBest == std::string_view::npos || pBest < pName) return std::nullopt;
    const auto pPwd = t.rfind("&upwd=", pBest);
    if (pPwd == std::string_view::npos || pPwd < pName + 7) return std::nullopt;

    FishUpload up;
    up.uid = std::string(t.substr(4, pName - 4));
    up.upwd = std::string(t.substr(pPwd + 6, pBest - pPwd - 6));
    const std::string_view name = t.substr(pName + 7, pPwd - pName - 7);
    const std::string_view best = t.substr(pBest + 4, pTime - pBest - 4);
    const std::string_view time = t.substr(pTime + 4, pHead - pTime - 4);
    const std::string_view head = t.substr(pHead + 4);

    if (!isAccountField(up.uid) || !isAccountField(up.upwd)) return std::nullopt;
    const auto quality = parseWholeNumber(best, kMaxFishQuality);
    if (!quality) return std::nullopt;
    up.quality = *quality;
    up.uname = boardName(name);
    // The client's time and portrait are shown, not trusted: a malformed one is dropped.
    if (time.size() == 14 && allDigits(time)) up.clientTime = std::string(time);
    if (const auto h = parseWholeNumber(head, kHeadPortraits - 1);
        h && head.find('.') == head.npos) {
        up.head = std::to_string(*h);
    }
    return up;
}

std::string boardName(std::string_view name) {
    std::string out;
    std::size_t chars = 0;
    for (char32_t cp : utf8::decode(name)) {
        if (chars >= kMaxBoardNameChars) break;
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == '|' || cp == '=') continue;
        if (cp == 0x2028 || cp == 0x2029) continue;
        out += utf8::encode(cp);
        ++chars;
    }
    return out;
}

std::string boardReply(const std::vector<BoardRow>& rows) {
    std::string out = "infody2|";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += '|';
        out += boardName(rows[i].name);
        out += '=';
        out += std::to_string(rows[i].quality);
        out += '=';
        out += rows[i].head;
    }
    return out;
}

}  // namespace xiyou::protocol
