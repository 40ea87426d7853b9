/*
 * Saves the tail of a damaged file under a name of its own. The bytes are copied to the
 * in-progress path, synced and closed, and then renamed to a timestamped name, with rising
 * suffixes tried until one is free. Nothing is cut from the source here; that is left to the
 * caller, which gets the byte count and the final path.
 */
#include "backend/vm/side_file.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <system_error>

#include "backend/vm/box_file.h"
#include "io/buffered_file_reader.h"
#include "io/buffered_file_writer.h"
#include "platform/file.h"
#include "platform/local_time.h"
#include "zorv/format.h"

namespace zorv {

namespace {

// "yyyyMMdd-HHmmss" of the local time now.
std::string localTimestamp() {
    using namespace std::chrono;
    const std::int64_t utc = floor<seconds>(system_clock::now()).time_since_epoch().count();
    // The offset is added to the UTC seconds so that plain calendar arithmetic yields local
    // fields: 23:30 UTC with an offset of 7200 becomes 01:30, and the date moves to the next day
    // with it.
    const sys_seconds local{seconds(utc + platform::localUtcOffsetSeconds(utc))};
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss time{local - day};
    // Every field but the year is below 100.
    const auto twoDigits = [](long long n) {
        return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    };
    return std::to_string(static_cast<int>(date.year())) +
           twoDigits(static_cast<unsigned>(date.month())) +
           twoDigits(static_cast<unsigned>(date.day())) + "-" + twoDigits(time.hours().count()) +
           twoDigits(time.minutes().count()) + twoDigits(time.seconds().count());
}

}  // namespace

SetAside setAsideDamage(platform::File& source, std::uint64_t from,
                        const std::filesystem::path& boxPath) {
    SetAside kept;
    const std::filesystem::path partial = sideFileInProgressPath(boxPath);
    platform::File side = openRegularFile(platform::File::openWrite, partial);
    try {
        source.setPosition(from);
        BufferedFileReader reader(source);
        BufferedFileWriter writer(side);
        // Asks for a single byte but then takes all that is buffered, so the copy moves in
        // buffer-sized steps and stops when no byte is left.
        while (reader.loadBytes(1) > 0) {
            const std::size_t available = reader.remaining();
            writer.write(reader.viewBytes(available));
            kept.bytes += available;
        }
        writer.flush();
        side.sync();
        side.close();
        kept.sideFile = publishSideFile(partial, boxPath);
    } catch (...) {
        // Lets go of the file before removing it, since Windows may refuse to delete an open one.
        side = platform::File();
        // The error_code overload keeps a failed removal from replacing the exception being passed
        // on.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw;
    }
    return kept;
}

std::filesystem::path sideFileInProgressPath(const std::filesystem::path& boxPath) {
    std::filesystem::path path = boxPath;
    path.replace_extension(format::kSideFileInProgressExtension);
    return path;
}

std::filesystem::path publishSideFile(const std::filesystem::path& written,
                                      const std::filesystem::path& boxPath) {
    const std::string stem =
        platform::utf8Text(boxPath.filename()) + format::kDamagedFileInfix + localTimestamp();
    for (int attempt = 1;; ++attempt) {
        const std::string name = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        const std::filesystem::path sideFile = boxPath.parent_path() / platform::pathFromUtf8(name);
        try {
            platform::renameDurablyWithoutReplacing(written, sideFile);
            return sideFile;
        } catch (const std::system_error& error) {
            // Only a taken name is worth another attempt. Any other error could recur for each
            // name and keep this loop going forever.
            if (error.code() != std::errc::file_exists) throw;
        }
    }
}

}  // namespace zorv
