/*
 * Hashes and checks passwords with argon2id at limits fixed in the constructor, which also starts
 * libsodium. Hashing and verifying each hold a slot of the shared semaphore through the costly
 * call and block while none is free. The rehash check only reads the parameters in the encoded
 * string, so it takes no slot.
 */
#include "PasswordHasher.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace xiyou {

// A maxConcurrent of 0 becomes 1: with no slots, every hash would wait forever.
PasswordHasher::PasswordHasher(HashCost cost, unsigned maxConcurrent)
    : cost_(cost),
      opsLimit_(cost == HashCost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE
                                              : crypto_pwhash_OPSLIMIT_MIN),
      memLimit_(cost == HashCost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                              : crypto_pwhash_MEMLIMIT_MIN),
      slots_(static_cast<std::ptrdiff_t>(std::max(1u, maxConcurrent))) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

std::optional<std::string> PasswordHasher::hash(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    Slot slot(slots_);
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), opsLimit_, memLimit_,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::nullopt;
    }
    return std::string(out);
}

bool PasswordHasher::verify(std::string_view encoded, std::string_view password) {
    // libsodium wants a NUL-terminated string of at most STRBYTES - 1 characters.
    if (encoded.empty() || encoded.size() >= crypto_pwhash_STRBYTES) return false;
    char str[crypto_pwhash_STRBYTES] = {};
    std::copy(encoded.begin(), encoded.end(), str);
    Slot slot(slots_);
    return crypto_pwhash_str_verify(str, password.data(), password.size()) == 0;
}

bool PasswordHasher::needsRehash(std::string_view encoded) const {
    if (encoded.empty() || encoded.size() >= crypto_pwhash_STRBYTES) return true;
    char str[crypto_pwhash_STRBYTES] = {};
    std::copy(encoded.begin(), encoded.end(), str);
    // Nonzero means other limits or a string that cannot be parsed; both ask for a new hash.
    return crypto_pwhash_str_needs_rehash(str, opsLimit_, memLimit_) != 0;
}

}  // namespace xiyou
