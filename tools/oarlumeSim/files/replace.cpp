// Replacing a file whole without losing its rights, its earlier versions or another program's
// edit. Takes a Replacement; gives where each version went, through the system seam.
#include "tools/oarlumeSim/files/replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <tuple>

#include "tools/oarlumeSim/files/system.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

namespace fs = std::filesystem;
using Outcome = Replaced::Outcome;

constexpr const char* backupSuffix = ".bak";
constexpr const char* originalSuffix = ".orig";

Replaced stopped(Outcome outcome, const std::string& problem) {
    Replaced result;
    result.outcome = outcome;
    result.problem = problem;
    return result;
}

std::string partialSuffix(std::random_device& random) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".partial-%08x", static_cast<unsigned>(random()));
    return suffix;
}

// A name beside path where nothing stands now, for the seam's steps that need one.
std::string freeName(const std::string& path) {
    std::random_device random;
    std::error_code ignored;
    for (;;) {
        std::string candidate = path + partialSuffix(random);
        if (fs::symlink_status(os::nativePath(candidate), ignored).type() ==
            fs::file_type::not_found)
            return candidate;
    }
}

// The file a path names: a link's target, which is replaced while the link stays; the path
// itself, with the problem, when the link leads nowhere.
std::string fileNamed(const std::string& path, std::string& problem) {
    const fs::path native = os::nativePath(path);
    std::error_code error;
    if (!fs::is_symlink(native, error)) return path;
    fs::path real = fs::canonical(native, error);
    if (!error) return os::pathText(real);
    problem = error.message();
    return path;
}

// text in a new file beside near, with rights when given; its name in made.
int writeBeside(const std::string& near, const os::Rights* rights, const std::string& text,
                std::string& made) {
    int descriptor = -1;
    if (int error = createBeside(near, rights != nullptr ? rights->mode : 0666, made, descriptor))
        return error;
    int error = rights != nullptr ? os::giveRights(descriptor, *rights) : 0;
    if (error == 0) error = os::writeAll(descriptor, text.data(), text.size());
    const int closing = os::syncAndClose(descriptor);
    if (error == 0) error = closing;
    if (error != 0) os::removeFile(made);
    return error;
}

// Whether path holds exactly expected; error tells when it could not be read.
bool holds(const std::string& path, const std::string& expected, int& error) {
    int descriptor = -1;
    if ((error = os::openToRead(path, descriptor)) != 0) return false;
    std::string bytes(expected.size() + 1, '\0');  // one more: a longer file differs
    std::size_t size = 0, got = 0;
    do {
        error = os::readSome(descriptor, bytes.data() + size, bytes.size() - size, got);
        size += got;
    } while (error == 0 && got > 0 && size < bytes.size());
    os::closeRead(descriptor);
    return error == 0 && size == expected.size() &&
           std::memcmp(bytes.data(), expected.data(), size) == 0;
}

// Errors that mean this user may not make or change a file there, whoever else could.
bool forbidden(int error) { return error == EACCES || error == EPERM || error == EROFS; }

std::string folderRefusal(const std::string& folder, int error) {
    return "cannot make files in the folder " + quotedPath(folder) + " (" + os::reasonOf(error) +
           "), where Save writes the new version beside the file: Download the text and copy "
           "it in by hand, or run the tuner on a copy in a folder you own";
}

// A second name for the file at from, or, where the file system has none, a copy of bytes
// with the file's rights; never over anything that stands at to.
int keepAs(const std::string& from, const std::string& to, const os::Rights& rights,
           const std::string& bytes) {
    int error = os::secondName(from, to);
    if (error != ENOTSUP) return error;
    std::string copy;
    if ((error = writeBeside(to, &rights, bytes, copy)) != 0) return error;
    if ((error = os::moveNoReplace(copy, to)) != 0) os::removeFile(copy);
    return error;
}

}  // namespace

int createBeside(const std::string& path, unsigned mode, std::string& made, int& descriptor) {
    std::random_device random;
    for (;;) {
        made = path + partialSuffix(random);
        const int error = os::createNew(made, mode, descriptor);
        if (error != EEXIST) return error;
    }
}

std::string heldOpenProblem(const std::string& path) {
    return quotedPath(path) +
           " is open in another program that keeps others from using it; close it there and "
           "Save again (the page keeps your changes)";
}

