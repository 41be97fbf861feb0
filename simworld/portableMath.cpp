// Range reduction and a fixed Taylor polynomial: IEEE basic operations only, no libm calls.
// Takes angles in radians or degrees; gives sine, cosine, compassDegrees, wrapDegrees and
// smoothStep.
#include "simworld/portableMath.h"

#include <cmath>

namespace simworld {

namespace {

// sin on [-pi/2, pi/2]: Taylor terms to x^19, far below float resolution there.
double sineNearZero(double x) {
    double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 9; ++n) {
        term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

}  // namespace

double sine(double x) {
    constexpr double turn = 2.0 * pi;
    // floor is exact on every platform; it brings x into [-pi, pi).
    x -= turn * std::floor(x / turn + 0.5);
    if (x > pi / 2) x = pi - x;
    if (x < -pi / 2) x = -pi - x;
    return sineNearZero(x);
}

double cosine(double x) { return sine(x + pi / 2); }

double compassDegrees(double d) {
    d -= 360.0 * std::floor(d / 360.0);
    return d >= 360.0 ? 0.0 : d;
}

double wrapDegrees(double d) {
    while (d > 180.0) d -= 360.0;
    while (d < -180.0) d += 360.0;
    return d;
}

double smoothStep(double t) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace simworld
