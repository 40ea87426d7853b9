#pragma once
// The program's start: the store on the data folder with the record adapters, the boxes
// "quotes" and then "tags", each open before the next step, and only then the window with a new
// home page. A failure on the way is told to the user and ends the program with a failure status.

#include <zorv/executor.h>
#include <zorv/future.h>

#include <QString>
#include <exception>
#include <functional>
#include <string>

namespace zephron {

class FontWarmUp;
class MyApp;

struct StartupHooks {
    // Told of the window once it is built, before it is shown.
    std::function<void(MyApp&)> windowBuilt;
};

// Initialises the store on `folder` with `executor` as its owner thread, registers the record
// adapters, opens "quotes" and, once it is open, "tags". Fails with the store's or the file
// system's error, or, for a box that could not be opened, a BoxOpenFailure naming it
// (wiring/box_open_failure.h).
zorv::Future<void> openStartupBoxes(const QString& folder, zorv::Executor& executor);

// Why the start failed, in the words the user reads: the box's file and what to do for a box
// that could not be opened, else the error's own text.
QString startupFailureCause(const std::exception_ptr& error);

// Runs the program on the QApplication of this process with its data in `folder`, until the
// window is closed. The fonts are registered (once `fontWarmUp`, if any, has finished) while the
// store reads the boxes; the window is built and shown once both are done, and the deadline
// notifications start after its first frame. Returns the exit status: 0, or
// kStartupFailureStatus after telling the user why the data could not be opened (nothing else is
// shown then). `executor` must outlive the process's use of the store.
int runZephron(zorv::Executor& executor, const QString& folder, const StartupHooks& hooks = {},
               FontWarmUp* fontWarmUp = nullptr);

// The whole process, from its first line: the command line (help and version are printed before
// anything starts), the font configuration read on a thread of its own, the application object
// and its resources, the first frame's pictures decoded on pool threads, the store's owner thread
// (this one, reached through Qt's event loop), and runZephron on the data folder the command line
// chose. A chosen folder that cannot be made or written is told to the user like a store that
// cannot open. Returns the exit status.
int runZephronProcess(int& argc, char* argv[], const StartupHooks& hooks = {});

}  // namespace zephron
