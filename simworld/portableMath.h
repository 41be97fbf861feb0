// Sine and cosine from + - * / and floor only, so the world computes the same bits on every
// platform and C library (a trace recorded on Linux must match one recorded under wine).
#pragma once

namespace simworld {

constexpr double pi = 3.14159265358979323846;

double sine(double radians);
double cosine(double radians);

// degrees <-> radians
constexpr double radians(double degrees) { return degrees * (pi / 180.0); }
constexpr double degrees(double radians) { return radians * (180.0 / pi); }

// An angle in degrees brought into [0, 360).
double compassDegrees(double degrees);

// An angle in degrees brought into [-180, 180]: a change of heading, the short way round.
double wrapDegrees(double degrees);

// 0 at t <= 0, 1 at t >= 1, smooth in between (3t^2 - 2t^3).
double smoothStep(double t);

}  // namespace simworld
