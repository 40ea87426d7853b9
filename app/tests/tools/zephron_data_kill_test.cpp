// zephron-data restore and import killed at random moments: whatever the moment, the next opening
// of the folder, by the program or by the tool, finds the boxes as they were or as the command
// makes them, never some of each.

#include <gtest/gtest.h>
#include <zorv/zorv.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "independent_encoder.h"

namespace zephron {
namespace {

using E = IndependentEncoder;
// A folder's box files (and compaction files, which count as its boxes too): name, bytes.
using BoxFiles = std::map<QString, QByteArray>;

QByteArray readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

BoxFiles boxFilesIn(const QString& dir) {
    BoxFiles files;
    for (const QString& name : QDir(dir).entryList({"*.zorv", "*.zorvc"}, QDir::Files)) {
        files[name] = readFile(QDir(dir).filePath(name));
    }
    return files;
}

void writeBoxFiles(const QString& dir, const BoxFiles& files) {
    ASSERT_TRUE(QDir().mkpath(dir));
    for (const auto& [name, bytes] : files) writeFile(QDir(dir).filePath(name), bytes);
}

// Box files of the state `version`, one per name, each a few entries long.
BoxFiles stateOf(char version, std::initializer_list<const char*> boxes) {
    BoxFiles files;
    int count = 1;
    for (const char* box : boxes) {
        QByteArray frames;
        ++count;
        for (int key = 0; key < count; ++key) {
            frames += E::frame(E::intKey(key), E::text(QByteArray(box) + ' ' + version +
                                                       QByteArray(key * 7, version)));
        }
        files[QString(box) + ".zorv"] = frames;
    }
    return files;
}

int killRuns() {
    const char* runs = std::getenv("ZEPHRON_KILL_RUNS");
    return runs ? std::atoi(runs) : 100;
}

struct KilledCommand {
    const char* name;
    QStringList (*arguments)(const QString& folder, const QString& document);
};

class KilledReplacementTest : public ::testing::TestWithParam<KilledCommand> {
  protected:
    // The old state: "tags" and "quotes" are replaced, "extra" removed, "fresh" brought.
    const BoxFiles old_ = stateOf('a', {"tags", "quotes", "extra"});
    QTemporaryDir scratch_;
};

// The snapshot a restore brings back, in the folder's "backups".
constexpr const char* kSnapshot = "2020-01-01-000000";

TEST_P(KilledReplacementTest, LeavesTheOldStateOrTheNewOneAfterTheNextOpening) {
    const char* seedText = std::getenv("ZEPHRON_KILL_SEED");
    const std::uint32_t seed = seedText
                                   ? static_cast<std::uint32_t>(std::strtoul(seedText, nullptr, 10))
                                   : std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "replay with ZEPHRON_KILL_SEED=" << seed);
    std::mt19937 random(seed);

    // What the command makes of the old state, run to its end once.
    const QString model = QDir(scratch_.path()).filePath("model");
    const QString document = QDir(scratch_.path()).filePath("export.json");
    const BoxFiles snapshot = stateOf('b', {"tags", "quotes", "fresh"});
    writeFile(document,
              "{\"zephronExport\": 1, \"boxes\": {\"tags\": [{\"key\": 0, \"value\": \"t\"}], "
              "\"quotes\": [{\"key\": 0, \"value\": \"q\"}, {\"key\": 1, \"value\": null}], "
              "\"fresh\": [{\"key\": \"k\", \"value\": [1, 2]}]}}");
    const auto prepare = [&](const QString& folder) {
        writeBoxFiles(folder, old_);
        writeBoxFiles(QDir(folder).filePath(QString("backups/") + kSnapshot), snapshot);
    };
    prepare(model);
    QProcess whole;
    whole.start(QStringLiteral(ZEPHRON_DATA_BINARY), GetParam().arguments(model, document));
    ASSERT_TRUE(whole.waitForFinished(60000));
    ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    const BoxFiles made = boxFilesIn(model);
    ASSERT_NE(made, old_);

    // The kill falls somewhere from the first lock the command takes to a little past its end,
    // wherever its end lies on this machine: the spin's bound shrinks when the command ended
    // before the kill, and grows when it did not.
    // A run that is killed never gets to the leak check at exit; one that is not would spend most
    // of its time there, which the tool's other tests do.
    QProcessEnvironment killedEnvironment = QProcessEnvironment::systemEnvironment();
    killedEnvironment.insert("ASAN_OPTIONS",
                             killedEnvironment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    std::uint64_t spinBound = 1 << 22;
    int oldSeen = 0, madeSeen = 0;
    for (int run = 0; run < killRuns(); ++run) {
        const QString folder = QDir(scratch_.path()).filePath(QString("run-%1").arg(run));
        prepare(folder);
        QProcess tool;
        tool.setProcessEnvironment(killedEnvironment);
        tool.start(QStringLiteral(ZEPHRON_DATA_BINARY), GetParam().arguments(folder, document));
        ASSERT_TRUE(tool.waitForStarted());
        const QString firstLock = QDir(folder).filePath("extra.lock");
        while (!QFileInfo::exists(firstLock) && !tool.waitForFinished(0)) {
        }
        volatile std::uint64_t spin =
            std::uniform_int_distribution<std::uint64_t>(0, spinBound)(random);
        while (spin > 0) spin = spin - 1;
        tool.kill();
        tool.waitForFinished();
        const bool ended = tool.exitStatus() == QProcess::NormalExit;
        spinBound = ended ? spinBound * 3 / 4 : spinBound * 9 / 8;

        // The next opening: the program's (a box opened through the store), or now and then the
        // tool's, which costs a process.
        if (run % 10 != 9) {
            zorv::RunLoop loop;
            zorv::ZorvImpl store;
            store.init(std::filesystem::path(folder.toStdU16String()), loop);
            zorv::Box<zorv::Value> tags = zorv::waitFor(loop, store.openBox<zorv::Value>("tags"));
            zorv::waitFor(loop, tags.close());
        } else {
            QProcess dump;
            dump.start(QStringLiteral(ZEPHRON_DATA_BINARY), {"dump", "tags", "--dir", folder});
            ASSERT_TRUE(dump.waitForFinished(60000));
            EXPECT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
        }
        const BoxFiles found = boxFilesIn(folder);
        EXPECT_TRUE(found == old_ || found == made)
            << "run " << run << (ended ? ", ended before the kill" : ", killed") << ": "
            << QDir(folder).entryList(QDir::Files).join(' ').toStdString();
        oldSeen += found == old_ ? 1 : 0;
        madeSeen += found == made ? 1 : 0;
        if (HasFailure()) FAIL() << "after run " << run;
        QDir(folder).removeRecursively();
    }
    // Kills fell on both sides of the command's commit.
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(madeSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(
    ZephronData, KilledReplacementTest,
    ::testing::Values(KilledCommand{"Restore",
                                    [](const QString& folder, const QString&) {
                                        return QStringList{"restore", kSnapshot, "--dir", folder};
                                    }},
                      KilledCommand{"Import",
                                    [](const QString& folder, const QString& document) {
                                        return QStringList{"import", document, "--dir", folder};
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zephron
