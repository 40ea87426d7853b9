#pragma once
// zephron-data sync: one sync pass of a data folder with a CalDAV server, as the program's own
// sync makes it (features/sync/sync_engine.h), for scripts and timers.

#include <filesystem>
#include <ostream>
#include <string>

namespace zephron::data {

struct SyncCommand {
    std::filesystem::path dir;
    // The server's URL (or bare host name) and the user to log in as; no user, no log-in.
    std::string server;
    std::string user;
    // Used for this run only, never written anywhere.
    std::string password;
};

// Opens the folder's boxes (refused, status 1, while Zephron holds them), runs one pass and
// prints one JSON object with what went out and in: "uploaded", "downloaded", "deletedOnServer",
// "deletedHere", "conflicts", "requests" and "problems" (the tags whose calendar is "gone" or
// "emptied", which deleted nothing here). A failed pass prints what it did before failing, says
// why on `err` in plain words and returns 1.
int syncFolder(const SyncCommand& command, std::ostream& out, std::ostream& err);

}  // namespace zephron::data
