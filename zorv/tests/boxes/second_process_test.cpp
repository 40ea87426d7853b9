// What another process sees: the lock of an open box, and a writer killed at random moments.

#include <cstdlib>
#include <map>

#include "box_test_support.h"
#include "child_process.h"
#include "helpers/kill_writes.h"

#ifdef ZORV_HAVE_CHILD_PROCESS

namespace zorv::testing {
namespace {

using SecondProcessTest = StoreTest;

TEST_F(SecondProcessTest, LockedBoxCannotBeOpenedByAnotherProcess) {
    Box<Value> box = open("user");
    {
        ChildProcess other({ZORV_BOX_HELPER, "try-open", dir.string(), "USER"});
        const auto message = other.readLine();
        EXPECT_EQ(other.waitForExit(), 3) << message.value_or("");
        EXPECT_NE(message.value_or("").find("user.lock"), std::string::npos);
    }
    // The failed opening removed nothing of ours.
    EXPECT_TRUE(std::filesystem::exists(file("user.lock")));
    wait(box.put("still", "mine"));

    wait(box.close());
    ChildProcess after({ZORV_BOX_HELPER, "try-open", dir.string(), "user"});
    EXPECT_EQ(after.readLine(), "opened");
    EXPECT_EQ(after.waitForExit(), 0);
}

// The writes a box holds after a kill must be exactly the first n writes of the sequence, for
// some n: no write lost before a later one, no torn frame taken for data.
void expectPrefixOfTheSequence(const Box<Value>& box) {
    std::map<std::int64_t, std::int64_t> writeOfKey;
    std::int64_t last = -1;
    for (std::size_t i = 0; i < box.length(); ++i) {
        const std::string value = box.getAt(i).asString();
        const std::int64_t write = std::stoll(value.substr(0, value.find(':')));
        ASSERT_EQ(value, valueFor(write));
        writeOfKey[write % kKeyCount] = write;
        last = std::max(last, write);
    }
    const std::int64_t n = last + 1;
    ASSERT_EQ(box.length(), static_cast<std::size_t>(std::min(n, kKeyCount)));
    for (const auto& [key, write] : writeOfKey) {
        // The last write of this key among the first n.
        EXPECT_EQ(write, key + (n - 1 - key) / kKeyCount * kKeyCount) << "key " << key;
    }
}

// Set ZORV_KILL_RUNS to kill more often (200 for the full check).
int killRuns() {
    const char* runs = std::getenv("ZORV_KILL_RUNS");
    return runs ? std::atoi(runs) : 20;
}

TEST_F(SecondProcessTest, KilledWriterLeavesAPrefixOfItsWrites) {
    std::mt19937 random(std::random_device{}());
    std::int64_t lastSeen = 0;
    for (int run = 0; run < killRuns(); ++run) {
        {
            ChildProcess writer(
                {ZORV_BOX_HELPER, "write-loop", dir.string(), run % 2 == 0 ? "await" : "queue"});
            // Let it get a random distance into the sequence, then kill it mid-stride.
            const int reports = std::uniform_int_distribution<int>(1, 6)(random);
            for (int i = 0; i < reports; ++i) ASSERT_TRUE(writer.readLine().has_value());
            volatile int spin = std::uniform_int_distribution<int>(0, 200000)(random);
            while (spin > 0) spin = spin - 1;
            writer.kill();
            EXPECT_EQ(writer.waitForExit(), -1);
        }
        Box<Value> box = open(kKillBox);
        expectPrefixOfTheSequence(box);
        if (HasFatalFailure() || HasNonfatalFailure()) {
            FAIL() << "after run " << run;
        }
        lastSeen = static_cast<std::int64_t>(box.length());
        wait(box.close());
        // Each run starts the sequence over in a fresh file.
        std::filesystem::remove(file(std::string(kKillBox) + ".zorv"));
    }
    EXPECT_GT(lastSeen, 0);
}

}  // namespace
}  // namespace zorv::testing

#endif
