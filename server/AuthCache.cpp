/*
 * Remembers password checks under an HMAC of account, password and stored hash, so the map holds
 * no password and a changed hash no longer matches. The map and the recency list hold the same
 * keys and change together under the mutex. Hits and new entries go to the front of the list, and
 * evictions come from the back.
 */
#include "AuthCache.h"

#include <sodium.h>

#include <stdexcept>

namespace xiyou {

namespace {
// Each field is preceded by its length so that no two different triples give
// the same message.
void appendField(std::string& msg, std::string_view field) {
    // Big-endian length first: "ab" then "c" would otherwise read the same as "a" then "bc".
    const auto n = static_cast<std::uint32_t>(field.size());
    for (int shift = 24; shift >= 0; shift -= 8) msg += static_cast<char>((n >> shift) & 0xFF);
    msg.append(field);
}
}  // namespace

AuthCache::AuthCache(std::size_t capacity, Clock::duration lifetime)
    : capacity_(capacity), lifetime_(lifetime) {
    // Must precede the key's random bytes; a positive result only means that libsodium was already
    // started.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    static_assert(sizeof(key_) == crypto_auth_hmacsha256_KEYBYTES);
    randombytes_buf(key_.data(), key_.size());
}

AuthCache::~AuthCache() { sodium_memzero(key_.data(), key_.size()); }

std::string AuthCache::keyOf(std::string_view account, std::string_view password,
                             std::string_view storedHash) const {
    std::string msg;
    // Twelve is three 4-byte lengths. Reserving the full size avoids a reallocation, which would
    // leave a copy of the password that the wipe below misses.
    msg.reserve(12 + account.size() + password.size() + storedHash.size());
    appendField(msg, account);
    appendField(msg, password);
    appendField(msg, storedHash);
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(msg.data()), msg.size(),
                           key_.data());
    sodium_memzero(msg.data(), msg.size());
    return std::string(reinterpret_cast<const char*>(mac), sizeof(mac));
}

bool AuthCache::contains(std::string_view account, std::string_view password,
                         std::string_view storedHash, Clock::time_point now) {
    if (capacity_ == 0) return false;
    const std::string k = keyOf(account, password, storedHash);
    std::lock_guard lock(mutex_);
    auto it = entries_.find(k);
    if (it == entries_.end()) return false;
    // A hit does not extend the lifetime; only remember() does.
    if (now >= it->second.expires) {
        eraseLocked(it);
        return false;
    }
    // Splicing moves the node without invalidating its iterator, so lruPos stays right.
    lru_.splice(lru_.begin(), lru_, it->second.lruPos);
    return true;
}

void AuthCache::remember(std::string_view account, std::string_view password,
                         std::string_view storedHash, Clock::time_point now) {
    if (capacity_ == 0) return;
    std::string k = keyOf(account, password, storedHash);
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(k); it != entries_.end()) {
        it->second.expires = now + lifetime_;
        lru_.splice(lru_.begin(), lru_, it->second.lruPos);
        return;
    }
    while (entries_.size() >= capacity_ && !lru_.empty()) {
        eraseLocked(entries_.find(lru_.back()));
    }
    // The list comes first because the entry stores the new node's position.
    lru_.push_front(k);
    entries_.emplace(std::move(k), Entry{std::string(account), now + lifetime_, lru_.begin()});
}

void AuthCache::forgetAccount(std::string_view account) {
    std::lock_guard lock(mutex_);
    // Keys are MACs and cannot be searched by account, so this walks the whole map under the lock.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.account == account) {
            lru_.erase(it->second.lruPos);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t AuthCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void AuthCache::eraseLocked(std::unordered_map<std::string, Entry>::iterator it) {
    // The caller holds the mutex. The list node goes first, since its position is read from the
    // entry erased next.
    lru_.erase(it->second.lruPos);
    entries_.erase(it);
}

}  // namespace xiyou
