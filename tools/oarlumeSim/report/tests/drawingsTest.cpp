// The drawings: colours by maneuver or by ride, legends, heading ticks, time marks, insets of
// turns on the spot, the plot's bands and lines, each maneuver from its start, and labels that
// never cover one another. Small made-up rides show each behaviour; the built-in scenarios
// check what real rides give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "harness/catalogue.h"
#include "tools/oarlumeSim/report/tests/markupReader.h"
#include "tools/oarlumeSim/ride/tests/simRide.h"
#include "tools/oarlumeSim/report/drawings.h"
#include "tools/oarlumeSim/ride/ride.h"

namespace {

using oarlumeSim::FrameSample;
using oarlumeSim::Maneuver;
using oarlumeSim::RideResult;
using oarlumeSim::RunView;

// A seated ride of `seconds`, a frame every 16 ms, each frame shaped by `at`.
RideResult madeUp(double seconds, const std::function<void(FrameSample&)>& at) {
    RideResult ride;
    for (int i = 0; i * 0.016 <= seconds + 1e-9; ++i) {
        FrameSample f;
        f.frame = i;
        f.seconds = i * 0.016;
        f.seated = true;
        f.stamina = 100.0f;
        f.maneuver = Maneuver::Forward;
        at(f);
        ride.frames.push_back(f);
    }
    oarlumeSim::measureRide(ride);
    return ride;
}

// Rows north at 3 m/s, then does `turn` for its last `turnSeconds`.
RideResult northThenTurn(double turnSeconds,
                         const std::function<void(double, FrameSample&)>& turn) {
    const double rowing = 60.0;
    return madeUp(rowing + turnSeconds, [&](FrameSample& f) {
        f.y = 3.0 * std::min(f.seconds, rowing);
        f.speed = f.seconds < rowing ? 3.0 : 0.0;
        if (f.seconds > rowing) turn(f.seconds - rowing, f);
    });
}

const RideResult& tour() {
    static const RideResult result = simRide::ridden(simRide::scenarioNamed("tour")).ride;
    return result;
}

// The tour with forces far above the shipped ones: the boat spins round and round, its track
// crowded with time marks and turns on the spot.
const RideResult& wildTour() {
    static const RideResult result =
        simRide::ridden(simRide::scenarioNamed("tour"),
                        std::string(OARLUME_SOURCE_DIR) + "/tests/fixtures/ini/layout.ini")
            .ride;
    return result;
}

std::string track(const std::vector<RunView>& runs) {
    std::ostringstream out;
    oarlumeSim::writeTrackSvg(runs, "track", out);
    return out.str();
}

std::string plot(const std::vector<RunView>& runs) {
    std::ostringstream out;
    oarlumeSim::writePlotSvg(runs, "plot", out);
    return out.str();
}

std::string aligned(const std::vector<RunView>& runs) {
    std::ostringstream out;
    oarlumeSim::writeAlignedSvg(runs, "aligned", out);
    return out.str();
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

struct Point {
    double x, y;
};

// The points of every polyline drawn in this colour.
std::vector<std::vector<Point>> polylines(const std::string& svg, const std::string& colour) {
    std::vector<std::vector<Point>> lines;
    for (const std::string& tag : markup::tagsOf(svg, "polyline")) {
        if (markup::attributeOf(tag, "stroke") != colour) continue;
        std::istringstream points(markup::attributeOf(tag, "points"));
        std::vector<Point>& pointsOfLine = lines.emplace_back();
        Point p{};
        char comma = 0;
        while (points >> p.x >> comma >> p.y) pointsOfLine.push_back(p);
    }
    return lines;
}

using simRide::has;

bool named(const std::string& svg, Maneuver maneuver) {
    return svg.find(std::string(">") + harness::maneuverRow(maneuver).name + "<") !=
           std::string::npos;
}

const char* colourOf(Maneuver maneuver) { return harness::maneuverRow(maneuver).colour; }

// A text of a drawing and the box it takes: 0.55 em a character, a little under what the
// writers allow, so that only a true overlap counts; its size and anchor its own, else the
// drawing's 12 and its start.
struct Label {
    std::string text;
    double left, top, right, bottom;
};

std::vector<Label> labelsOf(const std::string& svg) {
    std::vector<Label> labels;
    for (const std::string& element : markup::elementsOf(svg, "text")) {
        const std::string tag = element.substr(0, element.find('>') + 1);
        const std::string text = markup::textOf(markup::innerOf(element));
        auto number = [&](const char* name, double otherwise) {
            std::string value = markup::attributeOf(tag, name);
            return value.empty() ? otherwise : std::stod(value);
        };
        double size = number("font-size", 12.0), x = number("x", 0.0), y = number("y", 0.0);
        std::size_t characters = 0;
        for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        double width = 0.55 * size * static_cast<double>(characters);
        std::string anchor = markup::attributeOf(tag, "text-anchor");
        double left = anchor == "end" ? x - width : anchor == "middle" ? x - width / 2 : x;
        labels.push_back({text, left, y - 0.75 * size, left + width, y + 0.2 * size});
    }
    return labels;
}

// The part of a track drawing that draws the inset with this letter, up to the next one's.
std::string insetOf(const std::string& svg, char letter) {
    std::size_t begin = svg.find(std::string("<clipPath id=\"inset") + letter);
    if (begin == std::string::npos) return "";
    std::size_t end = svg.find("<clipPath", begin + 1);
    return svg.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The boats an inset draws, each its outline as drawn.
std::vector<std::string> boatsOf(const std::string& inset) {
    std::vector<std::string> outlines;
    for (const std::string& path : markup::tagsOf(inset, "path"))
        if (!markup::attributeOf(path, "transform").empty())
            outlines.push_back(markup::attributeOf(path, "d"));
    return outlines;
}

// ---- The track

// Each steering stroke in its own catalogue colour, and the legend names exactly the
// maneuvers the ride had, as the summary names them.
TEST(TrackSvg, OneRideIsColouredAndNamedByManeuver) {
    RideResult result = madeUp(30.0, [](FrameSample& f) {
        f.y = 3.0 * f.seconds;
        f.speed = 3.0;
        f.maneuver = f.seconds < 10.0   ? Maneuver::Forward
                     : f.seconds < 20.0 ? Maneuver::SteerLeft
                                        : Maneuver::SteerRight;
    });
    std::string svg = track({{"mine.ini", &result}});
    for (const harness::ManeuverRow& row : harness::maneuverRows) {
        SCOPED_TRACE(row.name);
        bool had = result.measuresOf(row.maneuver) != nullptr;
        EXPECT_EQ(named(svg, row.maneuver), had);
        EXPECT_EQ(!polylines(svg, row.colour).empty(), had);
    }
    EXPECT_EQ(svg.find("mine.ini"), std::string::npos) << "one ride needs no label";
}

// Heading ticks point the bow's way, not the track's: a boat sliding north with its bow east
// gets ticks pointing east. Time marks are labelled at round seconds.
TEST(TrackSvg, HeadingTicksPointTheBowAndTimeMarksAreLabelled) {
    RideResult result = madeUp(60.0, [](FrameSample& f) {
        f.y = 3.0 * f.seconds;
        f.headingDegrees = 90.0;
        f.drift = -3.0;
    });
    std::string svg = track({{"", &result}});
    int seen = 0;
    for (const std::string& group : markup::elementsOf(svg, "g")) {
        const std::string start = group.substr(0, group.find('>') + 1);
        if (markup::attributeOf(start, "stroke-width") != "1.2") continue;  // the ticks
        for (const std::string& tick : markup::tagsOf(group, "line")) {
            ++seen;
            auto at = [&](const char* name) { return std::stod(markup::attributeOf(tick, name)); };
            EXPECT_NEAR(at("x2") - at("x1"), 9.0, 0.11);
            EXPECT_NEAR(at("y2"), at("y1"), 0.11);
        }
    }
    EXPECT_GT(seen, 20);
    for (const char* mark : {">10 s<", ">20 s<", ">30 s<", ">40 s<", ">50 s<"})
        EXPECT_NE(svg.find(mark), std::string::npos) << mark;
}

// A turn the map's scale hides gets an enlarged inset; one the map shows does not.
TEST(TrackSvg, TurnsOnTheSpotGetAnInset) {
    struct Case {
        const char* name;
        std::function<void(double, FrameSample&)> turn;
        int insets;
        const char* label;
    };
    const Case cases[] = {
        {"120 deg sculled on the spot",
         [](double t, FrameSample& f) {
             f.headingDegrees = 30.0 * std::min(t, 4.0);
             f.maneuver = Maneuver::ScullRight;
         },
         1, "+120 deg in "},
        {"a wide arc of 40 m radius",
         [](double t, FrameSample& f) {
             double a = std::min(t, 20.0) * 3.0 / 40.0;  // 3 m/s round the circle
             f.x = 40.0 - 40.0 * std::cos(a), f.y += 40.0 * std::sin(a);
             f.headingDegrees = a * 180.0 / 3.14159265358979;
             f.maneuver = Maneuver::SteerRight;
         },
         0, nullptr},
        {"30 deg on the spot, too little to enlarge",
         [](double t, FrameSample& f) { f.headingDegrees = t < 2.0 ? 15.0 * t : 30.0; }, 0,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideResult result = northThenTurn(20.0, c.turn);
        std::string svg = track({{"", &result}});
        EXPECT_EQ(count(svg, "<clipPath"), c.insets);
        if (c.label != nullptr) {
            EXPECT_TRUE(has(svg, c.label)) << c.label;
        }
    }
}

TEST(TrackSvg, TheScenarioBrakeAndScullTurnsAreEnlarged) {
    std::string svg = track({{"", &tour()}});
    EXPECT_GE(count(svg, "<clipPath"), 2);
    // The insets' second line, in grey, names what the boat did there.
    std::string notes;
    for (const std::string& text : markup::elementsOf(svg, "text"))
        if (markup::attributeOf(text.substr(0, text.find('>') + 1), "fill") == "#555")
            notes += markup::innerOf(text) + "\n";
    EXPECT_TRUE(has(notes, "scull right")) << notes;
    EXPECT_TRUE(has(notes, "scull left")) << notes;
}

// Several rides: one colour each and a legend by label; no maneuver colours.
TEST(TrackSvg, SeveralRidesOneColourEachWithALegendByLabel) {
    RideResult a = northThenTurn(1.0, [](double, FrameSample&) {});
    RideResult b = madeUp(30.0, [](FrameSample& f) { f.x = 2.0 * f.seconds; });
    std::string svg = track({{"a.ini", &a}, {"<b>&'.ini", &b}, {"c\x01\xFF\xC3\xA9.ini", &b}});
    EXPECT_FALSE(polylines(svg, oarlumeSim::runColour(0)).empty());
    EXPECT_FALSE(polylines(svg, oarlumeSim::runColour(1)).empty());
    EXPECT_NE(oarlumeSim::runColour(0), oarlumeSim::runColour(1));
    EXPECT_TRUE(polylines(svg, colourOf(Maneuver::Forward)).empty());
    EXPECT_NE(svg.find(">a.ini<"), std::string::npos);
    EXPECT_NE(svg.find("&lt;b&gt;&amp;&#39;.ini"), std::string::npos);
    EXPECT_EQ(svg.find("<b>"), std::string::npos);
    EXPECT_NE(svg.find(">c\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9.ini<"), std::string::npos)
        << "broken UTF-8 and control characters would make the SVG bad XML";
    EXPECT_FALSE(named(svg, Maneuver::Forward)) << "the legend is by ride, not by maneuver";
}

// A ride with many large turns on the spot leaves room for another ride's one small turn; the
// same turn ridden by many rides is one inset showing every one of them.
TEST(TrackSvg, SeveralRidesShareTheInsets) {
    RideResult spinner = madeUp(100.0, [](FrameSample& f) {
        double lap = std::floor(f.seconds / 10.0), into = f.seconds - 10.0 * lap;
        f.y = 30.0 * lap + 6.0 * std::min(into, 5.0);
        f.headingDegrees = into < 5.0 ? 0.0 : std::fmod(72.0 * (into - 5.0), 360.0);
    });
    RideResult turner = northThenTurn(10.0, [](double t, FrameSample& f) {
        f.headingDegrees = 30.0 * std::min(t, 3.0);
    });
    std::string svg = track({{"spinner.ini", &spinner}, {"turner.ini", &turner}});
    EXPECT_EQ(count(svg, "<clipPath"), 8) << "ten spins and a turn, at most eight insets";
    EXPECT_TRUE(has(svg, "id=\"insetH\""));
    EXPECT_FALSE(has(svg, "id=\"insetI\""));
    EXPECT_EQ(count(svg, ">+90 deg in "), 1) << "the turner's turn has its inset";
    EXPECT_EQ(count(svg, ">no turn on the spot then<"), 7 + 1);

    std::vector<RunView> many;
    for (int run = 0; run < 12; ++run) many.push_back({"turner.ini", &turner});
    svg = track(many);
    EXPECT_EQ(count(svg, "<clipPath"), 1);
    EXPECT_EQ(count(svg, ">+90 deg in "), 12);
}

// Each inset overlays every ride's turn at one scale on one grid, each from where it began
// with its bow up: one boat size, one grid, every ride's colour, whatever their ways and places.
TEST(TrackSvg, OneScalePerInsetInCompare) {
    auto turnAt = [](double x, double heading, double drift) {
        return madeUp(20.0, [=](FrameSample& f) {
            double t = std::clamp(f.seconds - 5.0, 0.0, 6.0);
            f.x = x + drift * t, f.headingDegrees = std::fmod(heading + 20.0 * t, 360.0);
            f.maneuver = t > 0.0 && t < 6.0 ? Maneuver::ScullRight : Maneuver::Still;
        });
    };
    RideResult tight = turnAt(0.0, 0.0, 0.0), wide = turnAt(500.0, 300.0, 1.0);
    std::string svg = track({{"tight.ini", &tight}, {"wide.ini", &wide}});
    ASSERT_EQ(count(svg, "<clipPath"), 1) << "one inset for the one turn both rode";
    std::string inset = insetOf(svg, 'A');
    EXPECT_EQ(count(inset, ">grid "), 1);
    std::vector<std::string> boats = boatsOf(inset);
    ASSERT_GE(boats.size(), 2u * 9);
    for (const std::string& boat : boats) EXPECT_EQ(boat, boats.front()) << "one scale";
    EXPECT_FALSE(polylines(inset, oarlumeSim::runColour(0)).empty());
    EXPECT_FALSE(polylines(inset, oarlumeSim::runColour(1)).empty());
    // Each ride's first boat where its turn began: the same place, bow up, in both.
    auto firstBoat = [&](const char* colour) {
        for (const std::string& path : markup::tagsOf(inset, "path"))
            if (markup::attributeOf(path, "fill") == colour)
                return markup::attributeOf(path, "transform");
        return std::string("none");
    };
    EXPECT_EQ(firstBoat(oarlumeSim::runColour(0)), firstBoat(oarlumeSim::runColour(1)));
    EXPECT_TRUE(has(firstBoat(oarlumeSim::runColour(0)), " rotate(0.0)"));
    EXPECT_TRUE(has(inset, ">+120 deg in "));
}

// Every turn on the spot has an inset, in any scenario and at any size of map: the scull and
// brake turns of a ride that hardly leaves its start, ridden alone and compared.
TEST(TrackSvg, EveryScenarioTurnOnTheSpotHasAnInset) {
    // The shipped file with harder sculling and braking turns.
    std::ifstream shippedText(simRide::shippedIni, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(shippedText)), {});
    for (const char* key : {"\nSLOW_SPEED_TURNING_FORCE_LEFT_RIGHT=", "\nFAST_SPEED_TURNING_FORCE_LEFT_RIGHT="})
        text.insert(text.find(key) + std::string(key).size(), "1");  // 400 -> 1400 and so on
    const std::string edited = testing::TempDir() + "harderTurns.ini";
    std::ofstream(edited, std::ios::binary) << text;
    for (const char* name : {"scull-from-rest", "brake-from-4"}) {
        SCOPED_TRACE(name);
        oarlumeSim::Scenario scenario = simRide::scenarioNamed(name);
        RideResult shipped = simRide::ridden(scenario).ride;
        RideResult other = simRide::ridden(scenario, edited).ride;
        std::string alone = track({{"", &shipped}});
        EXPECT_EQ(count(alone, "<clipPath"), 2) << "a right turn and a left";
        EXPECT_EQ(count(alone, ">+"), 1);
        std::string compared = track({{"shipped", &shipped}, {"edited", &other}});
        EXPECT_EQ(count(compared, "<clipPath"), 2);
        for (char letter : {'A', 'B'})
            EXPECT_EQ(count(insetOf(compared, letter), " deg in "), 2)
                << letter << ": both rides' turns";
    }
}

// ---- The plot

// A band per stretch of a maneuver, in its colour, as wide as the stretch lasts.
TEST(PlotSvg, BandsFollowTheManeuvers) {
    RideResult result = madeUp(20.0, [](FrameSample& f) {
        f.maneuver = f.seconds < 5.0 ? Maneuver::Still : Maneuver::BackLeft;
    });
    std::string svg = plot({{"", &result}});
    std::vector<double> widths;  // of the band row's rectangles in back left's colour
    for (const std::string& rect : markup::tagsOf(svg, "rect"))
        if (markup::attributeOf(rect, "height") == "14.0" &&
            markup::attributeOf(rect, "fill") == colourOf(Maneuver::BackLeft))
            widths.push_back(std::stod(markup::attributeOf(rect, "width")));
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_NEAR(widths[0], 740.0 * 15.0 / 20.0, 1.0);
    EXPECT_TRUE(named(svg, Maneuver::BackLeft));
    EXPECT_FALSE(named(svg, Maneuver::Forward));
}

// Two turns round the heading is one unbroken line climbing to +720, not a line cut at north,
// and a ride going backwards has its speed below 0 on the scale.
TEST(PlotSvg, HeadingIsOneLineThroughNorthAndBackwardsIsBelowZero) {
    RideResult result = madeUp(20.0, [](FrameSample& f) {
        f.headingDegrees = std::fmod(36.0 * f.seconds, 360.0);
        f.speed = -1.5;
    });
    std::string svg = plot({{"", &result}});
    std::vector<std::vector<Point>> lines = polylines(svg, "#222");
    ASSERT_EQ(lines.size(), 3u) << "speed, heading, stamina: a line each";
    const std::vector<Point>& heading = lines[1];
    ASSERT_GT(heading.size(), 10u);
    for (std::size_t i = 1; i < heading.size(); ++i) {
        EXPECT_LT(heading[i].y, heading[i - 1].y) << "turning right climbs all the way";
        EXPECT_LT(heading[i - 1].y - heading[i].y, 5.0) << "a jump";
    }
    EXPECT_TRUE(has(svg, ">+720<"));
    EXPECT_NE(svg.find(">-1.5<"), std::string::npos);
}

// Several rides: a band row and a line colour each, and a legend by label.
TEST(PlotSvg, SeveralRidesABandRowAndALineEach) {
    RideResult a = madeUp(10.0, [](FrameSample&) {});
    RideResult b = madeUp(20.0, [](FrameSample& f) { f.maneuver = Maneuver::Fast; });
    std::string svg = plot({{"a.ini", &a}, {"b.ini", &b}});
    EXPECT_EQ(polylines(svg, oarlumeSim::runColour(0)).size(), 3u);
    EXPECT_EQ(polylines(svg, oarlumeSim::runColour(1)).size(), 3u);
    EXPECT_NE(svg.find(">a.ini<"), std::string::npos);
    EXPECT_NE(svg.find(">b.ini<"), std::string::npos);
    EXPECT_TRUE(named(svg, Maneuver::Forward));
    EXPECT_TRUE(named(svg, Maneuver::Fast));
    EXPECT_NE(svg.find(">20<"), std::string::npos) << "the time axis spans the longer ride";
}

// ---- Each maneuver from its start

// A cell per maneuver ridden (none for ashore or still), each stretch from its start: the same
// stroke ridden twice, the second across north, draws the same two lines, and each run draws
// in its own colour.
TEST(AlignedSvg, EveryStretchFromItsStartPerManeuver) {
    auto strokes = [](double secondAt) {
        return madeUp(30.0, [=](FrameSample& f) {
            auto stroke = [&](double from, double heading) {
                double t = std::clamp(f.seconds - from, 0.0, 3.0);
                f.headingDegrees = std::fmod(heading + 360.0 - 20.0 * t, 360.0);
                f.speed = 4.0 - t;
                if (f.seconds >= from && f.seconds < from + 3.0) f.maneuver = Maneuver::SteerLeft;
            };
            f.maneuver = f.seconds < 2.0 ? Maneuver::Still : Maneuver::Forward;
            f.speed = 4.0;
            if (f.seconds < secondAt) stroke(5.0, 90.0);
            else stroke(secondAt, 30.0);
        });
    };
    RideResult first = strokes(15.0), second = strokes(22.0);
    std::string svg = aligned({{"a.ini", &first}, {"b.ini", &second}});
    EXPECT_TRUE(named(svg, Maneuver::Forward));
    EXPECT_TRUE(named(svg, Maneuver::SteerLeft));
    EXPECT_FALSE(named(svg, Maneuver::Still));
    EXPECT_TRUE(has(svg, "> stretches: 2 / 2<"));
    std::vector<std::vector<Point>> lines = polylines(svg, oarlumeSim::runColour(0));
    EXPECT_EQ(polylines(svg, oarlumeSim::runColour(1)).size(), lines.size());
    // Forward's stretches, then steer left's: heading and speed per stretch.
    ASSERT_EQ(lines.size(), 3u * 2 + 2u * 2);
    const std::vector<Point>& steerHeading = lines[6];
    const std::vector<Point>& acrossNorth = lines[8];
    ASSERT_EQ(acrossNorth.size(), steerHeading.size());
    for (std::size_t i = 0; i < acrossNorth.size(); ++i) {
        EXPECT_NEAR(acrossNorth[i].x, steerHeading[i].x, 0.11);
        EXPECT_NEAR(acrossNorth[i].y, steerHeading[i].y, 0.11);
    }
    EXPECT_GT(steerHeading.back().y, steerHeading.front().y) << "a left turn goes down";
}

// ---- All of them

// No text covers another: time marks, the insets' letters and titles, legends, axes; in a
// ride's drawings and in a compare's, on the tour and on a tour whose boat spins everywhere.
TEST(Drawings, NoLabelCoversAnother) {
    using Writer = std::string (*)(const std::vector<RunView>&);
    const std::vector<std::vector<RunView>> rides = {
        {{"", &tour()}}, {{"", &wildTour()}}, {{"Oarlume.ini", &tour()}, {"layout.ini", &wildTour()}}};
    for (Writer write : {&track, &plot, &aligned})
        for (const std::vector<RunView>& runs : rides) {
            std::vector<Label> labels = labelsOf(write(runs));
            ASSERT_GT(labels.size(), 10u);
            for (std::size_t i = 0; i < labels.size(); ++i)
                for (std::size_t j = i + 1; j < labels.size(); ++j) {
                    const Label &a = labels[i], &b = labels[j];
                    EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom &&
                                 b.top < a.bottom)
                        << "\"" << a.text << "\" covers \"" << b.text << "\" in a drawing of "
                        << runs.size() << " ride(s)";
                }
        }
}

// The same ride gives the same bytes, no number is NaN or infinite, and the downsampled
// lines keep the tour's drawings small; a ride without frames still draws.
TEST(Drawings, SameBytesEveryTimeAndModerateSize) {
    for (auto write : {&track, &plot, &aligned}) {
        std::string first = write({{"", &tour()}});
        EXPECT_EQ(first, write({{"", &tour()}}));
        EXPECT_LT(first.size(), 150u * 1024);
        EXPECT_EQ(first.find("nan"), std::string::npos);
        EXPECT_EQ(first.find("inf"), std::string::npos);
        RideResult empty;
        std::string none = write({{"", &empty}});
        EXPECT_EQ(none.rfind("<svg", 0), 0u);
        EXPECT_NE(none.find("</svg>"), std::string::npos);
        EXPECT_EQ(none.find("nan"), std::string::npos);
    }
}

}  // namespace
