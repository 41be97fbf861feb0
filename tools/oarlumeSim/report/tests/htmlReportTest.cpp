// The HTML report from hand-made ride and compare documents and from those of a real tour: its
// tables, its escaping of every text a user wrote, that it fetches nothing, odd documents.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "harness/catalogue.h"
#include "tools/oarlumeSim/report/tests/markupReader.h"
#include "tools/oarlumeSim/ride/tests/simRide.h"
#include "tools/oarlumeSim/report/drawings.h"
#include "tools/oarlumeSim/report/htmlReport.h"
#include "tools/oarlumeSim/ride/ride.h"
#include "tools/oarlumeSim/report/jsonDocument.h"

namespace {

using nlohmann::json;

json rideDocument() {
    return json::parse(R"({
      "oarlume_sim": "0.1.0", "kind": "ride",
      "scenario": {"name": "tour", "description": "board, row, turn", "seconds": 132.0},
      "settings": {
        "file": "Oarlume.ini",
        "rows": [{"section": "MEDIUM", "key": "GOING_STRAIGHT_FORCE_FORWARD", "raw": 1500,
                  "value": 1.5}],
        "warnings": [{"line": 12, "section": "MEDIUM", "key": "STAMINA_DRAIN",
                      "message": "Oarlume.ini:12: [MEDIUM] STAMINA_DRAIN = x is not a number"}]
      },
      "summary": {"time_s": 132.0, "distance_m": 616.52, "start_to_end_m": 423.3,
                  "top_speed_m_s": 10.913, "top_speed_at_s": 60.5, "stamina_start": 100.0,
                  "stamina_end": 71.0, "stamina_spent": 29.0, "pushes": 5369,
                  "heading_end_deg": 336.7},
      "maneuvers": [
        {"maneuver": "steer left", "colour": "#6baed6", "first_at_s": 24.3, "stretches": 2,
         "pushes": 255, "stamina_spent": 0.0, "time_s": 4.79, "mean_speed_m_s": 6.14,
         "entry_speed_m_s": 6.18, "exit_speed_m_s": 6.01, "turn_rate_deg_s": -16.4,
         "turn_deg": -79.5, "top_speed_m_s": 6.48, "distance_m": 29.8,
         "stamina_per_min": 0.0, "pushes_per_s": 53.22}
      ]
    })");
}

json compareDocument() {
    return json::parse(R"({
      "oarlume_sim": "0.1.0", "kind": "compare",
      "scenario": {"name": "turns", "description": "steer", "seconds": 40.0},
      "files": ["a.ini", "b.ini"],
      "differing_keys": [{"section": "MEDIUM", "key": "TURNING_FORCE_LEFT_RIGHT",
                          "raw": [600, 900], "value": [0.6, 0.9],
                          "feeds": ["steer left", "steer right"]}],
      "runs": [
        {"file": "a.ini", "settings": {"file": "a.ini", "rows": [], "warnings": []},
         "summary": {"distance_m": 200.0, "top_speed_m_s": 6.0}},
        {"file": "b.ini", "settings": {"file": "b.ini", "rows": [],
                                       "warnings": [{"line": null, "section": null, "key": null,
                                                     "message": "no [VERY_FAST] section"}]},
         "summary": {"distance_m": 220.0, "top_speed_m_s": 0.0}}
      ],
      "summary_differences": {"distance_m": [null, {"abs": 20.0, "pct": 10.0}],
                              "top_speed_m_s": [null, {"abs": -6.0, "pct": -100.0}]},
      "maneuvers": [
        {"maneuver": "steer left", "colour": "#6baed6",
         "values": {"time_s": [4.8, 4.8], "turn_rate_deg_s": [-16.4, -24.6]},
         "differences": {"time_s": [null, {"abs": 0.0, "pct": 0.0}],
                         "turn_rate_deg_s": [null, {"abs": -8.2, "pct": 50.0}]}},
        {"maneuver": "scull left", "colour": "#2ca02c",
         "values": {"time_s": [0.0, 2.5]},
         "differences": {"time_s": [null, {"abs": 2.5, "pct": null}]}},
        {"maneuver": "fast", "colour": "#d62728",
         "values": {"time_s": [3.0, null]},
         "differences": {"time_s": [null, null]}}
      ]
    })");
}

std::string page(const json& document, const std::string& track = "<svg id=\"t\"></svg>",
                 const std::string& plot = "<svg id=\"p\"></svg>") {
    std::ostringstream out;
    oarlumeSim::writeHtmlReport(document, {{track, plot, "<svg id=\"a\"></svg>"}}, out);
    return out.str();
}

using simRide::has;

// The first table row whose first cell's text begins with this, as the page writes it.
std::string rowOf(const std::string& html, const std::string& first) {
    for (const std::string& row : markup::elementsOf(html, "tr")) {
        std::vector<std::string> cells = markup::cellsOf(row);
        if (!cells.empty() && markup::textOf(cells[0]).rfind(first, 0) == 0) return row;
    }
    return "";
}

