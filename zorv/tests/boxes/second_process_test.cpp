// What another process sees: the lock of an open box, and a writer killed at random moments.

#include <cstdlib>
#include <fstream>
#include <map>

#include "box_test_support.h"
#include "child_process.h"
#include "helpers/kill_writes.h"

#ifdef ZORV_HAVE_CHILD_PROCESS

namespace zorv::testing {
namespace {

using SecondProcessTest = StoreTest;

// Every file in the folder with its bytes.
std::map<std::string, std::vector<std::uint8_t>> folderContent(const std::filesystem::path& dir) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        files[platform::utf8Text(entry.path().filename())] = platform::readWholeFile(entry.path());
    }
    return files;
}

TEST_F(SecondProcessTest, RefusedOpeningChangesNothingInTheFolder) {
    Box<Value> box = open("user");
    wait(box.putAll({{"a", "first"}, {"b", "second"}}));
    // What a second opening would act on if it went ahead: a compaction file (as if this process
    // were writing one right now) and a damaged tail.
    std::ofstream(file("user.zorvc"), std::ios::binary) << "compaction in progress";
    std::ofstream(file("user.zorv"), std::ios::binary | std::ios::app) << "torn";
    const auto before = folderContent(dir);
    {
        ChildProcess other({ZORV_BOX_HELPER, "try-open", platform::utf8Text(dir), "USER"});
        const auto message = other.readLine();
        EXPECT_EQ(other.waitForExit(), 3) << message.value_or("");
        EXPECT_NE(message.value_or("").find("user.lock"), std::string::npos);
    }
    EXPECT_EQ(folderContent(dir), before);

    std::filesystem::remove(file("user.zorvc"));
    wait(box.close());
    // Once the box is free, the second process opens it, repairing the tail.
    ChildProcess after({ZORV_BOX_HELPER, "try-open", platform::utf8Text(dir), "user"});
    EXPECT_EQ(after.readLine(), "Recovering corrupted box.");
    EXPECT_EQ(after.readLine(), "opened");
    EXPECT_EQ(after.waitForExit(), 0);
}

// Killing needs signals; the Windows run has the lock test only.
#ifndef _WIN32

// The writes a box holds after a kill must be exactly the first n writes of the sequence over
// `keys` keys, for some n: no write lost before a later one, no torn frame taken for data.
void expectPrefixOfTheSequence(const Box<Value>& box, std::int64_t keys) {
    std::map<std::int64_t, std::int64_t> writeOfKey;
    std::int64_t last = -1;
    for (std::size_t i = 0; i < box.length(); ++i) {
        const std::string value = box.getAt(i).asString();
        const std::int64_t write = std::stoll(value.substr(0, value.find(':')));
        ASSERT_EQ(value, valueFor(write));
        writeOfKey[write % keys] = write;
        last = std::max(last, write);
    }
    const std::int64_t n = last + 1;
    ASSERT_EQ(box.length(), static_cast<std::size_t>(std::min(n, keys)));
    for (const auto& [key, write] : writeOfKey) {
        // The last write of this key among the first n.
        EXPECT_EQ(write, key + (n - 1 - key) / keys * keys) << "key " << key;
    }
}

// Set ZORV_KILL_RUNS to kill more often (200 for the full check).
int killRuns() {
    const char* runs = std::getenv("ZORV_KILL_RUNS");
    return runs ? std::atoi(runs) : 20;
}

// The seed of the kill moments: ZORV_KILL_SEED replays a run whose seed a failure printed.
std::uint32_t killSeed() {
    const char* seed = std::getenv("ZORV_KILL_SEED");
    return seed ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10))
                : std::random_device{}();
}

struct KilledWriter {
    const char* name;
    const char* mode;  // the helper's loop
    std::int64_t keys;
};

class KilledWriterTest : public SecondProcessTest,
                         public ::testing::WithParamInterface<KilledWriter> {};

TEST_P(KilledWriterTest, ReopensToAPrefixOfItsWrites) {
    const KilledWriter& writer = GetParam();
    const std::uint32_t seed = killSeed();
    SCOPED_TRACE(::testing::Message() << "replay with ZORV_KILL_SEED=" << seed);
    std::mt19937 random(seed);
    std::int64_t lastSeen = 0;
    for (int run = 0; run < killRuns(); ++run) {
        {
            ChildProcess child({ZORV_BOX_HELPER, writer.mode, platform::utf8Text(dir),
                                run % 2 == 0 ? "await" : "queue"});
            // Let it get a random distance into the sequence, then kill it mid-stride.
            const int reports = std::uniform_int_distribution<int>(1, 6)(random);
            for (int i = 0; i < reports; ++i) ASSERT_TRUE(child.readLine().has_value());
            volatile int spin = std::uniform_int_distribution<int>(0, 200000)(random);
            while (spin > 0) spin = spin - 1;
            child.kill();
            EXPECT_EQ(child.waitForExit(), -1);
        }
        Box<Value> box = open(kKillBox);
        expectPrefixOfTheSequence(box, writer.keys);
        if (HasFatalFailure() || HasNonfatalFailure()) {
            FAIL() << "after run " << run;
        }
        lastSeen = static_cast<std::int64_t>(box.length());
        wait(box.close());
        // Each run starts the sequence over in a fresh folder.
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::filesystem::remove(entry.path());
        }
    }
    EXPECT_GT(lastSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kill, KilledWriterTest,
    ::testing::Values(KilledWriter{"Writing", "write-loop", kKeyCount},
                      // A few keys overwritten again and again: killed during compactions too.
                      KilledWriter{"Compacting", "compact-loop", kCompactingKeyCount}),
    [](const auto& info) { return info.param.name; });

#endif

}  // namespace
}  // namespace zorv::testing

#endif
