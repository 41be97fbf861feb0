// The drawings' colours as readers with the common colour-vision deficiencies see them: each
// colour through Machado, Oliveira and Fernandes' (2009) simulation of protanopia,
// deuteranopia and tritanopia at full severity, then CIEDE2000 between every two colours
// drawn together. Takes the catalogue's maneuver colours and the runs' palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "harness/catalogue.h"
#include "tools/oarlumeSim/report/drawings.h"

namespace {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

struct Vision {
    const char* name;
    Matrix matrix;  // on linear RGB
};

const Vision visions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

constexpr double pi = 3.14159265358979323846;
double radians(double degrees) { return degrees * pi / 180.0; }
double degrees(double radians) { return radians * 180.0 / pi; }

Vector times(const Matrix& m, const Vector& v) {
    Vector r{};
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

// "#rrggbb" in linear RGB, 0 to 1.
Vector linearOf(const std::string& hex) {
    Vector rgb{};
    for (int i = 0; i < 3; ++i) {
        double c = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
        rgb[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return rgb;
}

// Linear sRGB to CIELAB under D65.
Vector labOf(const Vector& rgb) {
    const Matrix toXyz{{{0.4124564, 0.3575761, 0.1804375},
                        {0.2126729, 0.7151522, 0.0721750},
                        {0.0193339, 0.1191920, 0.9503041}}};
    const Vector white{0.95047, 1.0, 1.08883};
    Vector xyz = times(toXyz, rgb);
    auto f = [](double t) {
        const double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    double fx = f(xyz[0] / white[0]), fy = f(xyz[1] / white[1]), fz = f(xyz[2] / white[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// The colour as a reader with this vision sees it, in CIELAB.
Vector seen(const std::string& hex, const Vision& vision) {
    Vector rgb = times(vision.matrix, linearOf(hex));
    for (double& c : rgb) c = std::clamp(c, 0.0, 1.0);
    return labOf(rgb);
}

// CIEDE2000 (Sharma, Wu and Dalal's formulation).
double deltaE2000(const Vector& one, const Vector& two) {
    auto [l1, a1, b1] = one;
    auto [l2, a2, b2] = two;
    double chroma = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    double g = 0.5 * (1 - std::sqrt(std::pow(chroma, 7) / (std::pow(chroma, 7) + std::pow(25, 7))));
    double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
    double c1 = std::hypot(a1p, b1), c2 = std::hypot(a2p, b2);
    auto hueOf = [](double b, double a) {
        double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    double h1 = hueOf(b1, a1p), h2 = hueOf(b2, a2p);
    double dh = 0.0;
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    double dL = l2 - l1, dC = c2 - c1, dH = 2 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2));
    double meanL = (l1 + l2) / 2, meanC = (c1 + c2) / 2, meanH = h1 + h2;
    if (c1 * c2 != 0) {
        meanH = (h1 + h2) / 2;
        if (std::fabs(h1 - h2) > 180) meanH += meanH < 180 ? 180 : -180;
    }
    double t = 1 - 0.17 * std::cos(radians(meanH - 30)) + 0.24 * std::cos(radians(2 * meanH)) +
               0.32 * std::cos(radians(3 * meanH + 6)) - 0.20 * std::cos(radians(4 * meanH - 63));
    double rotation = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    double rc = 2 * std::sqrt(std::pow(meanC, 7) / (std::pow(meanC, 7) + std::pow(25, 7)));
    double sl = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
    double sc = 1 + 0.045 * meanC, sh = 1 + 0.015 * meanC * t;
    double rt = -std::sin(radians(2 * rotation)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

// Far enough apart to tell two thin lines apart at a glance.
constexpr double apart = 10.0;

// Every two of these colours stay apart under every vision.
void expectApart(const std::vector<std::pair<std::string, std::string>>& named) {
    for (const Vision& vision : visions)
        for (std::size_t i = 0; i < named.size(); ++i)
            for (std::size_t j = i + 1; j < named.size(); ++j)
                EXPECT_GE(deltaE2000(seen(named[i].second, vision), seen(named[j].second, vision)),
                          apart)
                    << named[i].first << " " << named[i].second << " and " << named[j].first << " "
                    << named[j].second << " under " << vision.name;
}

// The colour difference itself, on pairs published with the formula, so the checks below
// measure what they say.
TEST(Colours, DeltaE2000GivesThePublishedDifferences) {
    struct Case {
        Vector one, two;
        double difference;
    };
    const Case cases[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0011}, 7.2195},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
    };
    for (const Case& c : cases) EXPECT_NEAR(deltaE2000(c.one, c.two), c.difference, 1e-4);
    // And the simulation: protanopia and deuteranopia leave no red against green.
    EXPECT_LT(deltaE2000(seen("#d62728", visions[2]), seen("#2ca02c", visions[2])), 10.0);
}

// A family's maneuvers are drawn side by side (a stroke and its left and right), and so are
// the families: each within its family and every family's lead apart from the others, for
// every reader. Left is lighter than the lead, right darker, so a side reads as lightness.
TEST(Colours, ManeuversStayApartForEveryReader) {
    for (const harness::FamilyRow& family : harness::familyRows) {
        SCOPED_TRACE(family.legend);
        std::vector<std::pair<std::string, std::string>> members;
        for (const harness::ManeuverRow& row : harness::maneuverRows)
            if (row.family == family.family) members.emplace_back(row.name, row.colour);
        expectApart(members);
    }
    std::vector<std::pair<std::string, std::string>> leads;
    for (const harness::FamilyRow& family : harness::familyRows)
        leads.emplace_back(family.legend, harness::colourOf(family.family));
    expectApart(leads);

    using harness::Maneuver;
    const Maneuver sides[][3] = {
        {Maneuver::SteerLeft, Maneuver::Forward, Maneuver::SteerRight},
        {Maneuver::FastLeft, Maneuver::Fast, Maneuver::FastRight},
        {Maneuver::CruiseLeft, Maneuver::Cruise, Maneuver::CruiseRight},
        {Maneuver::BackLeft, Maneuver::BackLeft, Maneuver::BackRight},
        {Maneuver::BrakeLeft, Maneuver::BrakeLeft, Maneuver::BrakeRight},
        {Maneuver::ScullLeft, Maneuver::ScullLeft, Maneuver::ScullRight},
    };
    auto lightness = [](Maneuver m) { return seen(harness::maneuverRow(m).colour, visions[0])[0]; };
    for (const auto& [left, lead, right] : sides) {
        SCOPED_TRACE(harness::maneuverRow(left).name);
        EXPECT_GE(lightness(left), lightness(lead));
        EXPECT_GE(lightness(lead), lightness(right));
        EXPECT_GE(lightness(left) - lightness(right), 15.0);
    }
}

// A compare draws its files together, one colour each: the eight before the palette repeats.
TEST(Colours, RunsStayApartForEveryReader) {
    std::vector<std::pair<std::string, std::string>> runs;
    for (std::size_t run = 0; run < 8; ++run)
        runs.emplace_back("file " + std::to_string(run + 1), oarlumeSim::runColour(run));
    expectApart(runs);
}

}  // namespace
