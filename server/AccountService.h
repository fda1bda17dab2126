#pragma once
// AccountService: registration and password checks for every request that
// carries an account.
//
// A check first looks in the verification cache; only a miss pays for an
// argon2id verification, and only when neither the account nor the address
// has used up its allowance of failed checks. Registrations are limited per
// address. Hashes made at another cost than the server's are renewed at the
// next successful login.
#include <cstdint>
#include <string_view>

#include "AuthCache.h"
#include "PasswordHasher.h"
#include "RateLimiter.h"
#include "Store.h"
#include "engine/Clock.h"

namespace xiyou {

enum class AuthOutcome {
    Ok,
    Denied,   // unknown account, wrong password or a malformed field
    Limited,  // too many failures of this account or address: try later
};

struct AuthResult {
    AuthOutcome outcome = AuthOutcome::Denied;
    std::int64_t accountId = 0;
};

enum class RegisterOutcome {
    Created,
    Taken,
    Invalid,  // a name or password outside the account rule, empty or too long
    Limited,  // too many registrations from this address
    Failed,   // no hash could be made
};

struct AccountLimits {
    double failuresPerAccount = 10;  // at once, then one more per refill
    std::chrono::seconds accountRefill{30};
    double failuresPerAddress = 50;
    std::chrono::seconds addressRefill{5};
    double registrationsPerHour = 30;  // per address; 0: no limit
    std::size_t cacheEntries = 10000;
    std::chrono::seconds cacheLifetime{300};
};

class AccountService {
public:
    AccountService(Store& store, const Clock& clock, HashCost cost, unsigned hashSlots,
                   const AccountLimits& limits = {});

    // Throws StoreError when the database fails.
    RegisterOutcome registerAccount(std::string_view name, std::string_view password,
                                    std::string_view address);
    AuthResult authenticate(std::string_view name, std::string_view password,
                            std::string_view address);

private:
    Store& store_;
    const Clock& clock_;
    PasswordHasher hasher_;
    AuthCache cache_;
    RateLimiter accountFailures_;
    RateLimiter addressFailures_;
    RateLimiter registrations_;
};

}  // namespace xiyou
