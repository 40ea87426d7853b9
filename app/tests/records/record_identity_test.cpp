// Every tag, task and quote has an identifier that it keeps. A folder written before records had
// identifiers opens as it was; its records are given identifiers in memory at once and written
// back in one batch; from then on the next opening, a restore, export and import and undo and
// redo all show the same identifiers, and the files still read, with the texts they had, for a
// reader that knows only the fields records had before.

#include <gtest/gtest.h>
#include <zorv/binary_reader.h>
#include <zorv/box_file_reader.h>
#include <zorv/box_name.h>
#include <zorv/type_adapter.h>
#include <zorv/type_registry.h>
#include <zorv/zorv.h>

#include <QFile>
#include <QProcess>
#include <map>
#include <set>
#include <string>

#include "features/boxes/record_identities.h"
#include "independent_encoder.h"
#include "records/recorded_change.h"
#include "store_fixture.h"

namespace zephron {
namespace {

using E = IndependentEncoder;

// The bytes of one task with fields 0 to 4 and no identifier among them. The 35 belongs to the
// adapter registered as 3 in readTheOldWay: the ids in the file's bytes are 32 higher than those
// the adapters give, so 34 goes with 2 and 32 with 0.
QByteArray oldTask(const QByteArray& title, bool done) {
    return E::record(35, {{0, E::text(title)},
                          {1, E::text("none")},
                          {2, E::text("none")},
                          {3, E::text("2024-05-01 09:00:00.000")},
                          {4, E::boolean(done)}});
}

// The tasks lie inside field 0 of their tag, not in entries of their own, so reading one tag also
// runs the task adapter for each of its tasks.
QByteArray oldTag(const QByteArray& name, std::initializer_list<QByteArray> tasks) {
    return E::record(34, {{0, E::list(tasks)},
                          {1, E::text("assets/rath_glow.png")},
                          {2, E::text("assets/rath_border.png")},
                          {3, E::text("2024-05-01 09:00:00.000")},
                          {4, E::text(name)},
                          {5, E::integer(1)}});
}

QByteArray oldQuote(const QByteArray& text) {
    return E::record(32, {{0, E::text(text)},
                          {1, E::text("assets/alien3.png")},
                          {2, E::text("2024-05-02 10:00:00.000")}});
}

// A record as a reader sees it that knows only the fields records had before identifiers.
class OldRecord final : public zorv::Object {
  public:
    // Kept by field index. An index the record lacked is absent here and at() throws for it, so a
    // lost field is not taken for an empty one.
    std::map<int, zorv::Value> fields;
    std::string typeName() const override { return "OldRecord"; }
};

// Reads a record as a count followed by pairs of index and value, and keeps the pairs up to the
// last index it was told of. One class thus serves for the old tag, task and quote, each with its
// own type id and limit.
class OldLayoutAdapter final : public zorv::TypeAdapter<OldRecord> {
  public:
    OldLayoutAdapter(int typeId, int lastKnownIndex) : typeId_(typeId), last_(lastKnownIndex) {}
    int typeId() const override { return typeId_; }
    std::shared_ptr<OldRecord> read(zorv::BinaryReader& reader) override {
        auto record = std::make_shared<OldRecord>();
        const int count = reader.readByte();
        for (int i = 0; i < count; ++i) {
            const int index = reader.readByte();
            // The value is read even when its index is too high, because reading it is what moves
            // the reader on to the next index. Without the call the rest of the record would be
            // misread.
            zorv::Value value = reader.read();
            if (index <= last_) record->fields[index] = std::move(value);
        }
        return record;
    }
    void write(zorv::BinaryWriter&, const OldRecord&) override {}

