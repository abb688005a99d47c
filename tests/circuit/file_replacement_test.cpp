// Replacing a file whole: the error message for each way the disk can refuse, and that
// the earlier file survives byte for byte with no temporary file left behind.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "circuit/file_replacement.h"
#include "support/temporary_folder.h"
#include "text/errors.h"

namespace tarvo {
namespace {

using testing::readbytes;
using testing::TemporaryFolder;
using testing::writebytes;

const std::string kEarlier = "an earlier design\r\n";
const std::string kNew = "5\r\n250\r\nrlb\r\n";

// The message of the FileError that replacing path raises, or "no error".
std::string replacementfailure(const std::string& path,
                               const FileSystemCalls& calls = FileSystemCalls::system()) {
    try {
        replacefile(path, kNew, calls);
    } catch (const FileError& error) {
        return error.what();
    }
    return "no error";
}

// Runs check in a child process without root's right to write anywhere, so that
// permission faults behave for root (as in CI) as they do for a user. The child's exit
// status is the number of failed expectations.
void asunprivileged(const TemporaryFolder& folder, const std::function<int()>& check) {
    if (geteuid() != 0) {
        EXPECT_EQ(check(), 0);
        return;
    }
    constexpr uid_t kNobody = 65534;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        lchown(entry.path().c_str(), kNobody, kNobody);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed expectations in the unprivileged child";
}

int mismatch(const std::string& actual, const std::string& expected) {
    if (actual == expected) return 0;
    fprintf(stderr, "got '%s', expected '%s'\n", actual.c_str(), expected.c_str());
    return 1;
}

// ---- the error table ------------------------------------------------------------------

struct MessageRow {
    int errorNumber;
    const char* message;
};

const MessageRow kMessages[] = {
    {ENOENT, "Invalid filename"},     {ENOTDIR, "Invalid filename"},  {EACCES, "File access denied"},
    {EPERM, "File access denied"},    {EROFS, "File access denied"},  {EISDIR, "File access denied"},
    {ENOSPC, "Disk full"},            {EDQUOT, "Disk full"},          {EMFILE, "Too many open files"},
    {ENFILE, "Too many open files"},  {EIO, "I/O error 5"},           {ENAMETOOLONG, "I/O error 36"},
};

class FileErrorMessage : public ::testing::TestWithParam<MessageRow> {};

TEST_P(FileErrorMessage, MapsTheSystemErrorNumber) {
    EXPECT_EQ(fileerrormessage(GetParam().errorNumber), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, FileErrorMessage, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return "errno_" + std::to_string(info.param.errorNumber); });

// ---- real faults of the file system ---------------------------------------------------

class RealFault : public ::testing::Test {
protected:
    void SetUp() override { writebytes(folder.file("kept.cir"), kEarlier); }

    void expectkept(const std::set<std::string>& entries = {"kept.cir"}) {
        EXPECT_EQ(readbytes(folder.file("kept.cir")), kEarlier);
        EXPECT_EQ(folder.entries(), entries);
    }

