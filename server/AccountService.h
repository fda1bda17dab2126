#pragma once
// AccountService: registration and password checks for every request that
// carries an account.
//
// A check first looks in the verification cache; only a miss pays for an
// argon2id verification, and only when it can be charged first, in one step,
// to the allowances of failed checks: of this account from this address, of
// the address, and (a wider one, against guesses spread over many addresses)
// of the account. A stranger's guesses thus use up the stranger's allowance,
// not the owner's. A check that succeeds gives its charge back.
// Registrations are charged to the address before the account is made, and
// given back when none was made. The allowances live where the store keeps
// them (Store::allowances): in memory for one process, in PostgreSQL for
// several, so the figures below hold however many processes serve. Hashes made at another cost than
// the server's are renewed at the next successful login.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Allowances.h"
#include "AuthCache.h"
#include "PasswordHasher.h"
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
    // Failed checks of one account from one address: at once, then one more per refill.
    double failuresPerAccount = 10;
    std::chrono::seconds accountRefill{30};
    // Failed checks of one account from all addresses together: far more than
    // one address may spend, and refilling faster than one address spends.
    double failuresPerAccountAnywhere = 200;
    std::chrono::seconds accountAnywhereRefill{3};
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
    // The check of authenticate() that costs nothing: this password of the
    // account (as stored) was verified a moment ago. It charges nothing and is
    // never limited; false says only that authenticate() must decide.
    bool verifiedRecently(const AccountRecord& account, std::string_view password);

private:
    Store& store_;
    const Clock& clock_;
    PasswordHasher hasher_;
    AuthCache cache_;
    // The allowances one password check is charged to.
    static std::vector<AllowanceCharge> checkCharges(std::string_view name,
                                                     std::string_view address);

    std::unique_ptr<Allowances> allowances_;
};

}  // namespace xiyou
