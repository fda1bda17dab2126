#pragma once
// Rng: the one random generator of a game, seeded once (from the clock by the
// app, from a number by tests and tools). Re-seeding before draws would make
// draws of the same second repeat each other, so there is no reseed per draw.
#include <cstdint>
#include <random>

namespace xiyou {

class Rng {
public:
    explicit Rng(std::uint64_t seed = 1) : gen_(seed), seed_(seed) {}

    void seed(std::uint64_t s) {
        gen_.seed(s);
        seed_ = s;
    }
    std::uint64_t seedValue() const { return seed_; }

    // A uniform whole number in a..b, both included (b < a gives a).
    int range(int a, int b);
    // A uniform real number in a..b.
    double real(double a, double b);
    // True with probability percent/100, drawn as the game does: 0..99 < percent.
    bool percent(int p) { return range(0, 99) < p; }
    // How many of n trials succeed, each with probability p: one draw of the
    // binomial distribution, in time that does not grow with n (n <= 0 or
    // p <= 0 give 0, p >= 1 gives n).
    std::int64_t binomial(std::int64_t n, double p);

private:
    std::mt19937_64 gen_;
    std::uint64_t seed_;
};

}  // namespace xiyou
