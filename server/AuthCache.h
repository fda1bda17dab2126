#pragma once
// AuthCache: remembers, for a short while, that an account's password was
// verified, so that the requests following a login do not each pay for an
// argon2id verification. An entry is keyed by an HMAC of the account name, the
// password and the stored hash under a key drawn fresh for every process: the
// cache never holds a password, and an entry stops matching as soon as the
// stored hash changes, whichever instance changed it. Only successful
// verifications fill it. It is bounded: past its capacity the least recently
// used entry goes.
#include <array>
#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace xiyou {

class AuthCache {
public:
    using Clock = std::chrono::steady_clock;

    AuthCache(std::size_t capacity, Clock::duration lifetime);
    ~AuthCache();
    AuthCache(const AuthCache&) = delete;
    AuthCache& operator=(const AuthCache&) = delete;

    // True when this account, password and stored hash were verified less than
    // `lifetime` ago.
    bool contains(std::string_view account, std::string_view password, std::string_view storedHash,
                  Clock::time_point now);
    // Records a successful verification.
    void remember(std::string_view account, std::string_view password, std::string_view storedHash,
                  Clock::time_point now);
    // Drops every entry of the account (its password or hash changed).
    void forgetAccount(std::string_view account);

    std::size_t size() const;

private:
    struct Entry {
        std::string account;
        Clock::time_point expires;
        std::list<std::string>::iterator lruPos;
    };

    std::string keyOf(std::string_view account, std::string_view password,
                      std::string_view storedHash) const;
    void eraseLocked(std::unordered_map<std::string, Entry>::iterator it);

    std::array<unsigned char, 32> key_{};
    std::size_t capacity_;
    Clock::duration lifetime_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> lru_;  // most recently used first
};

}  // namespace xiyou
