#include "circuit/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "text/errors.h"

namespace tarvo {
namespace {

[[noreturn]] void failwith(int errorNumber) {
    throw FileError(errorNumber, fileerrormessage(errorNumber));
}

std::string parentfolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A symbolic link is replaced through its target, as writing into it would.
std::string resolvedtarget(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

// Opens a new, uniquely named file in folder; the mode 0666 lets the umask decide.
int createtemporary(const std::string& folder, std::string& temporarypath) {
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporarypath = folder + "/.tarvo-save-" + std::to_string(getpid()) + "-" +
                        std::to_string(counter++) + "-" + std::to_string(entropy()) + ".tmp";
        const int fd = open(temporarypath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporary file and reports the error that stopped the replacement.
[[noreturn]] void abandon(const std::string& temporarypath, int errorNumber) {
    unlink(temporarypath.c_str());
    failwith(errorNumber);
}

void syncfolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);  // best effort: the rename is done, this only hastens its way to disk
    close(fd);
}

}  // namespace

FileSystemCalls FileSystemCalls::system() {
    return FileSystemCalls{::write, ::fsync, ::close, ::rename};
}

void replacefile(const std::string& path, const std::string& bytes, const FileSystemCalls& calls) {
    const std::string target = resolvedtarget(path);

    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) failwith(errno);
    if (exists) {
        if (S_ISDIR(existing.st_mode)) failwith(EISDIR);
        // A file we may not write stays as it is, as opening it for writing would fail.
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) failwith(errno);
    }

    const std::string folder = parentfolder(target);
    std::string temporarypath;
    const int fd = createtemporary(folder, temporarypath);
    if (fd < 0) failwith(errno);

    if (exists) {
        fchmod(fd, existing.st_mode & 07777);
        if (fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            // Only a privileged user can give the file away; others keep it as theirs.
        }
    }

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = calls.write(fd, bytes.data() + written, bytes.size() - written);
        if (result <= 0) {
            if (result < 0 && errno == EINTR) continue;
            const int error = result < 0 ? errno : EIO;  // no progress on a regular file

            close(fd);
            abandon(temporarypath, error);
        }
        written += static_cast<std::size_t>(result);
    }
    if (calls.fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        abandon(temporarypath, error);
    }
    if (calls.close(fd) != 0) abandon(temporarypath, errno);
    if (calls.rename(temporarypath.c_str(), target.c_str()) != 0) abandon(temporarypath, errno);
    syncfolder(folder);
}

std::string fileerrormessage(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
            return "Invalid filename";
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return "File access denied";
        case ENOSPC:
        case EDQUOT:
            return "Disk full";
        case EMFILE:
        case ENFILE:
            return "Too many open files";
        default:
            return "I/O error " + std::to_string(errorNumber);
    }
}

}  // namespace tarvo
