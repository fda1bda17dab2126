// Fuzz target: the server's request parsing. The input is a request target
// (path and query as a client writes it, up to the first NUL) and a body; both
// go through the parsers every handler uses. Nothing may crash, and what the
// parsers accept must be what the protocol allows. The upload body's fast
// decoder must read every body as the JSON library's parser reads it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ProtocolText.h"
#include "QueryString.h"
#include "testing/UploadBodyByParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace xiyou;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto cut = input.find('\0');
    const std::string_view target = input.substr(0, cut);
    const std::string_view body = cut == std::string_view::npos ? "" : input.substr(cut + 1);

    const QueryString q = QueryString::parse(target);
    for (const char* key : {"uid", "upwd", "qh", "lx", "dj", "inpa", "ut", "name"}) {
        const auto v = q.get(key);
        if (!v) continue;
        if (protocol::isAccountField(*v) && v->empty()) __builtin_trap();
        (void)protocol::isZone(*v);
        if (const auto n = protocol::parseWholeNumber(*v, 1000000); n && (*n < 0 || *n > 1000000))
            __builtin_trap();
        if (const auto fish = protocol::parseFishUpload(*v)) (void)protocol::boardName(fish->uname);
        (void)protocol::boardName(*v);
    }
    if (protocol::decodeUploadBody(body) != testing::decodeUploadBodyByParser(body))
        __builtin_trap();
    return 0;
}
