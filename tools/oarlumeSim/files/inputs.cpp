// Checks and reads the files a user names, and finds two names for one file. Takes paths;
// gives bytes or the system's reason, and same-file problems. std::filesystem and the system
// seam throughout, so the Windows build of the tools behaves alike.
#include "tools/oarlumeSim/files/inputs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tools/oarlumeSim/files/system.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

namespace fs = std::filesystem;

std::string sizeText(std::uintmax_t bytes) {
    if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// What kind of thing stands at path when it is not a regular file.
std::string notAFile(fs::file_type type) {
    switch (type) {
        case fs::file_type::not_found: return std::strerror(ENOENT);
        case fs::file_type::directory: return std::strerror(EISDIR);
        case fs::file_type::fifo: return "a FIFO (named pipe), not a regular file";
        case fs::file_type::socket: return "a socket, not a regular file";
        case fs::file_type::character:
        case fs::file_type::block: return "a device, not a regular file";
        default: return "not a regular file";
    }
}

// A descriptor open to read, closed when it goes.
class Reading {
public:
    Reading(const std::string& path, std::string& problem) {
        if (int error = os::openToRead(path, descriptor_)) problem = os::reasonOf(error);
    }
    ~Reading() {
        if (descriptor_ >= 0) os::closeRead(descriptor_);
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    bool open() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }

private:
    int descriptor_ = -1;
};

// Whether two paths name one file: the same file for those that exist, the same place for
// those that do not.
bool sameFile(const std::string& textA, const std::string& textB) {
    const fs::path a = os::nativePath(textA), b = os::nativePath(textB);
    std::error_code error;
    bool aExists = fs::exists(a, error), bExists = fs::exists(b, error);
    if (aExists && bExists) return fs::equivalent(a, b, error) && !error;
    if (aExists || bExists) return false;
    fs::path placeA = fs::weakly_canonical(fs::absolute(a, error), error);
    fs::path placeB = fs::weakly_canonical(fs::absolute(b, error), error);
    return !error && placeA == placeB;
}

}  // namespace

std::string inputProblem(const std::string& path, std::uintmax_t limit) {
    if (path.empty()) return "an empty file name";
    const fs::path native = os::nativePath(path);
    std::error_code error;
    fs::file_status status = fs::status(native, error);
    if (error && status.type() != fs::file_type::not_found) return error.message();
    if (status.type() != fs::file_type::regular) return notAFile(status.type());
    std::uintmax_t size = fs::file_size(native, error);
    if (error) return error.message();
    if (size > limit)
        return "larger than " + sizeText(limit) + " (" + std::to_string(size) +
               " bytes), more than any such file needs";
    std::string problem;
    const Reading check(path, problem);
    return problem;
}

bool readInput(const std::string& path, std::uintmax_t limit, std::string& bytes,
               std::string& problem) {
    problem = inputProblem(path, limit);
    if (!problem.empty()) return false;
    Reading file(path, problem);
    if (!file.open()) return false;
    bytes.clear();
    char buffer[65536];
    // One buffer more than the limit at most, in case the file grew since it was measured.
    while (bytes.size() <= limit) {
        std::size_t got = 0;
        if (int error = os::readSome(file.descriptor(), buffer, sizeof buffer, got)) {
            problem = os::reasonOf(error);
            return false;
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    if (bytes.size() > limit) {
        problem = "larger than " + sizeText(limit) + ", more than any such file needs";
        return false;
    }
    return true;
}

bool heldOpen(const std::string& path) {
    int descriptor = -1;
    const int error = os::openToRead(path, descriptor);
    if (descriptor >= 0) os::closeRead(descriptor);
    return error == EBUSY;
}

std::string pluginPathProblem(const std::string& path) {
    if (os::backslashSeparatesFolders() || path.find('\\') == std::string::npos) return "";
    std::string read = path;
    std::replace(read.begin(), read.end(), '\\', '/');
    return "the plug-in would read " + quotedText(read) +
           " instead: its reader takes '\\' for a folder separator, as Windows does; rename the "
           "file (or its folder) without '\\'";
}

std::string sameFileProblem(const std::vector<NamedPath>& inputs,
                            const std::vector<NamedPath>& outputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].path.empty()) continue;  // not asked for
        for (const NamedPath& input : inputs)
            if (sameFile(outputs[i].path, input.path))
                return outputs[i].what + " " + quotedPath(outputs[i].path) + " is " + input.what +
                       " " + quotedPath(input.path) + ": writing it would destroy it";
        for (std::size_t j = 0; j < i; ++j)
            if (!outputs[j].path.empty() && sameFile(outputs[i].path, outputs[j].path))
                return outputs[i].what + " " + quotedPath(outputs[i].path) + " and " +
                       outputs[j].what + " " + quotedPath(outputs[j].path) +
                       " are one file: one would be lost";
    }
    return "";
}

}  // namespace oarlumeSim
