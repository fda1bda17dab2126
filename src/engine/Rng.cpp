#include "engine/Rng.h"

#include <cmath>

namespace xiyou {

// The draws are worked out here rather than by the standard library's
// distributions, whose algorithms each library picks for itself: a seed must
// play the same game on the desktop and in the browser. Both are the
// algorithms the desktop's library uses, so the desktop's seeds keep their
// games: an unbiased multiply-and-shift for whole numbers (Lemire), one
// 64-bit draw over 2^64 for reals.

int Rng::range(int a, int b) {
    if (b <= a) return a;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a)) + 1;
    using Wide = unsigned __int128;
    Wide product = static_cast<Wide>(gen_()) * span;
    auto low = static_cast<std::uint64_t>(product);
    if (low < span) {
        const std::uint64_t threshold = (0 - span) % span;
        while (low < threshold) {
            product = static_cast<Wide>(gen_()) * span;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(a) +
                            static_cast<std::int64_t>(product >> 64));
}

double Rng::real(double a, double b) {
    if (b <= a) return a;
    double unit = static_cast<double>(gen_()) / 18446744073709551616.0;  // 2^64
    if (unit >= 1) unit = std::nextafter(1.0, 0.0);
    return unit * (b - a) + a;
}

std::int64_t Rng::binomial(std::int64_t n, double p) {
    if (n <= 0 || !(p > 0)) return 0;
    if (p >= 1) return n;
    std::binomial_distribution<std::int64_t> d(n, p);
    return d(gen_);
}

}  // namespace xiyou
