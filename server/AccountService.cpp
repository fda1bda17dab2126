#include "AccountService.h"

#include "ProtocolText.h"

namespace xiyou {

namespace {
std::chrono::steady_clock::duration perHour(double count) {
    if (count <= 0) return std::chrono::hours(1);
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(3600.0 / count));
}
}  // namespace

AccountService::AccountService(Store& store, const Clock& clock, HashCost cost, unsigned hashSlots,
                               const AccountLimits& limits)
    : store_(store),
      clock_(clock),
      hasher_(cost, hashSlots),
      cache_(limits.cacheEntries, limits.cacheLifetime),
      accountFailures_(limits.failuresPerAccount, limits.accountRefill),
      accountAnywhereFailures_(limits.failuresPerAccountAnywhere, limits.accountAnywhereRefill),
      addressFailures_(limits.failuresPerAddress, limits.addressRefill),
      registrations_(limits.registrationsPerHour, perHour(limits.registrationsPerHour)) {}

RegisterOutcome AccountService::registerAccount(std::string_view name, std::string_view password,
                                                std::string_view address) {
    if (!protocol::isAccountField(name) || !protocol::isAccountField(password)) {
        return RegisterOutcome::Invalid;
    }
    const auto now = std::chrono::steady_clock::now();
    // A request whose peer could not be named (its connection was cut before
    // the address was read) has no bucket of its own: it would dodge the limit.
    if (address.empty()) return RegisterOutcome::Limited;
    // Charged before anything else, in one step: simultaneous registrations
    // from one address cannot all pass the check before any is counted.
    if (!registrations_.tryCharge(address, now)) return RegisterOutcome::Limited;
    RegisterOutcome outcome = RegisterOutcome::Failed;
    try {
        // A taken name is answered before any hash is made.
        if (store_.findAccount(name)) {
            outcome = RegisterOutcome::Taken;
        } else if (const auto hash = hasher_.hash(password); !hash) {
            outcome = RegisterOutcome::Failed;
        } else if (!store_.createAccount(name, *hash, clock_.unixSeconds())) {
            outcome = RegisterOutcome::Taken;
        } else {
            outcome = RegisterOutcome::Created;
        }
    } catch (...) {
        registrations_.refund(address, std::chrono::steady_clock::now());
        throw;
    }
    // Only an account made counts against the address.
    if (outcome != RegisterOutcome::Created) {
        registrations_.refund(address, std::chrono::steady_clock::now());
    }
    return outcome;
}

namespace {
// The key of an account seen from one address.
std::string pairKey(std::string_view name, std::string_view address) {
    std::string k(name);
    k += '\n';  // neither an account name nor an address holds a line break
    k += address;
    return k;
}
}  // namespace

bool AccountService::chargeCheck(std::string_view name, std::string_view address,
                                 std::chrono::steady_clock::time_point now) {
    const std::string pair = pairKey(name, address);
    if (!accountFailures_.tryCharge(pair, now)) return false;
    if (!addressFailures_.tryCharge(address, now)) {
        accountFailures_.refund(pair, now);
        return false;
    }
    if (!accountAnywhereFailures_.tryCharge(name, now)) {
        addressFailures_.refund(address, now);
        accountFailures_.refund(pair, now);
        return false;
    }
    return true;
}

void AccountService::refundCheck(std::string_view name, std::string_view address,
                                 std::chrono::steady_clock::time_point now) {
    accountFailures_.refund(pairKey(name, address), now);
    addressFailures_.refund(address, now);
    accountAnywhereFailures_.refund(name, now);
}

AuthResult AccountService::authenticate(std::string_view name, std::string_view password,
                                        std::string_view address) {
    if (!protocol::isAccountField(name) || !protocol::isAccountField(password)) {
        return {AuthOutcome::Denied, 0};
    }
    const auto account = store_.findAccount(name);
    const auto now = std::chrono::steady_clock::now();
    if (account && cache_.contains(account->name, password, account->passwordHash, now)) {
        return {AuthOutcome::Ok, account->id};
    }
    // Charged before the check, in one step: a crowd of simultaneous guesses
    // gets no more checks than the allowance, and a right password gives the
    // charge back afterwards. A peer without an address is never checked.
    if (address.empty() || !chargeCheck(name, address, now)) return {AuthOutcome::Limited, 0};
    bool verified = false;
    try {
        verified = account && hasher_.verify(account->passwordHash, password);
    } catch (...) {
        refundCheck(name, address, now);
        throw;
    }
    if (!verified) return {AuthOutcome::Denied, 0};
    refundCheck(name, address, std::chrono::steady_clock::now());
    std::string storedHash = account->passwordHash;
    if (hasher_.needsRehash(storedHash)) {
        if (auto renewed = hasher_.hash(password)) {
            store_.replacePasswordHash(account->id, storedHash, *renewed);
            // The old hash's entries can never match again; drop them now.
            cache_.forgetAccount(account->name);
            storedHash = std::move(*renewed);
        }
    }
    cache_.remember(account->name, password, storedHash, now);
    return {AuthOutcome::Ok, account->id};
}

}  // namespace xiyou