  private:
    int typeId_;
    int last_;
};

// What the old reader reads of the folder's tags and quotes: "tag NAME: TITLE TITLE+ …" (+ for a
// task done) and "quote TEXT".
std::set<std::string> readTheOldWay(const std::filesystem::path& folder) {
    // A registry of its own keeps the app's adapters, which know the identifiers, out of this
    // reading.
    zorv::TypeRegistryImpl registry;
    registry.registerAdapter<OldRecord>(std::make_shared<OldLayoutAdapter>(2, 5));
    registry.registerAdapter<OldRecord>(std::make_shared<OldLayoutAdapter>(3, 4));
    registry.registerAdapter<OldRecord>(std::make_shared<OldLayoutAdapter>(0, 2));
    std::set<std::string> seen;
    zorv::BoxFileReader(zorv::boxFilePath(folder, "tags"), registry)
        .scanEntries([&](zorv::BoxFileFrame&& frame) {
            const auto& fields = frame.value.as<OldRecord>()->fields;
            std::string tag = "tag " + fields.at(4).asString() + ":";
            for (const zorv::Value& task : fields.at(0).asList()) {
                const auto& taskFields = task.as<OldRecord>()->fields;
                tag += " " + taskFields.at(0).asString() + (taskFields.at(4).asBool() ? "+" : "");
            }
            // A set leaves out the keys and the order of the entries, so two readings are compared
            // by their texts alone.
            seen.insert(tag);
        });
    zorv::BoxFileReader(zorv::boxFilePath(folder, "quotes"), registry)
        .scanEntries([&](zorv::BoxFileFrame&& frame) {
            seen.insert("quote " + frame.value.as<OldRecord>()->fields.at(0).asString());
        });
    return seen;
}

// Every identifier in the open boxes, by what it names.
std::map<std::string, std::string> identifiers() {
    // Two records of one kind with the same text would share an entry here. The texts written in
    // SetUp are all different, so no record hides another.
    std::map<std::string, std::string> ids;
    for (const auto& tag : Boxes::getTags().values()) {
        ids["tag " + tag->tagName] = tag->uid;
        for (const auto& task : tag->tasks) ids["task " + task->title] = task->uid;
    }
    for (const auto& quote : Boxes::getQuotes().values())
        ids["quote " + quote->quoteText] = quote->uid;
    return ids;
}

class RecordIdentityTest : public ::testing::Test {
  protected:
    // Writes the box files directly with no box open, so the records have the old layout. The
    // history is emptied before the test as well as after it, because it is shared by the tests in
    // the process.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        write("tags", E::frame(E::intKey(0),
                               oldTag("Home", {oldTask("Sow", false), oldTask("Water", true)})) +
                          E::frame(E::intKey(1), oldTag("Work", {oldTask("File", false)})));
        write("quotes", E::frame(E::intKey(0), oldQuote("Be kind")));
        changeHistory().clear();
    }
    void TearDown() override {
        // The boxes are closed while the folder still exists; folder_ removes it when the fixture
        // is destroyed.
        storetest::closeAllBoxes();
        changeHistory().clear();
    }

    std::filesystem::path folder() const { return folder_.path().toStdString(); }
    void write(const char* box, const QByteArray& content) {
        QFile file(QString::fromStdString((folder() / (std::string(box) + ".zorv")).string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray contentOf(const char* box) const {
        QFile file(QString::fromStdString((folder() / (std::string(box) + ".zorv")).string()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    void open(const QString& in) {
        waitOnEventLoop(openStartupBoxes(in, storetest::testExecutor()));
    }
    // Closing first means that what is read afterwards must come from the files and not from the
    // records in memory.
    void reopen() {
        storetest::closeAllBoxes();
        open(folder_.path());
    }

    QTemporaryDir folder_;
};

TEST_F(RecordIdentityTest, ARecordIsGivenAnIdentifierOnceAndKeepsItForGood) {
    const QByteArray tagsBefore = contentOf("tags");
    const std::set<std::string> textsBefore = readTheOldWay(folder());
    open(folder_.path());

    const std::map<std::string, std::string> given = identifiers();
    // Two tags, three tasks and one quote make 6.
    ASSERT_EQ(given.size(), 6u);
    std::set<std::string> distinct;
    for (const auto& [what, uid] : given) {
        EXPECT_EQ(uid.size(), 36u) << what;
        distinct.insert(uid);
    }
    EXPECT_EQ(distinct.size(), given.size());
    EXPECT_EQ(contentOf("tags"), tagsBefore) << "nothing is written before the backup";

    // Until this call the identifiers exist in memory only. The reopening below can find the same
    // ones because writeBack has stored them.
    waitOnEventLoop(missingIdentities().writeBack(storetest::testExecutor()));
    storetest::settle();
    EXPECT_TRUE(missingIdentities().empty());
    reopen();
    EXPECT_EQ(identifiers(), given) << "the next opening";
    EXPECT_TRUE(missingIdentities().empty()) << "none is given twice";
    EXPECT_EQ(readTheOldWay(folder()), textsBefore) << "an old reader reads the same texts";

    // A snapshot taken now, changes undone and redone, and the snapshot restored.
    const zorv::Snapshot snapshot =
        waitOnEventLoop(zorv::Zorv().writeSnapshot(std::chrono::system_clock::now()));
    for (int i = 0; i < 50; ++i) {
        const auto tag = Boxes::getTags().getAt(static_cast<std::size_t>(i % 2));
        RecordedChange change;
        // edit comes before the new name is set and commit after it, so that the change spans the
        // two states that undo and redo move between.
        change.edit(*tag);
        tag->tagName += "!";
        change.commit(QStringLiteral("Tag renamed"));
    }
    for (int i = 0; i < 50; ++i) changeHistory().undo();
    for (int i = 0; i < 50; ++i) changeHistory().redo();
    storetest::settle();
    // Each of the two tags has been renamed 25 times and ends in 25 exclamation marks after the
    // redo, so a map by name would no longer match given. The identifiers are compared without the
    // names.
    std::set<std::string> uids;
    for (const auto& tag : Boxes::getTags().values()) uids.insert(tag->uid);
    EXPECT_EQ(uids, (std::set<std::string>{given.at("tag Home"), given.at("tag Work")}))
        << "after 100 steps of undo and redo";
    // The boxes are closed before the restore so that the files are not replaced under open boxes.
    storetest::closeAllBoxes();
    zorv::restoreSnapshot(folder(), snapshot.name, std::chrono::system_clock::now());
    open(folder_.path());
    // The names are part of the keys, so this also checks that the restored tags have lost their
    // exclamation marks.
    EXPECT_EQ(identifiers(), given) << "a restore";
}

TEST_F(RecordIdentityTest, ExportAndImportCarryTheIdentifiers) {
    open(folder_.path());
    // The export runs in another process, which sees the folder and not this one's memory, so the
    // identifiers have to be stored and the boxes closed before it starts.
    waitOnEventLoop(missingIdentities().writeBack(storetest::testExecutor()));
    const std::map<std::string, std::string> given = identifiers();
    storetest::closeAllBoxes();

    QProcess exporting;
    exporting.start(QStringLiteral(ZEPHRON_DATA_BINARY), {"export", "--dir", folder_.path()});
    // waitForFinished gives up after 60 seconds, and the ASSERT then ends the test before an exit
    // code is asked for.
    ASSERT_TRUE(exporting.waitForFinished(60000));
    ASSERT_EQ(exporting.exitCode(), 0);
    QTemporaryDir elsewhere;
    QFile document(elsewhere.filePath("export.json"));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write(exporting.readAllStandardOutput());
    // Closing flushes the buffered text, so the importing process finds the whole document.
    document.close();
    QTemporaryDir fresh;
    QProcess importing;
    importing.start(QStringLiteral(ZEPHRON_DATA_BINARY),
                    {"import", document.fileName(), "--dir", fresh.path()});
    ASSERT_TRUE(importing.waitForFinished(60000));
    ASSERT_EQ(importing.exitCode(), 0) << importing.readAllStandardError().toStdString();

    // The import went into an empty folder, so matching identifiers can only have come from the
    // document.
    open(fresh.path());
    EXPECT_EQ(identifiers(), given);
    EXPECT_TRUE(missingIdentities().empty());
}

}  // namespace
}  // namespace zephron
