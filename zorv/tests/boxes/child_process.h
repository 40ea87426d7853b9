/*
 * Starts a program and reads what it prints line by line through a pipe, with one implementation
 * for POSIX and one for Windows behind the same class. The constructor spawns the child and keeps
 * only the read end, readLine() blocks until a line or the end of the output arrives, and
 * waitForExit() collects the status and gives up the process. A child that has not been waited for
 * is killed and collected by the destructor.
 */
#pragma once
// Starts the box helper as a child process with its standard output on a pipe.

#if defined(__unix__) || defined(__APPLE__)
#define ZORV_HAVE_CHILD_PROCESS 1

#include <cstdio>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace zorv::testing {

class ChildProcess {
  public:
    // Takes the arguments by value because posix_spawn() wants pointers to mutable characters.
    // args[0] must be a path, as PATH is not searched.
    explicit ChildProcess(std::vector<std::string> args) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        // The parent's write end is closed next as well. While it stayed open, readLine() would
        // never see the end of the output.
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // A throwing constructor runs no destructor, so the read end has to be closed by hand.
        if (failed != 0) {
            ::close(fds[0]);
            throw std::runtime_error("cannot start " + args[0]);
        }
        output_ = ::fdopen(fds[0], "r");
    }
    ~ChildProcess() {
        if (pid_ > 0) {
            kill();
            waitForExit();
        }
        if (output_) std::fclose(output_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line the child printed, without its newline; none once its output has ended.
    std::optional<std::string> readLine() {
        std::string line;
        // An int, so that EOF stays distinct from the byte 0xFF.
        int c;
        while ((c = std::fgetc(output_)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
        // An empty line gives an empty string, and a last line without a newline is still
        // returned.
        if (c == EOF && line.empty()) return std::nullopt;
        return line;
    }
    // Valid only before waitForExit(), which clears pid_.
    void kill() { ::kill(pid_, SIGKILL); }
    // The exit status, or −1 when the child was killed by a signal.
    int waitForExit() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // The system may reuse the number once the child is collected, so the destructor must not
        // signal it again.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    std::FILE* output_ = nullptr;
};

}  // namespace zorv::testing

#elif defined(_WIN32)
#define ZORV_HAVE_CHILD_PROCESS 1

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

#include "platform/file.h"

namespace zorv::testing {

// The same on Windows. A program given without a folder is found next to the test executable.
class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& args) {
        // Makes both pipe ends inheritable. The read end loses this right after, so that the child
        // receives only the write end.
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE writeEnd = nullptr;
        if (!::CreatePipe(&output_, &writeEnd, &inherited, 0)) {
            throw std::runtime_error("pipe failed");
        }
        ::SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        // CreateProcessW() takes a single command line that it may modify, hence a mutable string
        // instead of a list of arguments.
        std::wstring commandLine;
        for (const std::string& arg : args) {
            if (!commandLine.empty()) commandLine += L' ';
            // The arguments here hold no quotes or trailing backslashes.
            commandLine += L'"' + platform::pathFromUtf8(arg).wstring() + L'"';
        }
        PROCESS_INFORMATION process{};
        const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                              0, nullptr, nullptr, &startup, &process);
        ::CloseHandle(writeEnd);
        if (!started) throw std::runtime_error("cannot start " + args[0]);
        ::CloseHandle(process.hThread);
        process_ = process.hProcess;
    }
    ~ChildProcess() {
        if (process_) {
            kill();
            waitForExit();
        }
        ::CloseHandle(output_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    std::optional<std::string> readLine() {
        std::string line;
        char c = 0;
        DWORD got = 0;
        bool any = false;
        while (::ReadFile(output_, &c, 1, &got, nullptr) && got == 1) {
            any = true;
            if (c == '\n') return line;
            // Drops the carriage return that text-mode output puts before each newline, so lines
            // equal those on POSIX.
            if (c != '\r') line.push_back(c);
        }
        if (!any) return std::nullopt;
        return line;
    }
    void kill() {
        // TerminateProcess() sets the exit code to 1, which a child could also return by itself.
        // The flag lets waitForExit() report −1 for a kill.
        killed_ = true;
        ::TerminateProcess(process_, 1);
    }
    int waitForExit() {
        ::WaitForSingleObject(process_, INFINITE);
        DWORD status = 0;
        ::GetExitCodeProcess(process_, &status);
        ::CloseHandle(process_);
        // Tells the destructor that the handle is already closed and there is nothing left to
        // kill.
        process_ = nullptr;
        return killed_ ? -1 : static_cast<int>(status);
    }

  private:
    HANDLE process_ = nullptr;
    HANDLE output_ = nullptr;
    bool killed_ = false;
};

}  // namespace zorv::testing

#endif
