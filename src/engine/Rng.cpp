#include "engine/Rng.h"

namespace xiyou {

int Rng::range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b);
    return d(gen_);
}

double Rng::real(double a, double b) {
    if (b <= a) return a;
    std::uniform_real_distribution<double> d(a, b);
    return d(gen_);
}

std::int64_t Rng::binomial(std::int64_t n, double p) {
    if (n <= 0 || !(p > 0)) return 0;
    if (p >= 1) return n;
    std::binomial_distribution<std::int64_t> d(n, p);
    return d(gen_);
}

}  // namespace xiyou
