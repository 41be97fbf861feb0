// Every frame of a ride as CSV, one line each after a header line, for spreadsheets and
// plotting tools. Takes a RideResult; writes to any stream.
#include "tools/oarlumeSim/report/csv.h"

#include "tools/oarlumeSim/text/format.h"

namespace oarlumeSim {

namespace {


const char* csvField(const char* text) { return text != nullptr ? text : "-"; }

}  // namespace

void writeCsv(const RideResult& ride, std::ostream& out) {
    out << "frame,time_s,x_m,y_m,heading_deg,speed_m_s,drift_m_s,yaw_rate_deg_s,rider_clip,boat_clip,"
           "maneuver,pushes,push_side,push_forward,stamina,seated,controls_suppressed,"
           "right_blade_gap,right_blade_height,left_blade_gap,left_blade_height,"
           "right_arm,left_arm\n";
    for (const FrameSample& f : ride.frames) {
        out << format("%d,%.3f,%.4f,%.4f,%.3f,%.4f,%.4f,%.3f,", f.frame, f.seconds, f.x, f.y,
                      f.headingDegrees, f.speed, f.drift, f.yawRateDegrees);
        out << csvField(f.riderClip) << ',' << csvField(f.boatClip) << ','
            << nameOf(f.maneuver) << ',';
        out << format("%d,%.3f,%.3f,%.3f,%d,%d,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f\n", f.pushes,
                      f.pushSide, f.pushForward, static_cast<double>(f.stamina),
                      f.seated ? 1 : 0, f.suppressed, static_cast<double>(f.rightBlade.edgeGap),
                      static_cast<double>(f.rightBlade.height),
                      static_cast<double>(f.leftBlade.edgeGap),
                      static_cast<double>(f.leftBlade.height), f.rightArm, f.leftArm);
    }
}

}  // namespace oarlumeSim
