#pragma once
// The upload body read the slow way, by the JSON library's parser: the
// literal parsed as a JSON value, its text checked by a SAX pass that counts
// the depth. The fast decoder must accept and refuse exactly what this does
// and return the same text; the tests and the fuzz target compare the two.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "ProtocolText.h"

namespace xiyou::testing {

namespace detail {

class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return ++depth_ <= protocol::kMaxJsonDepth; }
    bool key(string_t&) override { return true; }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return ++depth_ <= protocol::kMaxJsonDepth; }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    int depth_ = 0;
};

}  // namespace detail

inline std::optional<std::string> decodeUploadBodyByParser(std::string_view body) {
    const auto start = body.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return std::nullopt;
    const auto end = body.find_last_not_of(" \t\r\n") + 1;
    // Raw control characters become their escapes, so the parser keeps them.
    std::string literal;
    literal.reserve(end - start + 16);
    for (const char c : body.substr(start, end - start)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20) {
            literal += c;
            continue;
        }
        static constexpr char kHex[] = "0123456789abcdef";
        literal += "\\u00";
        literal += kHex[u >> 4];
        literal += kHex[u & 15];
    }
    nlohmann::json value = nlohmann::json::parse(literal, nullptr, /*allow_exceptions=*/false);
    if (!value.is_string()) return std::nullopt;
    std::string out = std::move(value.get_ref<std::string&>());
    if (out.size() > protocol::kMaxPartBytes) return std::nullopt;
    detail::DepthCheck check;
    if (!nlohmann::json::sax_parse(out, &check, nlohmann::json::input_format_t::json, true)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace xiyou::testing
