// The files a command writes: each written to a file of its own beside its place, opened before
// the ride so a bad path fails at once, and renamed into place only once it is whole, so a
// failure never leaves half a file over a good one, nor, on Ctrl-C or SIGTERM, a half file
// beside it. Pipes and devices are written in place.
#pragma once
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tools/oarlumeSim/files/descriptorStream.h"

namespace oarlumeSim {

class OutputFiles {
public:
    // command opens each message ("oarlume-sim ride").
    OutputFiles(std::string command, std::ostream& err) : command_(std::move(command)), err_(err) {}
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;
    // Whatever was not closed is thrown away: its place keeps what it held.
    ~OutputFiles();

    // The stream that will become path (null for an empty path, or on failure, which ok()
    // then tells); what names it in messages ("SVG").
    std::ostream* open(const std::string& path, const char* what);
    bool ok() const { return ok_; }

    // Puts every file in its place; false, with a message, when any could not be written.
    bool close();

private:
    struct File {
        std::string path;     // as the user gave it, for messages
        std::string place;    // the file it becomes: path with its links followed
        std::string partial;  // where it is written until it is whole; empty: written in place
        const char* what;
        int descriptor = -1;
        std::unique_ptr<DescriptorBuffer> buffer;
        std::unique_ptr<std::ostream> stream;
    };
    void fail(const File& file, const std::string& why);
    // The file's descriptor closed, the first failure of its writes, flush or close given.
    static int finish(File& file);

    std::string command_;
    std::ostream& err_;
    std::vector<File> files_;
    bool ok_ = true;
};

}  // namespace oarlumeSim
