// Writing a command's output files beside their places and renaming them in when whole.
// Takes paths; gives streams, and whether every file got into its place.
#include "tools/oarlumeSim/files/outputs.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

namespace fs = std::filesystem;

// A name beside path that nothing else uses: the same folder, so the rename stays on one disk.
std::string partialName(const std::string& path) {
    std::random_device random;
    std::error_code ignored;
    for (;;) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".partial-%08x", static_cast<unsigned>(random()));
        std::string candidate = path + suffix;
        if (!fs::exists(candidate, ignored)) return candidate;
    }
}

}  // namespace

OutputFiles::~OutputFiles() {
    std::error_code ignored;
    for (File& file : files_) {
        file.stream.reset();
        if (!file.partial.empty()) fs::remove(file.partial, ignored);
    }
}

void OutputFiles::fail(const File& file, const std::string& why) {
    err_ << command_ << ": cannot write the " << file.what << " file " << quotedText(file.path)
         << ": " << why << "\n";
    ok_ = false;
}

std::ostream* OutputFiles::open(const std::string& path, const char* what) {
    if (path.empty()) return nullptr;
    File file{path, path, "", what, nullptr};
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) {
        fail(file, std::strerror(EISDIR));
        return nullptr;
    }
    // A pipe or a device (a FIFO, /dev/null, /dev/stdout on a terminal) is written where it is:
    // renaming onto it would put a plain file in its place. A link to a file is followed, so
    // the link stays and the file it names gets the output.
    if (fs::is_regular_file(status)) {
        if (fs::path real = fs::canonical(path, error); !error) file.place = real.string();
        file.partial = partialName(file.place);
    } else if (!fs::exists(status)) {
        file.partial = partialName(path);
    }
    errno = 0;
    const std::string& written = file.partial.empty() ? file.place : file.partial;
    file.stream = std::make_unique<std::ofstream>(written, std::ios::binary | std::ios::trunc);
    if (!*file.stream) {
        fail(file, std::strerror(errno != 0 ? errno : EACCES));
        return nullptr;
    }
    files_.push_back(std::move(file));
    return files_.back().stream.get();
}

bool OutputFiles::close() {
    std::error_code error;
    for (File& file : files_) {
        file.stream->close();
        if (file.stream->fail()) {
            fail(file, std::strerror(EIO));
        } else if (!file.partial.empty()) {
            fs::rename(file.partial, file.place, error);
            if (error) fail(file, error.message());
        }
        if (!file.partial.empty()) fs::remove(file.partial, error);
    }
    files_.clear();
    return ok_;
}

}  // namespace oarlumeSim
