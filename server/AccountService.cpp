#include "AccountService.h"

#include "ProtocolText.h"

namespace xiyou {

namespace {

// The rules, by index; their names are the same in every process.
enum Rule : std::size_t { kAccountFromAddress, kAccountAnywhere, kAddress, kRegistrations };

std::vector<AllowanceRule> rulesOf(const AccountLimits& l) {
    const auto every = [](std::chrono::seconds s) {
        return s.count() > 0 ? 1.0 / static_cast<double>(s.count()) : 0.0;
    };
    return {
        {"failed-checks-account-address", l.failuresPerAccount, every(l.accountRefill)},
        {"failed-checks-account", l.failuresPerAccountAnywhere, every(l.accountAnywhereRefill)},
        {"failed-checks-address", l.failuresPerAddress, every(l.addressRefill)},
        {"registrations-address", l.registrationsPerHour, l.registrationsPerHour / 3600.0},
    };
}

}  // namespace

AccountService::AccountService(Store& store, const Clock& clock, HashCost cost, unsigned hashSlots,
                               const AccountLimits& limits)
    : store_(store),
      clock_(clock),
      hasher_(cost, hashSlots),
      cache_(limits.cacheEntries, limits.cacheLifetime),
      allowances_(store.allowances(rulesOf(limits))) {}

RegisterOutcome AccountService::registerAccount(std::string_view name, std::string_view password,
                                                std::string_view address) {
    if (!protocol::isAccountField(name) || !protocol::isAccountField(password)) {
        return RegisterOutcome::Invalid;
    }
    // A request whose peer could not be named (its connection was cut before
    // the address was read) has no bucket of its own: it would dodge the limit.
    if (address.empty()) return RegisterOutcome::Limited;
    // Charged before anything else, in one step: simultaneous registrations
    // from one address, on any instance, cannot all pass the check before any
    // is counted.
    const std::vector<AllowanceCharge> charge = {{kRegistrations, std::string(address)}};
    if (!allowances_->take(charge)) return RegisterOutcome::Limited;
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
        allowances_->giveBack(charge);
        throw;
    }
    // Only an account made counts against the address.
    if (outcome != RegisterOutcome::Created) allowances_->giveBack(charge);
    return outcome;
}

std::vector<AllowanceCharge> AccountService::checkCharges(std::string_view name,
                                                          std::string_view address) {
    std::string pair(name);
    pair += '@';  // neither an account name nor an address holds one
    pair += address;
    return {{kAccountFromAddress, std::move(pair)},
            {kAddress, std::string(address)},
            {kAccountAnywhere, std::string(name)}};
}

bool AccountService::verifiedRecently(const AccountRecord& account, std::string_view password) {
    if (!protocol::isAccountField(account.name) || !protocol::isAccountField(password)) {
        return false;
    }
    return cache_.contains(account.name, password, account.passwordHash,
                           std::chrono::steady_clock::now());
}

AuthResult AccountService::authenticate(std::string_view name, std::string_view password,
                                        std::string_view address) {
    if (!protocol::isAccountField(name) || !protocol::isAccountField(password)) {
        return {AuthOutcome::Denied, 0};
    }
    const auto account = store_.findAccount(name);
    const auto now = std::chrono::steady_clock::now();
    if (account && verifiedRecently(*account, password)) return {AuthOutcome::Ok, account->id};
    // Charged before the check, in one step: a crowd of simultaneous guesses
    // gets no more checks than the allowance, and a right password gives the
    // charge back afterwards. A peer without an address is never checked.
    if (address.empty()) return {AuthOutcome::Limited, 0};
    const auto charges = checkCharges(name, address);
    if (!allowances_->take(charges)) return {AuthOutcome::Limited, 0};
    bool verified = false;
    try {
        verified = account && hasher_.verify(account->passwordHash, password);
    } catch (...) {
        allowances_->giveBack(charges);
        throw;
    }
    if (!verified) return {AuthOutcome::Denied, 0};
    allowances_->giveBack(charges);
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
