// The verdicts of a comparison: which figures tell each fed maneuver apart, and the one place
// they are put into words. Takes ridden files and their comparison; gives findings and lines.
#include "tools/oarlumeSim/ride/verdicts.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "tools/oarlumeSim/text/format.h"

namespace oarlumeSim {

namespace {

// A maneuver turning at least this fast, in either file, is judged by its turn; below it, by
// its speed.
constexpr double turningRate = 2.0;  // deg/s

// Stretches that differ by more than this share of the reference's length, and by more than a
// few frames, are said to last longer or shorter.
constexpr double lengthShare = 0.05;
constexpr double lengthFrames = 0.05;  // s

const MeasureColumn& columnKeyed(const char* key) {
    for (const MeasureColumn& column : measureColumns)
        if (std::strcmp(column.key, key) == 0) return column;
    return measureColumns[0];  // every key asked for is listed; kept total for the compiler
}

Finding figureFinding(Finding::Kind kind, const char* key, double value, double reference) {
    const MeasureColumn& column = columnKeyed(key);
    return {kind, value, reference, column.decimals, column.unit};
}

// The latest of turnMarks that both stretches reached: its index, or none.
std::optional<std::size_t> latestCommonMark(const ManeuverMeasures& a, const ManeuverMeasures& b) {
    std::optional<std::size_t> latest;
    for (std::size_t k = 0; k < std::size(turnMarks); ++k)
        if (a.*turnAtMark[k] && b.*turnAtMark[k]) latest = k;
    return latest;
}

bool lengthsDiffer(const ManeuverMeasures& a, const ManeuverMeasures& b) {
    return std::fabs(b.stretchSeconds() - a.stretchSeconds()) >
           std::max(lengthShare * a.stretchSeconds(), lengthFrames);
}

std::vector<Finding> findingsOf(const ManeuverMeasures& a, const ManeuverMeasures& b) {
    using Kind = Finding::Kind;
    std::vector<Finding> findings;
    const double lengthA = a.stretchSeconds(), lengthB = b.stretchSeconds();
    const bool apart = lengthsDiffer(a, b);
    const bool turning = std::max(std::fabs(a.turnRate), std::fabs(b.turnRate)) >= turningRate;
    std::optional<std::size_t> mark;
    if (apart) mark = latestCommonMark(a, b);
    // A mean over lengths that differ favours the longer one: the same moments of each are
    // compared instead where there are any.
    if (turning && mark) {
        Finding at = figureFinding(Kind::turnAtMark, "turn_deg_at_1s", *(b.*turnAtMark[*mark]),
                                   *(a.*turnAtMark[*mark]));
        at.mark = turnMarks[*mark];
        findings.push_back(at);
    } else if (turning) {
        findings.push_back(figureFinding(Kind::turnRate, "turn_rate_deg_s", b.turnRate, a.turnRate));
    } else {
        findings.push_back(figureFinding(Kind::speed, "mean_speed_m_s", b.meanSpeed, a.meanSpeed));
    }
    if (apart) findings.push_back({Kind::lasts, lengthB, lengthA, 2, "s"});
    if (a.timeToStop && b.timeToStop) {
        Finding stops = figureFinding(Kind::stops, "time_to_stop_s", *b.timeToStop, *a.timeToStop);
        stops.way = b.distanceToStop.value_or(0.0);
        stops.referenceWay = a.distanceToStop.value_or(0.0);
        findings.push_back(stops);
    }
    if (a.staminaPerMinute && b.staminaPerMinute &&
        roundedTo(*a.staminaPerMinute, 1) != roundedTo(*b.staminaPerMinute, 1))
        findings.push_back(figureFinding(Kind::stamina, "stamina_per_min", *b.staminaPerMinute,
                                         *a.staminaPerMinute));
    return findings;
}

// ---- The wording, in this one place.

std::string figure(double value, int decimals) {
    return format("%.*f", decimals, roundedTo(std::fabs(value), decimals));
}

// Whether the two print alike: then no difference is said, nor any percentage.
bool printAlike(const Finding& f) {
    return figure(f.value, f.decimals) == figure(f.reference, f.decimals);
}

// "11.9% slower " by magnitude, or "" where the reference prints as 0.
std::string percentOf(const Finding& f, const char* more, const char* less) {
    const double reference = std::fabs(f.reference), value = std::fabs(f.value);
    const char* way = value > reference ? more : less;
    if (roundedTo(reference, f.decimals) == 0.0) return way;
    return format("%.1f%% %s", roundedTo(100.0 * std::fabs(value - reference) / reference, 1),
                  way);
}

// "(19.7 vs 22.4 deg/s)", or "(22.4 deg/s)" for two that print alike.
std::string figures(const Finding& f, const char* after = "") {
    if (printAlike(f)) return "(" + figure(f.value, f.decimals) + " " + f.unit + after + ")";
    return "(" + figure(f.value, f.decimals) + " vs " + figure(f.reference, f.decimals) + " " +
           f.unit + after + ")";
}

// How long the file's stretches last against the first's, in words a tuner reads at a glance.
std::string lengthWords(double value, double reference) {
    const double ratio = reference > 0.0 ? value / reference : 0.0;
    struct Named {
        double ratio;
        const char* words;
    };
    static const Named named[] = {{1.0 / 3.0, "a third as long"}, {0.5, "half as long"},
                                  {2.0, "twice as long"},         {3.0, "three times as long"}};
    for (const Named& n : named)
        if (std::fabs(ratio - n.ratio) <= 0.06 * n.ratio) return n.words;
    return format("%.0f%% %s", std::fabs(ratio - 1.0) * 100.0,
                  ratio < 1.0 ? "shorter" : "longer");
}

std::string clause(const Finding& f, const std::vector<std::string>& names) {
    using Kind = Finding::Kind;
    switch (f.kind) {
        case Kind::turnRate:
            if (printAlike(f)) return "turns as fast " + figures(f);
            return "turns " + percentOf(f, "faster", "slower") + " " + figures(f);
        case Kind::turnAtMark: {
            const std::string at = format(" at %g s", f.mark);
            if (printAlike(f)) return "turns as far " + figures(f, at.c_str());
            return std::string("turns ") +
                   (std::fabs(f.value) > std::fabs(f.reference) ? "harder " : "less hard ") +
                   figures(f, at.c_str());
        }
        case Kind::speed:
            if (printAlike(f)) return "goes as fast " + figures(f);
            return "goes " + percentOf(f, "faster", "slower") + " " + figures(f);
        case Kind::lasts:
            return "for " + lengthWords(f.value, f.reference) + " (" +
                   figure(f.value, f.decimals) + " vs " + figure(f.reference, f.decimals) + " s)";
        case Kind::stops:
            return "stops below " + figure(stoppedSpeed, 1) + " m/s in " +
                   figure(f.value, f.decimals) + " s over " + figure(f.way, 1) + " m (" +
                   names[0] + " " + figure(f.reference, f.decimals) + " s over " +
                   figure(f.referenceWay, 1) + " m)";
        case Kind::stamina:
            return "spends " + percentOf(f, "more", "less") + " stamina " + figures(f);
        case Kind::offScale:
        case Kind::notRidden:
            break;
    }
    return "";
}

}  // namespace

std::vector<Verdict> verdictsOf(const Comparison& comparison,
                                const std::vector<RiddenFile>& files) {
    std::vector<Verdict> verdicts;
    for (const ComparedManeuver& compared : comparison.maneuvers) {
        if (!compared.fed) continue;
        for (std::size_t i = 1; i < files.size(); ++i) {
            Verdict& verdict = verdicts.emplace_back();
            verdict.maneuver = compared.maneuver;
            verdict.file = i;
            const ManeuverMeasures* a = files[0].ride.measuresOf(compared.maneuver);
            const ManeuverMeasures* b = files[i].ride.measuresOf(compared.maneuver);
            if (files[0].ride.offScale() || files[i].ride.offScale())
                verdict.findings.push_back(
                    {Finding::Kind::offScale, files[i].ride.offScale() ? 1.0 : 0.0});
            else if (a == nullptr || b == nullptr)
                verdict.findings.push_back({Finding::Kind::notRidden, b == nullptr ? 1.0 : 0.0});
            else
                verdict.findings = findingsOf(*a, *b);
        }
    }
    return verdicts;
}

std::string verdictText(const Verdict& verdict, const std::vector<std::string>& names) {
    std::string line = std::string(harness::maneuverRow(verdict.maneuver).name) + ": ";
    const std::string& subject = names[verdict.file];
    for (std::size_t i = 0; i < verdict.findings.size(); ++i) {
        const Finding& f = verdict.findings[i];
        const std::string& whose = f.value != 0.0 ? subject : names[0];
        if (f.kind == Finding::Kind::notRidden) return line + "no verdict: " + whose + " never rode it";
        if (f.kind == Finding::Kind::offScale)
            return line + "no verdict: " + whose + "'s ride is off the scale";
        // The lead clause names the file; one of length goes on it, the others after a ';'.
        if (i == 0) line += subject + " ";
        else line += f.kind == Finding::Kind::lasts ? " " : "; ";
        line += clause(f, names);
    }
    return line;
}

std::vector<std::string> verdictLines(const Comparison& comparison,
                                      const std::vector<RiddenFile>& files,
                                      const std::vector<std::string>& names) {
    std::vector<std::string> lines;
    for (const Verdict& verdict : verdictsOf(comparison, files))
        lines.push_back(verdictText(verdict, names));
    return lines;
}

std::string lengthNote(const std::vector<RiddenFile>& files, std::size_t file, Maneuver maneuver) {
    const ManeuverMeasures* a = files[0].ride.measuresOf(maneuver);
    const ManeuverMeasures* b = files[file].ride.measuresOf(maneuver);
    if (a == nullptr || b == nullptr || !lengthsDiffer(*a, *b)) return "";
    return fileLetter(file) + "'s " + harness::maneuverRow(maneuver).name + " lasts " +
           lengthWords(b->stretchSeconds(), a->stretchSeconds());
}

std::vector<std::string> fileLetters(std::size_t files) {
    std::vector<std::string> letters;
    for (std::size_t i = 0; i < files; ++i) letters.push_back(fileLetter(i));
    return letters;
}

}  // namespace oarlumeSim
