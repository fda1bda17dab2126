#pragma once
// QueryString: the query of a request target, read from the raw target.
//
// The client puts its values into the query as typed, without percent-encoding,
// so a Base64 value arrives with its '+' and its '=' padding raw. Each pair is
// split at its first '=' only (the rest, '=' included, is the value); %XX
// escapes are decoded; a '+' stays a '+', because no value of this protocol
// holds a blank.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xiyou {

class QueryString {
public:
    // The query of `target` (the part after the first '?'; none: empty).
    static QueryString parse(std::string_view target);

    // The first value of the key, or nothing when the key is absent.
    std::optional<std::string> get(std::string_view key) const;
    bool has(std::string_view key) const { return get(key).has_value(); }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace xiyou