Replaced replaceFile(const Replacement& request) {
    const std::string named = quotedPath(request.path);
    std::string problem;
    const std::string target = fileNamed(request.path, problem);
    if (!problem.empty())
        return stopped(Outcome::failed, "cannot follow the link " + named + ": " + problem);
    std::string folder = os::pathText(os::nativePath(target).parent_path());
    if (folder.empty()) folder = ".";
    const auto mayNotWrite = [&](int error) {
        return stopped(Outcome::refused, "you may not write " + named + " (" +
                                             os::reasonOf(error) +
                                             "): Download the text and copy it in by hand, or "
                                             "run the tuner as the file's owner");
    };

    os::Rights rights;
    if (request.existed) {
        if (int error = os::rightsOf(target, rights))
            return error == ENOENT
                       ? stopped(Outcome::changed, named + " was removed on disk since it was "
                                                           "loaded; Reload, then Save again")
                       : stopped(Outcome::failed, "cannot read the rights of " + named + ": " +
                                                      os::reasonOf(error));
        // Read-only is the owner's word, which even a user who could write anyway keeps.
        if (rights.readOnly)
            return stopped(Outcome::refused,
                           named + " is read-only, so Save leaves it alone: " +
                               os::clearReadOnlyAdvice() +
                               " and Save again, or Download the text and copy it in by hand");
        if (int error = os::writeAccess(target)) return mayNotWrite(error);
    }
    os::Rights folderRights;
    int folderError = os::rightsOf(folder, folderRights);
    if (folderError == 0) folderError = folderRights.readOnly ? EACCES : os::writeAccess(folder);
    if (folderError != 0) return stopped(Outcome::refused, folderRefusal(folder, folderError));

    // The new version, whole and with the file's rights, before it takes the file's place.
    // Where only trying tells whether the folder takes new files (Windows), this is the try.
    std::string made;
    if (int error = writeBeside(target, request.existed ? &rights : nullptr, request.text, made))
        return forbidden(error) ? stopped(Outcome::refused, folderRefusal(folder, error))
                                : stopped(Outcome::failed, "cannot write " + named + ": " +
                                                               os::reasonOf(error) +
                                                               "; the file is as it was");
    if (request.beforeSwap) request.beforeSwap();

    Replaced result;
    result.file = target;
    if (!request.existed) {
        if (int error = os::moveNoReplace(made, target)) {
            os::removeFile(made);
            return error == EEXIST
                       ? stopped(Outcome::changed, named + " was made on disk meanwhile; Reload "
                                                           "takes it, then Save again")
                       : stopped(Outcome::failed, "cannot write " + named + ": " +
                                                      os::reasonOf(error));
        }
        os::syncFolder(folder);
        result.outcome = Outcome::done;
        return result;
    }

    // One rename puts the new version in place and the one it replaced at made: whatever the
    // file held at that instant, and so every edit made to it before, is there to compare.
    if (int error = os::swapIn(made, target, freeName(target))) {
        os::removeFile(made);
        if (error == ENOENT)
            return stopped(Outcome::changed,
                           named + " was removed on disk meanwhile; Reload, then Save again");
        if (error == EBUSY) return stopped(Outcome::held, heldOpenProblem(request.path));
        if (forbidden(error)) return mayNotWrite(error);
        return stopped(Outcome::failed, "cannot replace " + named + ": " + os::reasonOf(error) +
                                            "; the file is as it was");
    }
    // The new version taken out again, so the file holds what it held before; when even that
    // fails, the message says where the earlier version is.
    auto putBack = [&](Outcome outcome, const std::string& why) {
        if (int error = os::swapIn(made, target, freeName(target)))
            return stopped(Outcome::failed, why + "; putting the earlier version back failed (" +
                                                os::reasonOf(error) + "): it is in " +
                                                quotedPath(made));
        os::removeFile(made);
        return stopped(outcome, why);
    };
    int readError = 0;
    if (!holds(made, request.expected, readError)) {
        if (readError != 0)
            return putBack(Outcome::failed, "cannot read back what " + named + " held (" +
                                                os::reasonOf(readError) +
                                                "); the file is as it was");
        return putBack(Outcome::changed,
                       named + " changed on disk while saving, and keeps that version: Reload "
                               "takes it as it is now (your changes stay on the page), then Save "
                               "again");
    }

    const std::string backup = target + backupSuffix, original = target + originalSuffix;
    std::error_code ignored;
    if (fs::symlink_status(os::nativePath(original), ignored).type() == fs::file_type::not_found) {
        const int error = keepAs(made, original, rights, request.expected);
        if (error != 0 && error != EEXIST)
            return putBack(Outcome::failed, "cannot keep the first version as " +
                                                quotedPath(original) + ": " +
                                                os::reasonOf(error) + "; the file is as it was");
    }
    if (int error = os::moveReplacing(made, backup))
        return putBack(Outcome::failed, "cannot keep the previous version as " +
                                            quotedPath(backup) + ": " + os::reasonOf(error) +
                                            "; the file is as it was");
    os::syncFolder(folder);
    result.outcome = Outcome::done;
    result.backup = backup;
    if (fs::exists(fs::symlink_status(os::nativePath(original), ignored)))
        result.original = original;
    return result;
}

std::vector<KeptVersion> keptVersions(const std::string& path) {
    std::string problem;
    const std::string target = fileNamed(path, problem);
    std::vector<KeptVersion> versions;
    if (!problem.empty()) return versions;  // a link that leads nowhere has no versions
    std::error_code ignored;
    for (const auto& [name, suffix, what] :
         {std::tuple{"orig", originalSuffix, "the file before it was first saved here"},
          std::tuple{"bak", backupSuffix, "the file before the latest Save"}})
        versions.push_back(
            {name, target + suffix, what,
             fs::is_regular_file(fs::symlink_status(os::nativePath(target + suffix), ignored))});
    return versions;
}

}  // namespace oarlumeSim