// In a compare's per-maneuver table, the time cell of the second file's row: the row after
// the maneuver's first, whose cells are the file's number, then its measures.
std::string timeOfSecondFile(const std::string& html, const std::string& maneuver) {
    std::vector<std::string> rows = markup::elementsOf(html, "tr");
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        std::vector<std::string> cells = markup::cellsOf(rows[i]);
        std::vector<std::string> next = markup::cellsOf(rows[i + 1]);
        if (cells.size() > 1 && markup::textOf(cells[0]) == maneuver && cells[1] == "1" &&
            next.size() > 1 && next[0] == "2")
            return next[1];
    }
    return "(no such row)";
}

TEST(HtmlReport, RidePageHasItsTablesAndBothDrawings) {
    std::string html = page(rideDocument());
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_TRUE(has(html, "<h1>oarlume-sim ride: tour</h1>"));
    EXPECT_TRUE(has(html, "board, row, turn"));
    EXPECT_TRUE(has(html, "Oarlume.ini"));
    EXPECT_TRUE(
        has(html, "<li>Oarlume.ini:12: [MEDIUM] STAMINA_DRAIN = x is not a number</li>"));
    EXPECT_TRUE(has(html, "GOING_STRAIGHT_FORCE_FORWARD"));
    // Each number as the text report prints it: its decimals, and a sign for directions.
    EXPECT_TRUE(has(rowOf(html, "distance along the track"), ">616.5<"));
    EXPECT_TRUE(has(rowOf(html, "top speed"), ">+10.91<"));
    EXPECT_TRUE(has(rowOf(html, "pushes"), ">5369<"));
    std::string steer = rowOf(html, "steer left");
    EXPECT_TRUE(has(steer, "background:#6baed6"));
    for (const char* cell : {">24.3<", ">2<", ">4.8<", ">-16.4<", ">-79.5<", ">+6.14<", ">53.22<"})
        EXPECT_TRUE(has(steer, cell)) << cell;
    EXPECT_TRUE(has(html, "<svg id=\"t\"></svg>"));
    EXPECT_TRUE(has(html, "<svg id=\"p\"></svg>"));
    EXPECT_TRUE(has(html, "<svg id=\"a\"></svg>"));
}

TEST(HtmlReport, RideWithoutASettingsFileSaysSo) {
    json document = rideDocument();
    document["settings"]["file"] = nullptr;
    EXPECT_TRUE(has(page(document), "none (the scenario rides without a settings file)"));
}

// Differences against the first file: absolute and as a percentage, the percentage left out
// where the reference is 0, and a dash where a file's ride never had the maneuver.
TEST(HtmlReport, ComparePageShowsDifferencesAgainstTheFirstFile) {
    std::string html = page(compareDocument());
    EXPECT_TRUE(has(html, "<h1>oarlume-sim compare: turns</h1>"));
    EXPECT_TRUE(has(html, "a.ini <b>(reference)</b>"));
    EXPECT_TRUE(has(html, "no [VERY_FAST] section"));
    std::string key = rowOf(html, "MEDIUM");
    for (const char* cell : {">600<", ">900<", "steer left, steer right"})
        EXPECT_TRUE(has(key, cell)) << cell;
    EXPECT_TRUE(has(rowOf(html, "distance along the track"), "+20.0 (+10.0%)"));
    EXPECT_TRUE(has(rowOf(html, "top speed"), "-6.00 (-100.0%)"));
    EXPECT_TRUE(has(html, "-8.2 (+50.0%)"));
    EXPECT_EQ(timeOfSecondFile(html, "scull left"), "2.5<br><span class=\"diff\">+2.5</span>")
        << "no percentage of a reference of 0";
    EXPECT_EQ(timeOfSecondFile(html, "fast"), "&ndash;");
}

// File names, warnings and names come from users: none of them may become markup.
TEST(HtmlReport, EveryTextFromTheDocumentIsEscaped) {
    const std::string hostile = "<script>alert('x')</script>&\"";
    const std::string safe = "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;&quot;";
    json ride = rideDocument();
    ride["scenario"]["name"] = hostile;
    ride["scenario"]["description"] = hostile;
    ride["settings"]["file"] = hostile;
    ride["settings"]["warnings"][0]["message"] = hostile;
    ride["settings"]["rows"][0]["key"] = hostile;
    ride["maneuvers"][0]["maneuver"] = hostile;
    ride["maneuvers"][0]["colour"] = "red\"><script>";
    json compare = compareDocument();
    compare["files"][1] = hostile;
    compare["differing_keys"][0]["feeds"][0] = hostile;
    compare["runs"][1]["settings"]["warnings"][0]["message"] = hostile;
    for (const json& document : {ride, compare}) {
        std::string html = page(document);
        EXPECT_FALSE(has(html, "<script")) << document["kind"];
        EXPECT_TRUE(has(html, safe)) << document["kind"];
    }
}

