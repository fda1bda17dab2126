#pragma once
// Allowances: the token buckets that limit failed password checks and
// registrations. A rule gives a bucket family its size and refill; a charge
// names one bucket of a rule by its key (an account name, an address). Each
// event takes a token from every bucket it is charged to, or from none when
// one of them is empty; tokens come back at a steady rate up to the size.
//
// With one server process the buckets live in its memory (MemoryAllowances).
// Several processes on one PostgreSQL keep them in the database, where one
// statement checks and takes the tokens of a check: parallel requests on
// different processes cannot both pass on the last token (Store::allowances).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "RateLimiter.h"

namespace xiyou {

struct AllowanceRule {
    // Names the bucket family wherever it is kept (the same in every process).
    std::string name;
    double burst = 0;  // events at once; 0 turns the rule off
    double perSecond = 0;
};

struct AllowanceCharge {
    std::size_t rule = 0;  // an index into the rules the allowances were made with
    std::string key;
};

class Allowances {
public:
    virtual ~Allowances() = default;
    // Takes one token from the bucket of every charge and answers true, or
    // takes nothing and answers false when one of them has none left.
    // Throws StoreError when the buckets are kept in a database that fails.
    virtual bool take(const std::vector<AllowanceCharge>& charges) = 0;
    // Gives back the tokens a take() took (the event turned out not to count).
    virtual void giveBack(const std::vector<AllowanceCharge>& charges) = 0;
};

// The buckets of one process, in its memory (bounded: see RateLimiter).
class MemoryAllowances final : public Allowances {
public:
    explicit MemoryAllowances(const std::vector<AllowanceRule>& rules,
                              std::size_t maxKeysPerRule = 100000);
    bool take(const std::vector<AllowanceCharge>& charges) override;
    void giveBack(const std::vector<AllowanceCharge>& charges) override;

private:
    std::vector<std::unique_ptr<RateLimiter>> limiters_;
};

}  // namespace xiyou
