#include "engine/Base64.h"

#include <sodium.h>

namespace xiyou {

std::string base64Encode(std::string_view bytes) {
    // The length macro counts the terminating NUL that sodium writes.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    // Padded text is read as padded Base64 (exactly the '=' its length needs);
    // text without a trailing '=' as unpadded. No characters are ignored: a
    // blank or a line break is as foreign as any other sign. Without b64_end,
    // sodium refuses anything left over after the code.
    const bool padded = !text.empty() && text.back() == '=';
    const int variant =
        padded ? sodium_base64_VARIANT_ORIGINAL : sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
    std::string out(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                          text.size(), nullptr, &length, nullptr, variant) != 0) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

}  // namespace xiyou