// A key as a player's editor saved it: broken UTF-8 and control characters show as U+FFFD,
// whole characters stay as they are.
TEST(HtmlReport, BrokenTextShowsAsReplacementCharacters) {
    json ride = rideDocument();
    ride["settings"]["warnings"][0]["message"] = "STAMINA_DRAIN\xA0 =\x01 \xEF\xBC\x8B\xEF\xBC\x91";
    ride["settings"]["rows"][0]["raw"] = json::array({"cut \xE2\x82"});
    std::string html = page(ride);
    EXPECT_TRUE(has(html, "STAMINA_DRAIN\xEF\xBF\xBD =\xEF\xBF\xBD \xEF\xBC\x8B\xEF\xBC\x91"));
    EXPECT_TRUE(has(html, "cut \xEF\xBF\xBD"));
}

// The page stands alone: nothing is loaded from anywhere, the drawings' own references
// (clip paths) point inside the page.
TEST(HtmlReport, NothingIsFetched) {
    oarlumeSim::RideResult ride;
    for (int i = 0; i < 2000; ++i) {
        oarlumeSim::FrameSample f;
        f.seconds = i * 0.016, f.seated = true, f.y = i < 1000 ? i * 0.05 : 50.0;
        f.headingDegrees = i < 1000 ? 0.0 : (i - 1000) * 0.1;  // a turn on the spot
        ride.frames.push_back(f);
    }
    oarlumeSim::measureRide(ride);
    std::ostringstream track, plot;
    oarlumeSim::writeTrackSvg({{"", &ride}}, "t", track);
    oarlumeSim::writePlotSvg({{"", &ride}}, "p", plot);
    for (const json& document : {rideDocument(), compareDocument()}) {
        std::string html = page(document, track.str(), plot.str());
        EXPECT_TRUE(has(html, "url(#")) << "the fixture has an inset";
        for (const char* fetch : {"src=", "href=", "@import", "<link", "<script", "<iframe"})
            EXPECT_FALSE(has(html, fetch)) << fetch;
        for (std::size_t at = html.find("url("); at != std::string::npos;
             at = html.find("url(", at + 1))
            EXPECT_EQ(html[at + 4], '#') << html.substr(at, 40);
    }
}

// A document missing parts, or with parts of the wrong type, still gives a whole page.
TEST(HtmlReport, OddDocumentsStillGiveAPage) {
    const json documents[] = {
        json::object(),
        json::parse(R"({"kind": "compare"})"),
        json::parse(R"({"kind": "ride", "summary": [], "maneuvers": {}, "settings": 3})"),
        json::parse(R"({"kind": "compare", "files": "a.ini", "runs": 1, "maneuvers": [1, null],
                        "differing_keys": [{"raw": 5}]})"),
    };
    for (const json& document : documents) {
        std::string html;
        EXPECT_NO_THROW(html = page(document)) << document;
        EXPECT_TRUE(has(html, "</html>")) << document;
    }
}

// The documents ride and compare really write, of the tour: every maneuver ridden has its row,
// with its colour and its time as the text report shows it, and every differing key its row.
TEST(HtmlReport, RealDocumentsShowEveryManeuverAndKey) {
    oarlumeSim::Scenario scenario = simRide::scenarioNamed("tour");
    std::vector<oarlumeSim::RiddenFile> files = {
        simRide::ridden(scenario),
        simRide::ridden(scenario, std::string(OARLUME_SOURCE_DIR) +
                                      "/tests/fixtures/ini/playerEdits.ini")};
    double seconds = oarlumeSim::rideLength(scenario, 0.0);
    std::string ride = page(oarlumeSim::rideDocument(scenario, seconds, files[0]));
    json compared = oarlumeSim::compareDocument(scenario, seconds, files);
    std::string compare = page(compared);
    const oarlumeSim::MeasureColumn& time = oarlumeSim::measureColumns[0];
    for (const oarlumeSim::ManeuverMeasures& m : files[0].ride.maneuvers) {
        const harness::ManeuverRow& row = harness::maneuverRow(m.maneuver);
        SCOPED_TRACE(row.name);
        char shown[32];
        std::snprintf(shown, sizeof shown, ">%.1f<",
                      oarlumeSim::roundedTo(m.seconds, time.decimals));
        EXPECT_TRUE(has(rowOf(ride, row.name), std::string("background:") + row.colour));
        EXPECT_TRUE(has(rowOf(ride, row.name), shown));
        EXPECT_TRUE(has(rowOf(compare, row.name), shown));
    }
    ASSERT_FALSE(compared["differing_keys"].empty()) << "the fixture differs from the shipped file";
    for (const json& key : compared["differing_keys"])
        EXPECT_TRUE(has(compare, "<td>" + key["key"].get<std::string>() + "</td>")) << key;
}

}  // namespace
