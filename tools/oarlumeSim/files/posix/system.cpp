// The files room's seam on Linux: open with O_EXCL|O_NOFOLLOW, fchown and fchmod, renameat2's
// swap of two names, link, sigaction. Takes paths and descriptors; gives 0 or errno.
#include "tools/oarlumeSim/files/system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace oarlumeSim::os {

namespace {

int failure() { return errno != 0 ? errno : EIO; }

// The calls a file system may not offer: then a slower way does the same.
bool unsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

}  // namespace

std::filesystem::path nativePath(const std::string& path) { return path; }

std::string pathText(const std::filesystem::path& path) { return path.string(); }

std::string reasonOf(int error) { return std::strerror(error); }

const char* clearReadOnlyAdvice() { return "give it write permission (chmod u+w)"; }

int openToRead(const std::string& path, int& descriptor) {
    descriptor = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    return descriptor >= 0 ? 0 : failure();
}

int readSome(int descriptor, char* buffer, std::size_t size, std::size_t& got) {
    for (;;) {
        const ssize_t read = ::read(descriptor, buffer, size);
        if (read < 0 && errno == EINTR) continue;
        got = read > 0 ? static_cast<std::size_t>(read) : 0;
        return read >= 0 ? 0 : failure();
    }
}

void closeRead(int descriptor) { close(descriptor); }

int rightsOf(const std::string& path, Rights& rights) {
    struct stat facts{};
    if (stat(path.c_str(), &facts) != 0) return failure();
    rights.mode = facts.st_mode & 07777;
    rights.owner = facts.st_uid;
    rights.group = facts.st_gid;
    rights.readOnly = (facts.st_mode & 0222) == 0;
    return 0;
}

int writeAccess(const std::string& path) {
    return access(path.c_str(), W_OK) == 0 ? 0 : failure();
}

int createNew(const std::string& path, unsigned mode, int& descriptor) {
    descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      static_cast<mode_t>(mode & 0777));
    return descriptor >= 0 ? 0 : failure();
}

int openExisting(const std::string& path, int& descriptor) {
    descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return descriptor >= 0 ? 0 : failure();
}

int giveRights(int descriptor, const Rights& rights) {
    struct stat facts{};
    if (fstat(descriptor, &facts) != 0) return failure();
    if (rights.owner >= 0 && rights.group >= 0 &&
        (facts.st_uid != static_cast<uid_t>(rights.owner) ||
         facts.st_gid != static_cast<gid_t>(rights.group)) &&
        fchown(descriptor, static_cast<uid_t>(rights.owner), static_cast<gid_t>(rights.group)) != 0) {
        // Only root may give a file away: anyone else's copy stays the saver's own.
        if (errno != EPERM) return failure();
        if (facts.st_gid != static_cast<gid_t>(rights.group))
            (void)fchown(descriptor, static_cast<uid_t>(-1), static_cast<gid_t>(rights.group));
    }
    // After the owner: a change of owner may clear set-id bits.
    return fchmod(descriptor, static_cast<mode_t>(rights.mode & 07777)) == 0 ? 0 : failure();
}

int writeAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t wrote = write(descriptor, data, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return failure();
        if (wrote == 0) return EIO;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return 0;
}

int syncAndClose(int descriptor) {
    int error = 0;
    // A pipe or a device cannot be synced; that is no failure of the write.
    if (fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
        error = failure();
    if (close(descriptor) != 0 && error == 0 && errno != EINTR) error = failure();
    return error;
}

int swapIn(const std::string& replacement, const std::string& target, const std::string& scratch) {
    if (renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
        return 0;
    if (!unsupported(errno)) return failure();
    // No swap on this file system: the file kept by a second name first, then the new one in.
    if (link(target.c_str(), scratch.c_str()) != 0) return failure();
    if (rename(replacement.c_str(), target.c_str()) != 0 ||
        rename(scratch.c_str(), replacement.c_str()) != 0) {
        int error = failure();
        unlink(scratch.c_str());
        return error;
    }
    return 0;
}

int moveNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (!unsupported(errno)) return failure();
    // link refuses a name that exists, as the rename would have.
    if (link(from.c_str(), to.c_str()) != 0) return failure();
    unlink(from.c_str());
    return 0;
}

int moveReplacing(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : failure();
}

int secondName(const std::string& from, const std::string& to) {
    if (link(from.c_str(), to.c_str()) == 0) return 0;
    const int error = failure();
    return error == EPERM || unsupported(error) ? ENOTSUP : error;
}

int removeFile(const std::string& path) { return unlink(path.c_str()) == 0 ? 0 : failure(); }

void syncFolder(const std::string& folder) {
    int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    (void)fsync(descriptor);
    close(descriptor);
}

void guardStandardDescriptors(bool closed[3]) {
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        closed[descriptor] = fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
        // The lowest free number is taken: this one, since those below it are open by now.
        if (closed[descriptor]) (void)open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    }
}

void useUtf8Console() {}

void ignoreBrokenPipes() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

void onStopSignals(void (*handler)(int)) {
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before{};
        // A signal the caller's shell ignores (nohup, a background job) stays ignored.
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void removeInHandler(const char* path) { unlink(path); }

void dieOfSignal(int signal) {
    struct sigaction standard{};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    // Delivered once the handler returns, or at once: either way with the default action.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

bool backslashSeparatesFolders() { return false; }

}  // namespace oarlumeSim::os
