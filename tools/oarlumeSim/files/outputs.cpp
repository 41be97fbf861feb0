// Writing a command's output files beside their places and renaming them in when whole.
// Takes paths; gives streams, and whether every file got into its place.
#include "tools/oarlumeSim/files/outputs.h"

#include <cerrno>
#include <filesystem>

#include "tools/oarlumeSim/files/replace.h"
#include "tools/oarlumeSim/files/stopCleanup.h"
#include "tools/oarlumeSim/files/system.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace fs = std::filesystem;

OutputFiles::~OutputFiles() {
    for (File& file : files_) {
        finish(file);
        if (!file.partial.empty()) {
            os::removeFile(file.partial);
            forgetOnStop(file.partial);
        }
    }
}

void OutputFiles::fail(const File& file, const std::string& why) {
    err_ << command_ << ": cannot write the " << file.what << " file " << quotedPath(file.path)
         << ": " << why << "\n";
    ok_ = false;
}

int OutputFiles::finish(File& file) {
    int error = 0;
    if (file.stream) {
        file.stream->flush();
        error = file.buffer->error();
        file.stream.reset();
        file.buffer.reset();
    }
    if (file.descriptor >= 0) {
        const int closing = os::syncAndClose(file.descriptor);
        file.descriptor = -1;
        if (error == 0) error = closing;
    }
    return error;
}

std::ostream* OutputFiles::open(const std::string& path, const char* what) {
    if (path.empty()) return nullptr;
    File file{path, path, "", what, -1, nullptr, nullptr};
    std::error_code error;
    const fs::file_status status = fs::status(os::nativePath(path), error);
    if (fs::is_directory(status)) {
        fail(file, os::reasonOf(EISDIR));
        return nullptr;
    }
    // A pipe or a device (a FIFO, /dev/null, /dev/stdout on a terminal) is written where it is:
    // renaming onto it would put a plain file in its place. A link to a file is followed, so
    // the link stays and the file it names gets the output. A file is written beside its
    // place under a new name, made exclusively: a link planted there is never followed.
    int failure = 0;
    if (fs::is_regular_file(status)) {
        if (fs::path real = fs::canonical(os::nativePath(path), error); !error)
            file.place = os::pathText(real);
        failure = createBeside(file.place, 0666, file.partial, file.descriptor);
    } else if (!fs::exists(status)) {
        failure = createBeside(path, 0666, file.partial, file.descriptor);
    } else {
        failure = os::openExisting(file.place, file.descriptor);
    }
    if (failure != 0) {
        file.partial.clear();
        fail(file, os::reasonOf(failure));
        return nullptr;
    }
    if (!file.partial.empty()) removeOnStop(file.partial);
    file.buffer = std::make_unique<DescriptorBuffer>(file.descriptor);
    file.stream = std::make_unique<std::ostream>(file.buffer.get());
    files_.push_back(std::move(file));
    return files_.back().stream.get();
}

bool OutputFiles::close() {
    for (File& file : files_) {
        if (int error = finish(file); error != 0) {
            fail(file, os::reasonOf(error));
        } else if (!file.partial.empty()) {
            if (int moving = os::moveReplacing(file.partial, file.place); moving != 0)
                fail(file, os::reasonOf(moving));
        }
        if (!file.partial.empty()) {
            os::removeFile(file.partial);  // still there only when it failed
            forgetOnStop(file.partial);
        }
    }
    files_.clear();
    return ok_;
}

}  // namespace oarlumeSim