    TemporaryFolder folder;
};

TEST_F(RealFault, MissingFolderIsAnInvalidFilename) {
    EXPECT_EQ(replacementfailure(folder.file("missing/new.cir")), "Invalid filename");
    expectkept();
}

TEST_F(RealFault, FileUsedAsFolderIsAnInvalidFilename) {
    EXPECT_EQ(replacementfailure(folder.file("kept.cir/new.cir")), "Invalid filename");
    expectkept();
}

TEST_F(RealFault, FolderAsTargetIsDenied) {
    std::filesystem::create_directory(folder.file("design.cir"));
    EXPECT_EQ(replacementfailure(folder.file("design.cir")), "File access denied");
    expectkept({"design.cir", "kept.cir"});
}

TEST_F(RealFault, ReadOnlyFileIsDeniedAndKept) {
    std::filesystem::permissions(folder.file("kept.cir"), std::filesystem::perms::owner_read);
    const std::string path = folder.file("kept.cir");
    asunprivileged(folder, [&] { return mismatch(replacementfailure(path), "File access denied"); });
    expectkept();
}

TEST_F(RealFault, ReadOnlyFolderIsDenied) {
    const std::string path = folder.file("new.cir");
    std::filesystem::create_directory(folder.file("locked"));
    const std::string locked = folder.file("locked/new.cir");
    std::filesystem::permissions(folder.file("locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    asunprivileged(folder, [&] { return mismatch(replacementfailure(locked), "File access denied"); });
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("locked")));
    expectkept({"kept.cir", "locked"});
}

TEST_F(RealFault, KeepsTheModeOfTheReplacedFile) {
    std::filesystem::permissions(folder.file("kept.cir"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    replacefile(folder.file("kept.cir"), kNew);
    EXPECT_EQ(readbytes(folder.file("kept.cir")), kNew);
    EXPECT_EQ(std::filesystem::status(folder.file("kept.cir")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(RealFault, ReplacesTheTargetOfASymbolicLink) {
    std::filesystem::create_symlink("kept.cir", folder.file("link.cir"));
    replacefile(folder.file("link.cir"), kNew);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.cir")));
    EXPECT_EQ(readbytes(folder.file("kept.cir")), kNew);
}

// A small file system filled to the last byte, mounted where the machine allows it (as
// root); the fault-injection tests below cover a full disk everywhere else.
TEST_F(RealFault, FullDiskIsReportedAndKeepsTheEarlierFile) {
    const std::string mountpoint = folder.file("small");
    std::filesystem::create_directory(mountpoint);
    if (mount("tarvo-test", mountpoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here (" << strerror(errno) << ")";
    }
    const std::string kept = mountpoint + "/kept.cir";
    writebytes(kept, kEarlier);
    {
        std::string filler(1 << 20, 'x');
        std::FILE* out = std::fopen((mountpoint + "/filler").c_str(), "wb");
        std::fwrite(filler.data(), 1, filler.size(), out);  // stops at the size limit
        std::fclose(out);
    }
    const std::string message = replacementfailure(kept);
    const std::string after = readbytes(kept);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mountpoint)) {
        names.insert(entry.path().filename().string());
    }
    umount(mountpoint.c_str());

    EXPECT_EQ(message, "Disk full");
    EXPECT_EQ(after, kEarlier);
    EXPECT_EQ(names, (std::set<std::string>{"filler", "kept.cir"}));
}

// ---- injected faults ------------------------------------------------------------------

FileSystemCalls failing(const std::function<void(FileSystemCalls&)>& change) {
    FileSystemCalls calls = FileSystemCalls::system();
    change(calls);
    return calls;
}

struct InjectedRow {
    const char* name;
    std::function<void(FileSystemCalls&)> inject;
    const char* message;  // nullptr: the replacement succeeds
};

int failwith(int error) {
    errno = error;
    return -1;
}

const InjectedRow kInjected[] = {
    {"disk_full_on_write", [](FileSystemCalls& c) { c.write = [](int, const void*, size_t) -> ssize_t { return failwith(ENOSPC); }; },
     "Disk full"},
    {"quota_on_write", [](FileSystemCalls& c) { c.write = [](int, const void*, size_t) -> ssize_t { return failwith(EDQUOT); }; },
     "Disk full"},
    {"device_error_on_flush", [](FileSystemCalls& c) { c.fsync = [](int) { return failwith(EIO); }; },
     "I/O error 5"},
    {"disk_full_on_close", [](FileSystemCalls& c) {
         c.close = [](int fd) {
             ::close(fd);
             return failwith(ENOSPC);
         };
     },
     "Disk full"},
    {"rename_across_devices", [](FileSystemCalls& c) { c.rename = [](const char*, const char*) { return failwith(EXDEV); }; },
     "I/O error 18"},
    {"write_stops_making_progress", [](FileSystemCalls& c) { c.write = [](int, const void*, size_t) -> ssize_t { return 0; }; },
     "I/O error 5"},
    {"interrupted_write_resumes",
     [](FileSystemCalls& c) {
         c.write = [interrupted = false](int fd, const void* data, size_t size) mutable -> ssize_t {
             if (!interrupted) {
                 interrupted = true;
                 return failwith(EINTR);
             }
             return ::write(fd, data, size);
         };
     },
     nullptr},
    {"short_writes_complete",
     [](FileSystemCalls& c) {
         c.write = [](int fd, const void* data, size_t size) -> ssize_t { return ::write(fd, data, size > 3 ? 3 : size); };
     },
     nullptr},
    {"disk_fills_midway",
     [](FileSystemCalls& c) {
         c.write = [writes = 0](int fd, const void* data, size_t size) mutable -> ssize_t {
             if (writes++ > 0) return failwith(ENOSPC);
             return ::write(fd, data, size > 4 ? 4 : size);
         };
     },
     "Disk full"},
};

class InjectedFault : public ::testing::TestWithParam<InjectedRow> {};

TEST_P(InjectedFault, ReplacesWholeOrNotAtAll) {
    TemporaryFolder folder;
    const std::string target = folder.file("kept.cir");
    writebytes(target, kEarlier);

    const std::string outcome = replacementfailure(target, failing(GetParam().inject));

    EXPECT_EQ(folder.entries(), std::set<std::string>{"kept.cir"});
    if (GetParam().message == nullptr) {
        EXPECT_EQ(outcome, "no error");
        EXPECT_EQ(readbytes(target), kNew);
    } else {
        EXPECT_EQ(outcome, GetParam().message);
        EXPECT_EQ(readbytes(target), kEarlier);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, InjectedFault, ::testing::ValuesIn(kInjected),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo
