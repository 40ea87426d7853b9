/*
 * Exercises file handles on real files, with a temporary directory for each test: where reads and
 * writes land, what opening does to existing content, how failures arrive as std::system_error,
 * and how replacing and locking behave. Tests write through one handle, let it go by close() or at
 * the end of a block, then read the content back by path or through a new handle. The lock test
 * needs a second process, so it is built only outside Windows.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "encoding_support.h"
#include "platform/file.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zorv {
namespace {

using platform::File;
using testing::ByteVector;
using testing::TempDir;

void writeText(File& file, const std::string& text) {
    file.writeAll(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string contentOf(const std::filesystem::path& path) {
    const ByteVector bytes = platform::readWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(PlatformFile, AppendCreatesAndStartsAtTheEnd) {
    TempDir dir;
    const auto path = dir / "box.zorv";
    {
        File file = File::openAppend(path);
        EXPECT_EQ(file.length(), 0u);
        writeText(file, "hello");
    }
    File file = File::openAppend(path);
    EXPECT_EQ(file.position(), 5u);
    writeText(file, " world");
    EXPECT_EQ(file.length(), 11u);
    // Writes go to the position, not always to the end.
    file.setPosition(0);
    // The single byte replaces the "h" at position 0, so the file stays 11 bytes long.
    writeText(file, "J");
    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(contentOf(path), "Jello world");
}

TEST(PlatformFile, TruncateCutsAndKeepsThePosition) {
    TempDir dir;
    File file = File::openWrite(dir / "f");
    writeText(file, "0123456789");
    file.truncate(4);
    EXPECT_EQ(file.length(), 4u);
    EXPECT_EQ(file.position(), 10u);
    // The position is still 10, past the new end. Without this call the write would land at 10
    // rather than directly after "0123".
    file.setPosition(4);
    writeText(file, "x");
    file.close();
    EXPECT_EQ(contentOf(dir / "f"), "0123x");
}

TEST(PlatformFile, WriteTruncatesAnExistingFile) {
    TempDir dir;
    // The size 9 leaves out the literal's terminating null. The temporary handle is gone at the
    // end of the statement, before the file is opened again.
    File::openWrite(dir / "f").writeAll(reinterpret_cast<const std::uint8_t*>("long text"), 9);
    EXPECT_EQ(File::openWrite(dir / "f").length(), 0u);
}

TEST(PlatformFile, ReadIsShortOnlyAtTheEnd) {
    TempDir dir;
    File::openWrite(dir / "f").writeAll(reinterpret_cast<const std::uint8_t*>("abcdef"), 6);
    File file = File::openRead(dir / "f");
    std::uint8_t buffer[4];
    EXPECT_EQ(file.read(buffer, 4), 4u);
    // Four bytes are requested but only "e" and "f" remain. They go to the front of the buffer,
    // hence 'f' at index 1. Reaching the end is reported as 0, not as an exception.
    EXPECT_EQ(file.read(buffer, 4), 2u);
    EXPECT_EQ(buffer[1], 'f');
    EXPECT_EQ(file.read(buffer, 4), 0u);
}

TEST(PlatformFile, FailuresCarryTheSystemErrorAndThePath) {
    TempDir dir;
    try {
        File::openRead(dir / "missing.zorv");
        ADD_FAILURE();
    } catch (const std::system_error& e) {
        // Comparing with std::errc matches by portable condition, so the native codes of Windows
        // and POSIX both satisfy it.
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
        EXPECT_NE(std::string(e.what()).find("missing.zorv"), std::string::npos);
    }
    EXPECT_THROW(platform::readWholeFile(dir / "missing.zorv"), std::system_error);
}

TEST(PlatformFile, MovedFromFileIsClosed) {
    TempDir dir;
    File first = File::openWrite(dir / "f");
    File second = std::move(first);
    EXPECT_FALSE(first.isOpen());  // NOLINT: checking the moved-from state is the point
    EXPECT_TRUE(second.isOpen());
    EXPECT_EQ(second.path(), dir / "f");
}

TEST(PlatformFile, InjectedWriteFaultFailsOnlyTheChosenFile) {
    TempDir dir;
    const auto full = dir / "full.zorv";
    // The hook sees an operation together with its file: an error code makes that operation fail,
    // nullopt lets it proceed. It matches by path, which is how two open handles can be treated
    // differently.
    platform::setFileFaultForTesting(
        [full](const platform::FileOperation& op) -> std::optional<std::error_code> {
            if (op.file.path() == full) return std::make_error_code(std::errc::no_space_on_device);
            return std::nullopt;
        });
    File failing = File::openAppend(full);
    File other = File::openAppend(dir / "other.zorv");
    try {
        writeText(failing, "frame");
        ADD_FAILURE();
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::no_space_on_device);
    }
    EXPECT_NO_THROW(writeText(other, "frame"));
    // An empty function removes the hook. The same handle must then work again, and its length of
    // 0 shows that the refused write left no bytes behind.
    platform::setFileFaultForTesting({});
    EXPECT_EQ(failing.length(), 0u);
    EXPECT_NO_THROW(writeText(failing, "frame"));
    EXPECT_EQ(failing.length(), 5u);
}

TEST(PlatformFile, CreateNewNeverOverwrites) {
    TempDir dir;
    File created = File::createNew(dir / "side");
    writeText(created, "kept");
    // With the first handle closed, the second createNew can fail only because the file exists.
    created.close();
    try {
        File::createNew(dir / "side");
        ADD_FAILURE();
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::file_exists);
    }
    EXPECT_EQ(contentOf(dir / "side"), "kept");
}

// Compaction closes the box file's handles first: Windows cannot replace a file that is open.
TEST(PlatformFile, ReplaceDurablyTakesTheTargetsPlace) {
    TempDir dir;
    {
        File old = File::openWrite(dir / "box.zorv");
        writeText(old, "old");
    }
    File fresh = File::openWrite(dir / "box.zorvc");
    writeText(fresh, "new");
    // The new content is synced before it takes over the target's name, so the name does not come
    // to stand for data that is not yet on disk.
    fresh.sync();
    fresh.close();
    platform::replaceDurably(dir / "box.zorvc", dir / "box.zorv");
    EXPECT_EQ(contentOf(dir / "box.zorv"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir / "box.zorvc"));
}

#if !defined(_WIN32)
// Runs tryLockExclusive on `path` in a child process; true when the child got the lock.
bool childCanLock(const std::filesystem::path& path) {
    // The child reports through its exit code: 0 for a lock obtained, 1 for a lock held elsewhere,
    // 3 for another system error. It leaves with _exit, so it does not run the parent's exit
    // handlers or go on with the remaining tests.
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 2;
        try {
            File::openWrite(path).tryLockExclusive();
            status = 0;
        } catch (const platform::LockHeldError&) {
            status = 1;
        } catch (const std::system_error&) {
            status = 3;
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no meaningful exit code, so a normal exit is checked first.
    EXPECT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_TRUE(code == 0 || code == 1) << "child failed with " << code;
    return code == 0;
}

TEST(PlatformFileLock, SecondProcessIsRefusedWhileTheLockIsHeld) {
    TempDir dir;
    const auto path = dir / "box.lock";
    EXPECT_TRUE(childCanLock(path));
    {
        File holder = File::openWrite(path);
        holder.tryLockExclusive();
        // The child opens the path itself, so it competes with the holder's lock through a handle
        // of its own. Once the block ends and the holder is destroyed, the next child must
        // succeed.
        EXPECT_FALSE(childCanLock(path));
    }
    EXPECT_TRUE(childCanLock(path));
}
#endif

}  // namespace
}  // namespace zorv
