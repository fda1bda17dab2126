#pragma once
// PasswordHasher: argon2id password hashes (libsodium's encoded string form,
// which carries its own salt and cost). Production uses the interactive limits
// (about 90 ms and 64 MiB per hash); the test cost exists only for the test
// suite and is chosen by an explicit server option. At most `maxConcurrent`
// hashes or verifications run at once, so a burst of logins cannot take more
// cores or memory than that; the others wait their turn.
#include <cstddef>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>

namespace xiyou {

enum class HashCost {
    Interactive,  // the production cost
    Test,         // the minimum argon2id cost: for the test suite only
};

class PasswordHasher {
public:
    PasswordHasher(HashCost cost, unsigned maxConcurrent);

    // A new encoded hash of the password, or nothing when memory ran out.
    std::optional<std::string> hash(std::string_view password);
    // True when the password matches the encoded hash (a malformed hash never matches).
    bool verify(std::string_view encoded, std::string_view password);
    // True when the hash was made with another cost than the configured one.
    bool needsRehash(std::string_view encoded) const;

    HashCost cost() const { return cost_; }

private:
    // Takes one of the concurrency slots for as long as it lives.
    class Slot {
    public:
        explicit Slot(std::counting_semaphore<>& s) : s_(s) { s_.acquire(); }
        ~Slot() { s_.release(); }
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

    private:
        std::counting_semaphore<>& s_;
    };

    HashCost cost_;
    unsigned long long opsLimit_;
    std::size_t memLimit_;
    std::counting_semaphore<> slots_;
};

}  // namespace xiyou
