// The files a command writes: each opened before the ride, so a bad path fails at once, and
// closed after it with the failure named. Every command's outputs go through here.
#pragma once
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace oarlumeSim {

class OutputFiles {
public:
    // command opens each message ("oarlume-sim ride").
    OutputFiles(std::string command, std::ostream& err) : command_(std::move(command)), err_(err) {}

    // Opens path (nothing for an empty one); what names it in messages ("SVG"). The stream
    // to write to, or null for an empty path; false in ok() after a failure.
    std::ostream* open(const std::string& path, const char* what);
    bool ok() const { return ok_; }

    // Closes every file; false, with a message, when any could not be written.
    bool close();

private:
    struct File {
        std::string path;
        const char* what;
        std::unique_ptr<std::ofstream> stream;
    };
    std::string command_;
    std::ostream& err_;
    std::vector<File> files_;
    bool ok_ = true;
};

}  // namespace oarlumeSim
