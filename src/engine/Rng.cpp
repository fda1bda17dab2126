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

}  // namespace xiyou
