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
      addressFailures_(limits.failuresPerAddress, limits.addressRefill),
      registrations_(limits.registrationsPerHour, perHour(limits.registrationsPerHour)) {}

RegisterOutcome AccountService::registerAccount(std::string_view name, std::string_view password,
                                                std::string_view address) {
    if (!protocol::isAccountField(name) || !protocol::isAccountField(password)) {
        return RegisterOutcome::Invalid;
    }
    const auto now = std::chrono::steady_clock::now();
    if (registrations_.blocked(address, now)) return RegisterOutcome::Limited;
    // A taken name is answered before any hash is made.
    if (store_.findAccount(name)) return RegisterOutcome::Taken;
    const auto hash = hasher_.hash(password);
    if (!hash) return RegisterOutcome::Failed;
    if (!store_.createAccount(name, *hash, clock_.unixSeconds())) return RegisterOutcome::Taken;
    registrations_.charge(address, now);
    return RegisterOutcome::Created;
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
    if (accountFailures_.blocked(name, now) || addressFailures_.blocked(address, now)) {
        return {AuthOutcome::Limited, 0};
    }
    if (!account || !hasher_.verify(account->passwordHash, password)) {
        accountFailures_.charge(name, now);
        addressFailures_.charge(address, now);
        return {AuthOutcome::Denied, 0};
    }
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
