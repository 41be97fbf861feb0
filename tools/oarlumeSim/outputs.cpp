// Opening and closing a command's output files, with messages that name the file and its kind.
// Takes paths; gives streams, and whether every file was written.
#include "tools/oarlumeSim/outputs.h"

namespace oarlumeSim {

std::ostream* OutputFiles::open(const std::string& path, const char* what) {
    if (path.empty()) return nullptr;
    auto stream = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*stream) {
        err_ << command_ << ": cannot write the " << what << " file '" << path << "'\n";
        ok_ = false;
        return nullptr;
    }
    files_.push_back({path, what, std::move(stream)});
    return files_.back().stream.get();
}

bool OutputFiles::close() {
    for (File& file : files_) {
        file.stream->close();
        if (!file.stream->fail()) continue;
        err_ << command_ << ": writing the " << file.what << " file '" << file.path << "' failed\n";
        ok_ = false;
    }
    files_.clear();
    return ok_;
}

}  // namespace oarlumeSim
