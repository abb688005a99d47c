#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace tarvo {

// The system calls with which a file is replaced. Tests swap single calls to inject
// faults (a full disk, an interrupted write) that a real file system rarely offers on
// demand. Each returns -1 and sets errno on failure, as the system call does.
struct FileSystemCalls {
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;

    static FileSystemCalls system();
};

// Replaces the file at `path` with `bytes` so that the path holds either the old file or
// the complete new one, never a half-written or emptied file: the bytes go to a fresh
// file in the same folder, are flushed to disk, and only then is that file renamed over
// the target. A symbolic link is followed and its target replaced. An existing file keeps
// its permissions; a new one gets 0666 less the umask.
//
// Throws FileError with the system's error number and fileerrormessage's text; on any
// failure the old file is unchanged and no temporary file is left behind.
void replacefile(const std::string& path, const std::string& bytes,
                 const FileSystemCalls& calls = FileSystemCalls::system());

// The message the user sees for a system error number, in the program's terms.
std::string fileerrormessage(int errorNumber);

}  // namespace tarvo
