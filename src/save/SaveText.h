#pragma once
// SaveText: the text framing of the save files. The structure is written as
// JSON text, and that text is written as one JSON string literal (the
// serialisation of a single text value). Reading undoes both steps and never
// throws: damaged or hostile input gives nothing.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace xiyou {

class SaveText {
public:
    using Json = nlohmann::ordered_json;

    // Nesting deeper than this is refused before parsing (a parser that
    // recurses must not be handed a file of a million brackets).
    static constexpr int kMaxDepth = 64;

    // JSON text of a value; text that is not valid UTF-8 is written with
    // replacement characters rather than failing the save.
    static std::string toJsonText(const Json& value);
    // True when two values are written as the same JSON text: the same kinds
    // all through, keys in the same order, numbers of the same kind and the
    // same bits (1 and 1.0, 0.0 and -0.0 compare equal as values, not as text).
    static bool sameText(const Json& a, const Json& b);
    // The serialisation of one text value: the text as a JSON string literal.
    static std::string serialise(std::string_view text);
    // The value a serialised text stands for (usually a text; a plain file
    // may hold the JSON itself). Nothing when it is not JSON.
    static std::optional<Json> deserialise(std::string_view text);
    // JSON text to a value; nothing when the text is not JSON.
    static std::optional<Json> parse(std::string_view text);
    // True when brackets nest no deeper than `maxDepth` (strings skipped).
    static bool depthOk(std::string_view text, int maxDepth = kMaxDepth);

    // Writes the serialisation of a value's JSON text in one pass, the same
    // as serialise(toJsonText(value)) but without building either text
    // first: saving a full inventory should cost little beside the disk.
    class Writer {
    public:
        explicit Writer(std::size_t expectedBytes = 4096);
        // Structural JSON text of our own ("[", ",", "null", "[7,", ...).
        void raw(std::string_view jsonText);
        void value(const Json& v);
        void number(double v);
        // The finished serialisation (closes the literal).
        std::string finish();

    private:
        void string(std::string_view s);
        std::string out_;
    };
    static std::string serialiseValue(const Json& value);
};

}  // namespace xiyou
