// zephron-data's snapshots and export document, driven through the binary: the document's round
// trip on box files the store wrote and on box files an encoder of the test's own wrote, and the
// writing commands refusing a folder that a running program holds.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <bit>
#include <cstring>
#include <map>
#include <sys/stat.h>

#include "features/boxes/boxes.h"
#include "independent_encoder.h"
#include "platform/file.h"
#include "store_fixture.h"

namespace zephron {
namespace {

// Runs the data tool as a separate process on temporary folders and checks its exit status, its
// two output streams and the box files it leaves behind. An encoder independent of the store
// builds the sample boxes; a test writes them into its folder, runs commands and compares bytes or
// printed text. Snapshot names and export documents taken from one run's standard output become
// arguments of later runs. Two parameterised suites extend the common fixture, one with boxes an
// export must hold or name, the other with documents an import must refuse. A further fixture lets
// the program's own store write the files, which must be closed before the tool runs.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// The two streams stay apart so that tests can require an empty standard output from a refused
// command. A run longer than a minute is recorded as a failure, but the function still returns
// what it has.
ToolRun zephronData(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(ZEPHRON_DATA_BINARY), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitCode(), tool.readAllStandardOutput().toStdString(),
            tool.readAllStandardError().toStdString()};
}

// The snapshot a run of `backup` names: {"snapshot": NAME, …}.
QString snapshotNamed(const ToolRun& backup) {
    // The prefix is 14 characters long, so the name runs from index 14 to the next quote: for a
    // 17-character name that quote is at 31, and 31 - 14 gives the length. The output must start
    // with this prefix, so callers first assert that the backup succeeded.
    const std::size_t from = std::string_view("{\"snapshot\": \"").size();
    return QString::fromStdString(backup.out.substr(from, backup.out.find('"', from) - from));
}

// An ASSERT cannot be used in a function that returns a value, so a file that does not open
// records a failure and yields empty bytes.
QByteArray readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Opening for writing truncates, so an existing box file is replaced as a whole. The file is
// closed on return, which puts the content on disk before the tool is started. A failed ASSERT
// leaves this helper only; the calling test goes on.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

using E = IndependentEncoder;

// A task record as it sits inside a tag's list. Only the title and the done flag vary; the two
// dates and the null field are fixed, so that every sample also carries a null inside a nested
// record.
QByteArray task(const QByteArray& title, bool done) {
    return E::record(35, {{0, E::text(title)},
                          {1, E::text("2024-05-13 18:00")},
                          {2, E::null()},
                          {3, E::text("2024-05-01 09:00:00.000")},
                          {4, E::boolean(done)}});
}

// Every value kind, in key order, and the program's records as the program reads them, one with a
// field no record type knows, and a value no reader can decode.
std::map<QString, QByteArray> independentBoxFiles() {
    // A negative quiet NaN with payload 0x123. A JSON number cannot express it, so it shows
    // whether the export keeps the exact bits instead of some NaN.
    const double nanWithPayload = std::bit_cast<double>(std::uint64_t{0xfff8000000000123});
    QByteArray misc;
    misc += E::frame(E::intKey(0), E::null());
    // This is -2^53, the edge of the range in which a double represents every integer exactly.
    misc += E::frame(E::intKey(1), E::integer(-9007199254740992));
    misc += E::frame(E::intKey(2), E::number(nanWithPayload));
    // Negative zero compares equal to 0.0, so only a comparison of bytes or text notices a lost
    // sign.
    misc += E::frame(E::intKey(3), E::number(-0.0));
    misc += E::frame(E::intKey(4), E::number(-std::numeric_limits<double>::infinity()));
    misc += E::frame(E::intKey(5), E::number(0.1));
    misc += E::frame(E::intKey(6), E::boolean(true));
    // The tab and the quotes need escaping in JSON. The four-byte character is a surrogate pair in
    // UTF-16, and the last one, U+E000, is the first code point after the surrogate range.
    misc += E::frame(E::intKey(7), E::text("tab\t\"quote\" \xF0\x9F\x91\xBD \xEE\x80\x80"));
    // The length is given because the first byte is a NUL, at which a plain C string would end.
    misc += E::frame(E::intKey(8), E::bytes(QByteArray("\x00\xFF\x7F", 3)));
    misc += E::frame(E::intKey(9), E::intList({0, -1, 4611686018427387904}));
    misc += E::frame(E::intKey(10), E::doubleList({1.5, std::numeric_limits<double>::infinity()}));
    misc += E::frame(E::intKey(11), E::boolList({true, false}));
    misc += E::frame(E::intKey(12), E::textList({"a", "", "\xC3\xA9"}));
    misc += E::frame(E::intKey(13), E::list({E::integer(1), E::list({E::null(), E::text("deep")}),
                                             E::map({{E::integer(2), E::boolean(false)}})}));
    // The keys are of three kinds and in no sorted order, so a round trip that sorted the entries
    // or turned the keys into text would change the bytes.
    misc += E::frame(E::intKey(14), E::map({{E::text("b"), E::integer(1)},
                                            {E::integer(7), E::text("seven")},
                                            {E::null(), E::bytes("")}}));
    misc += E::frame(E::intKey(15), E::recordList("tags", {E::intKey(0), E::textKey("x")}));
    // Milliseconds since 1970: read as a wall time, 13 May 2024, 08:00:00.123.
    misc += E::frame(E::intKey(16), E::localTime(1715587200123));
    // One day before 1970, so that a negative time is covered as well.
    misc += E::frame(E::intKey(17), E::utcTime(-86400000, true));
    misc += E::frame(E::intKey(18), E::utcTime(1715587200999, false));
    misc += E::frame(E::intKey(19), E::bigInt("-123456789012345678901234567890"));
    // Fields 3 to 6 are absent while field 7 is present and null: the round trip must keep an
    // absent field distinct from a null one.
    misc += E::frame(E::intKey(20), E::record(32, {{0, E::text("q")},
                                                   {1, E::text("assets/alien1.png")},
                                                   {2, E::text("2024-05-02 10:00:00.000")},
                                                   {7, E::null()}}));
    // A value no reader can decode: text that is no UTF-8.
    misc += E::frame(E::intKey(21), E::text("\xFF not UTF-8"));
    // 4294967295 is 2^32 - 1, the largest value of an unsigned 32-bit key. The text keys follow
    // the integer keys, and the empty text is a key like any other. With keys 0 to 21 before them,
    // these three bring the box to 25 entries.
    misc += E::frame(E::intKey(4294967295u), E::text("largest key"));
    misc += E::frame(E::textKey(""), E::text("empty key"));
    misc += E::frame(E::textKey("\xE2\x9C\x93"), E::list({}));

    QByteArray tags;
    // Two task records nest in the tag's list, and field numbers 6 to 8 are left out before the
    // unknown field 9, so the export must write field numbers and not just positions.
    tags +=
        E::frame(E::intKey(0), E::record(34, {{0, E::list({task("one", false), task("two", true)})},
                                              {1, E::text("assets/rath_glow.png")},
                                              {2, E::text("assets/rath_border.png")},
                                              {3, E::text("2024-05-01 09:00:00.000")},
                                              {4, E::text("Work \xF0\x9F\x9A\x80")},
                                              {5, E::integer(1)},
                                              {9, E::text("a field the program does not know")}}));
    QByteArray quotes;
    // The only entry has key 3, so an import that numbered entries afresh from 0 would be noticed.
    quotes += E::frame(E::intKey(3), E::record(32, {{0, E::text("Be kind")},
                                                    {1, E::text("assets/alien3.png")},
                                                    {2, E::text("2024-05-02 10:00:00.000")}}));
    return {{"misc", misc}, {"tags", tags}, {"quotes", quotes}};
}

// Each test gets a folder of its own, since googletest builds a new fixture object for every test.
// Boxes are placed there as plain files and the tool is pointed at it with --dir.
class ZephronDataBackupTest : public ::testing::Test {
  protected:
    QString dir() const { return folder_.path(); }
    QString path(const QString& name) const { return QDir(dir()).filePath(name); }

    ToolRun run(QStringList arguments) {
        arguments << "--dir" << dir();
        return zephronData(arguments);
    }
    // What `dump` prints of every box of `boxes`.
    std::map<QString, std::string> dumps(const QStringList& boxes) {
        std::map<QString, std::string> printed;
        for (const QString& box : boxes) {
            const ToolRun dump = run({"dump", box});
            EXPECT_EQ(dump.status, 0) << dump.err;
            printed[box] = dump.out;
        }
        return printed;
    }
    // export → import → export: the same document, the same dumps, and no half-done box.
    void expectExactRoundTrip(const QStringList& boxes) {
        // Taken before the import, which rewrites the box files; afterwards there would be nothing
        // left to compare with.
        const auto dumpsBefore = dumps(boxes);
        const ToolRun first = run({"export"});
        ASSERT_EQ(first.status, 0) << first.err;
        // The document lies in the same folder as the boxes. The second export must still equal
        // the first, so its presence there must not count as a box.
        writeFile(path("export.json"), QByteArray::fromStdString(first.out));
        const ToolRun imported = run({"import", path("export.json")});
        ASSERT_EQ(imported.status, 0) << imported.err;
        // The folder already held boxes, so the import must report the snapshot it took of them
        // before replacing them.
        EXPECT_NE(imported.out.find("\"snapshotBefore\""), std::string::npos) << imported.out;
        const ToolRun second = run({"export"});
        ASSERT_EQ(second.status, 0) << second.err;
        EXPECT_EQ(second.out, first.out);
        EXPECT_EQ(dumps(boxes), dumpsBefore);

        // Into an empty folder too: the same document comes out.
        QTemporaryDir other;
        // In the first folder, content the document lacks could survive from the old files. Here
        // the document is the only source, so an equal export shows that it carries everything.
        ASSERT_EQ(zephronData({"import", path("export.json"), "--dir", other.path()}).status, 0);
        EXPECT_EQ(zephronData({"export", "--dir", other.path()}).out, first.out);
    }

    QTemporaryDir folder_;
};

TEST_F(ZephronDataBackupTest, ExportImportIsExactOnIndependentlyWrittenFilesOfEveryKind) {
    const auto files = independentBoxFiles();
    for (const auto& [box, bytes] : files) writeFile(path(box + ".zorv"), bytes);
    expectExactRoundTrip({"misc", "tags", "quotes"});
    // The files written back hold the very bytes the encoder wrote: nothing was rounded,
    // reordered or dropped, the unknown record field included.
    for (const auto& [box, bytes] : files) {
        // Byte equality is stricter than equal documents: a loss that export repeats each time
        // would leave two exports equal, but not these files.
        EXPECT_EQ(readFile(path(box + ".zorv")), bytes) << box.toStdString();
    }
    const ToolRun document = run({"export"});
    EXPECT_NE(document.out.find("{\"double\": \"NaN\", \"bits\": \"0xfff8000000000123\"}"),
              std::string::npos);
    // The encoder was given 1715587200999 milliseconds. The document counts microseconds, hence
    // the three added zeros, and it keeps the flag that the time is not UTC.
    EXPECT_NE(document.out.find("{\"dateTime\": {\"microseconds\": 1715587200999000, \"utc\": "
                                "false}}"),
              std::string::npos);
    EXPECT_NE(document.out.find("[9, \"a field the program does not know\"]"), std::string::npos);
    // The undecodable value travels as the hex of its raw bytes. After the first byte comes
    // 0b000000, the little-endian length 11 of the text, and then ff, the text's first byte.
    EXPECT_NE(document.out.find("{\"unreadable\": \"040b000000ff"), std::string::npos)
        << document.out;
}

// Here the store itself writes the box files, through the same calls the program uses, so the
// round trip does not depend on the test's own encoder.
class ZephronDataStoreBackupTest : public storetest::StoreTest {};

TEST_F(ZephronDataStoreBackupTest, ExportImportIsExactOnTheProgramsOwnFiles) {
    // The quotes and the line break in the title need escaping in the document and in the dump.
    auto tag = storetest::makeTag("Say \"hi\"\n", {storetest::makeTask("2024-05-13 18:00")});
    addTag(tag);
    // This second tag gets key 1 and is deleted again, so the box file comes from a box that has
    // seen a deletion as well as additions.
    addTag(storetest::makeTag("gone"));
    waitOnEventLoop(Boxes::getTags().deleteKey(1));
    waitOnEventLoop(Boxes::getQuotes().add(
        std::make_shared<QuotesModel>("q", "assets/alien3.png", "2024-05-02 10:00:00.000")));
    setUsername("Ben");
    // The import refuses a folder with a box open in a program, and this process is that program,
    // so the boxes must be closed first.
    storetest::closeAllBoxes();

    const QString dir = folder_.path();
    const auto dumpOf = [&dir](const char* box) {
        return zephronData({"dump", box, "--dir", dir}).out;
    };
    const std::string tagsBefore = dumpOf("tags"), quotesBefore = dumpOf("quotes");
    const ToolRun first = zephronData({"export", "--dir", dir});
    ASSERT_EQ(first.status, 0) << first.err;
    writeFile(QDir(dir).filePath("export.json"), QByteArray::fromStdString(first.out));
    ASSERT_EQ(zephronData({"import", QDir(dir).filePath("export.json"), "--dir", dir}).status, 0);
    EXPECT_EQ(zephronData({"export", "--dir", dir}).out, first.out);
    EXPECT_EQ(dumpOf("tags"), tagsBefore);
    EXPECT_EQ(dumpOf("quotes"), quotesBefore);
    // This box has no dump from before the import. It is compared with the literal line, which
    // also fixes how a text key and a text value are printed.
    EXPECT_EQ(dumpOf("user"), "{\"key\": \"name\", \"value\": \"Ben\"}\n");
}

TEST_F(ZephronDataBackupTest, BackupListsAndRestoresAfterASnapshotOfWhatWasThere) {
    const auto files = independentBoxFiles();
    writeFile(path("tags.zorv"), files.at("tags"));
    const ToolRun backup = run({"backup"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    // The number is the count of entries: the tags box holds a single record.
    EXPECT_NE(backup.out.find("\"boxes\": {\"tags\": 1}"), std::string::npos) << backup.out;
    const std::string name = snapshotNamed(backup).toStdString();

    // Changed after the snapshot: the tags replaced, a new box.
    writeFile(path("tags.zorv"), files.at("quotes"));
    // This box is not in the snapshot, so the restore must remove its file, not merely put the
    // tags back.
    writeFile(path("misc.zorv"), files.at("misc"));
    const ToolRun restored = run({"restore", QString::fromStdString(name)});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(readFile(path("tags.zorv")), files.at("tags"));
    EXPECT_FALSE(QFile::exists(path("misc.zorv")));

    const ToolRun listed = run({"backups"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // This is the snapshot the restore took of the changed folder. misc has its 25 entries, and
    // tags counts 1 because its file then held the single entry of the quotes sample.
    EXPECT_NE(listed.out.find("\"misc\": 25, \"tags\": 1"), std::string::npos) << listed.out;
    // The snapshot the restore took first is of the same day; the restored one stays beside it.
    EXPECT_NE(listed.out.find(name + "\""), std::string::npos) << listed.out;

    // A name that matches no snapshot is a failed command: status 1, the reason on standard error
    // and nothing on standard output.
    const ToolRun unknown = run({"restore", "2001-01-01-000000"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.out.empty());
    EXPECT_NE(unknown.err.find("no snapshot"), std::string::npos) << unknown.err;
}

// One snapshot whose file is no box file: listed with its reason, refused, and the rest go on.
TEST_F(ZephronDataBackupTest, ADamagedSnapshotIsListedAsSuchAndTheOthersStayUsable) {
    const auto files = independentBoxFiles();
    writeFile(path("tags.zorv"), files.at("tags"));
    const ToolRun first = run({"backup"});
    ASSERT_EQ(first.status, 0) << first.err;
    // The box changes between the two backups, so the content found after a restore tells which
    // snapshot it came from.
    writeFile(path("tags.zorv"), files.at("quotes"));
    const ToolRun second = run({"backup"});
    ASSERT_EQ(second.status, 0) << second.err;
    const QString firstName = snapshotNamed(first), secondName = snapshotNamed(second);
    const QString damaged = path("backups/" + secondName + "/tags.zorv");
    // The snapshot's file is replaced by a folder of the same name, which is still listed under
    // that name but cannot be read as a box.
    ASSERT_TRUE(QFile::remove(damaged)) << secondName.toStdString();
    ASSERT_TRUE(QDir().mkdir(damaged));

    const ToolRun listed = run({"backups"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("{\"snapshot\": \"" + firstName.toStdString() + "\", \"time\": "),
              std::string::npos)
        << listed.out;
    // The whole tail of an entry is matched, so the intact snapshot must carry no reason, while
    // the damaged one shows no boxes and says why.
    EXPECT_NE(listed.out.find("\"boxes\": {\"tags\": 1}, \"damaged\": false}"), std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("\"boxes\": {}, \"damaged\": true, \"reason\": \"tags.zorv is a "
                              "folder"),
              std::string::npos)
        << listed.out;

    const ToolRun refused = run({"restore", secondName});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.empty()) << refused.out;
    EXPECT_NE(refused.err.find("tags.zorv is a folder"), std::string::npos) << refused.err;
    // The refusal has to come before anything in the folder changes: the tags box still holds what
    // was written after the first backup.
    EXPECT_EQ(readFile(path("tags.zorv")), files.at("quotes"));

    // A damaged snapshot must not block the next backup, nor the restore from an intact one.
    EXPECT_EQ(run({"backup"}).status, 0);
    const ToolRun restored = run({"restore", firstName});
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(readFile(path("tags.zorv")), files.at("tags"));
}

// A snapshot holding "TAGS.zorv", a name the store never writes, was listed with its tags while
// its restore took none and removed the folder's tags box.
TEST_F(ZephronDataBackupTest, TheListingSaysWhatARestoreDoes) {
    const auto files = independentBoxFiles();
    writeFile(path("tags.zorv"), files.at("tags"));
    const ToolRun backup = run({"backup"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    const QString name = snapshotNamed(backup);
    const QString folder = path("backups/" + name);
    // Only the case of the name changes. The file's content is still a valid box, so the refusal
    // rests on the name alone.
    ASSERT_TRUE(QFile::rename(folder + "/tags.zorv", folder + "/TAGS.zorv"));

    const ToolRun listed = run({"backups"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("\"boxes\": {}, \"damaged\": true, \"reason\": \"TAGS.zorv is no "
                              "box file the store writes"),
              std::string::npos)
        << listed.out;
    const ToolRun refused = run({"restore", name});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("TAGS.zorv"), std::string::npos) << refused.err;
    // The restore must refuse as a whole. Treating the snapshot as one without a tags box would
    // have deleted this file.
    EXPECT_EQ(readFile(path("tags.zorv")), files.at("tags"));
}

// The program refuses a box file whose last frame checks but holds a key no box file has, and
// advises restoring a snapshot: both ways back take the file as it is into the snapshot of what
// was there, reading none of it.
TEST_F(ZephronDataBackupTest, RestoreAndImportSetAsideAFileNoBoxCanRead) {
    const auto files = independentBoxFiles();
    writeFile(path("tags.zorv"), files.at("tags"));
    const ToolRun backup = run({"backup"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    // Exported while the tags file is still good, since the document has to supply the content
    // that the import puts back.
    writeFile(path("export.json"), QByteArray::fromStdString(run({"export"}).out));
    // A well-formed frame with a two-byte key and an empty value is appended. The length 2 is
    // explicit, and the hex escape ends before the x because x is no hex digit.
    const QByteArray unreadable = files.at("tags") + E::frame(QByteArray("\x07x", 2), {});

    for (const QStringList& command : {QStringList{"restore", snapshotNamed(backup)},
                                       QStringList{"import", path("export.json")}}) {
        // Each command replaces the file with a good one, so the unreadable file is written again
        // before the next command runs.
        writeFile(path("tags.zorv"), unreadable);
        const ToolRun done = run(command);
        ASSERT_EQ(done.status, 0) << command.join(' ').toStdString() << ": " << done.err;
        const std::string before = "\"snapshotBefore\": \"";
        // Skips past the field's opening quote; the name then runs to the next quote. The field is
        // not at the start of the output, so its position has to be searched for.
        const std::size_t at = done.out.find(before) + before.size();
        const QString name =
            QString::fromStdString(done.out.substr(at, done.out.find('"', at) - at));
        // The snapshot holds the file byte for byte, the unreadable last frame included, so
        // nothing is lost by going back.
        EXPECT_EQ(readFile(path("backups/" + name + "/tags.zorv")), unreadable) << done.out;
        EXPECT_EQ(readFile(path("tags.zorv")), files.at("tags"));
    }
}

// A snapshot holds a damaged box file's valid frames only; the backup says so, and where.
TEST_F(ZephronDataBackupTest, BackupOfADamagedBoxSaysSo) {
    const auto files = independentBoxFiles();
    const QByteArray damaged = files.at("misc") + "\x40\x00\x00\x00torn";
    writeFile(path("misc.zorv"), damaged);
    writeFile(path("tags.zorv"), files.at("tags"));
    const ToolRun backup = run({"backup"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    // Offsets count from 0, so the size of the valid part is also the position of the first
    // damaged byte: 100 valid bytes occupy 0 to 99, and the damage starts at 100.
    const std::string from = std::to_string(files.at("misc").size());
    EXPECT_NE(backup.out.find("\"damaged\": {\"misc\": " + from + "}"), std::string::npos)
        << backup.out;
    EXPECT_NE(backup.err.find("\"misc\" is damaged from byte " + from + " on"), std::string::npos)
        << backup.err;
    // A backup reads the box and must not repair it: the live file keeps its damaged tail, while
    // the snapshot ends with the last valid frame.
    EXPECT_EQ(readFile(path("misc.zorv")), damaged);
    EXPECT_EQ(readFile(path("backups/" + snapshotNamed(backup) + "/misc.zorv")), files.at("misc"));
}

TEST_F(ZephronDataBackupTest, WritingCommandsRefuseWhileAProgramHoldsABox) {
    const auto files = independentBoxFiles();
    for (const auto& [box, bytes] : files) writeFile(path(box + ".zorv"), bytes);
    // This one backup supplies the snapshot that the restore below names. The folder then holds
    // exactly one, which is why the first entry can be taken.
    ASSERT_EQ(run({"backup"}).status, 0);
    const QString snapshot = QDir(path("backups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)[0];
    const ToolRun exported = run({"export"});
    writeFile(path("export.json"), QByteArray::fromStdString(exported.out));

    // The test plays the running program by locking the quotes box. The variable stays in scope to
    // the end of the test, so the file remains open during every command below.
    auto held = zorv::platform::File::openWrite(path("quotes.lock").toStdU16String());
    held.tryLockExclusive();
    for (const QStringList& command : {QStringList{"backup"}, QStringList{"restore", snapshot},
                                       QStringList{"import", path("export.json")}}) {
        const ToolRun refused = run(command);
        EXPECT_EQ(refused.status, 1) << command.join(' ').toStdString();
        EXPECT_TRUE(refused.out.empty()) << refused.out;
        EXPECT_NE(refused.err.find("\"quotes\""), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("is open in a running program"), std::string::npos)
            << refused.err;
        // One held box blocks the whole command: the files of the boxes nobody holds must stay
        // unchanged too.
        for (const auto& [box, bytes] : files) EXPECT_EQ(readFile(path(box + ".zorv")), bytes);
        // Files and folders are both counted, so a refused command may leave neither a finished
        // snapshot nor a half-made one behind.
        EXPECT_EQ(QDir(path("backups")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{snapshot});
    }
    // Reading goes on.
    EXPECT_EQ(run({"export"}).out, exported.out);
    EXPECT_EQ(run({"backups"}).status, 0);
}

// Help is a result: on standard output with status 0. A wrong command line is not; and a folder
// that is not there is named, not taken for an empty one.
TEST_F(ZephronDataBackupTest, HelpIsOutputAndAMissingFolderIsAnError) {
    for (const char* help : {"--help", "-h"}) {
        const ToolRun asked = zephronData({help});
        EXPECT_EQ(asked.status, 0) << help;
        EXPECT_NE(asked.out.find("usage: zephron-data"), std::string::npos) << asked.out;
        EXPECT_TRUE(asked.err.empty()) << asked.err;
    }
    // A wrong command line ends with status 2 and a command that fails with status 1, so a calling
    // script can tell them apart.
    const ToolRun wrong = zephronData({"backups", "--nonsense"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.out.empty()) << wrong.out;
    EXPECT_NE(wrong.err.find("usage: zephron-data"), std::string::npos) << wrong.err;

    const QString missing = path("missing");
    for (const char* command : {"backups", "export", "backup", "dump", "stats"}) {
        QStringList arguments{command};
        // These two commands need the name of a box. Without it they would be refused for their
        // command line, and the missing folder would not be tested.
        if (QString(command) == "dump" || QString(command) == "stats") arguments << "tags";
        const ToolRun refused = zephronData(arguments << "--dir" << missing);
        EXPECT_EQ(refused.status, 1) << command;
        EXPECT_TRUE(refused.out.empty()) << command << ": " << refused.out;
        EXPECT_NE(refused.err.find("there is no folder " + missing.toStdString()),
                  std::string::npos)
            << command << ": " << refused.err;
    }
    // Even backup, which writes, must not create the folder it was pointed at.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// A box the program would open that the document would leave out: the export holds it, or fails
// naming it, with nothing on standard output.
struct UnexportedBox {
    const char* name;
    // Puts the box into the test's folder. This is a plain function pointer, so the lambdas given
    // for it cannot capture anything and get all they need as arguments.
    void (*make)(const QString& dir, const std::map<QString, QByteArray>& files);
    const char* says;  // on standard error; none when the export holds the box
};

// The first base brings the folder and its helpers, the second only the access to the parameter.
class ZephronDataExportTest : public ZephronDataBackupTest,
                              public ::testing::WithParamInterface<UnexportedBox> {};

TEST_P(ZephronDataExportTest, HoldsEveryBoxOrFailsNamingIt) {
    const auto files = independentBoxFiles();
    // A good box always lies beside the odd one. An export that skipped the odd box would
    // therefore still have something to print, and the empty output shows that it failed as a
    // whole.
    writeFile(path("quotes.zorv"), files.at("quotes"));
    GetParam().make(dir(), files);
    QProcess tool;
    tool.start(QStringLiteral(ZEPHRON_DATA_BINARY), {"export", "--dir", dir()});
    // Opening a FIFO for reading blocks until a writer comes, and none does here. The tool is
    // therefore started directly, with a limit of ten seconds that ends the test when it is
    // passed.
    ASSERT_TRUE(tool.waitForFinished(10000)) << "the export waited on the file";
    const std::string out = tool.readAllStandardOutput().toStdString();
    const std::string err = tool.readAllStandardError().toStdString();
    if (*GetParam().says == '\0') {
        EXPECT_EQ(tool.exitCode(), 0) << err;
        EXPECT_NE(out.find("\"tags\": [\n  {\"key\": 0"), std::string::npos) << out;
        EXPECT_NE(out.find("\"quotes\": ["), std::string::npos) << out;
    } else {
        EXPECT_EQ(tool.exitCode(), 1);
        EXPECT_TRUE(out.empty()) << out;
        EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
    }
}

// The last argument turns each case's name into the end of the test's name, so the names must be
// unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Export, ZephronDataExportTest,
    ::testing::Values(
        // A compaction the program did not finish: opening the box takes the compaction file.
        UnexportedBox{"OnlyItsCompactionFile",
                      [](const QString& dir, const auto& files) {
                          // Only the compaction file exists, with no box file beside it, so an
                          // export that looked for the usual file name alone would miss the box.
                          writeFile(QDir(dir).filePath("tags.zorvc"), files.at("tags"));
                      },
                      ""},
        UnexportedBox{
            "AFolder",
            [](const QString& dir, const auto&) { ASSERT_TRUE(QDir(dir).mkdir("tags.zorv")); },
            "the box \"tags\": "},
        UnexportedBox{
            "AFifo",
            [](const QString& dir, const auto&) {
                // The mode 0600 lets the owner read and write, so the export cannot be refused for
                // lack of permission and has to notice what kind of file this is.
                ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(dir).filePath("tags.zorv")), 0600), 0);
            },
            "the box \"tags\": "},
        UnexportedBox{"CutShort",
                      [](const QString& dir, const auto& files) {
                          // The tags sample is a single frame. Without its last three bytes that
                          // frame is incomplete, and as it is the first one, the damage starts at
                          // byte 0.
                          writeFile(QDir(dir).filePath("tags.zorv"), files.at("tags").chopped(3));
                      },
                      "the box \"tags\" is damaged from byte 0 on"}),
    [](const auto& info) { return std::string(info.param.name); });

// What is not a regular file is refused at once, as a box file is, never waited on (a FIFO) nor
// read without end (a device), and no more than the bound is read of a file.
TEST_F(ZephronDataBackupTest, ImportReadsOnlyARegularFileOfBoundedSize) {
    const auto files = independentBoxFiles();
    writeFile(path("tags.zorv"), files.at("tags"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.json")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir()).mkdir("folder.json"));
    QFile large(path("large.json"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // 256 shifted left by 20 is 268435456, the bound named in the message below; one byte more is
    // the smallest size that must be refused.
    ASSERT_TRUE(large.resize((qint64(256) << 20) + 1));  // sparse: no time to write
    large.close();
    struct Case {
        QString file;
        const char* says;
    };
    for (const Case& refused : {Case{path("pipe.json"), "it is a FIFO, not a regular file"},
                                Case{path("folder.json"), "it is a folder, not a regular file"},
                                Case{path("large.json"), "holds more than 268435456 bytes"},
                                Case{"/dev/zero", "it is a device, not a regular file"}}) {
        QProcess tool;
        tool.start(QStringLiteral(ZEPHRON_DATA_BINARY), {"import", refused.file, "--dir", dir()});
        // The FIFO has no writer and /dev/zero has no end, so an import that simply opened and
        // read its file would not return. The limit turns that into a failure.
        ASSERT_TRUE(tool.waitForFinished(10000)) << "waited on " << refused.file.toStdString();
        EXPECT_EQ(tool.exitCode(), 1);
        const std::string err = tool.readAllStandardError().toStdString();
        EXPECT_NE(err.find(refused.says), std::string::npos) << err;
        EXPECT_NE(err.find(refused.file.toStdString()), std::string::npos) << err;
        EXPECT_TRUE(tool.readAllStandardOutput().isEmpty());
        // Checked after each refusal, so a failed import that had already removed or replaced the
        // box would show up with the file that caused it.
        EXPECT_EQ(readFile(path("tags.zorv")), files.at("tags"));
    }
}

struct BadDocument {
    const char* name;
    // Written to the file as a C string, which ends at a NUL. A NUL or a lone surrogate therefore
    // stands in it as a JSON escape, with the backslash doubled for C++.
    const char* document;
    // A part of the expected message, in most cases with the path to the faulty place, where
    // entries count from 0: boxes.a[1] is the second entry of box a.
    const char* says;
};

class ZephronDataBadImportTest : public ZephronDataBackupTest,
                                 public ::testing::WithParamInterface<BadDocument> {};

// The folder starts with good boxes, and each document has to be refused without touching them or
// adding one. Several documents put a valid entry or box before the faulty one, so an import that
// wrote as it read would leave a trace.
TEST_P(ZephronDataBadImportTest, ChangesNothing) {
    const auto files = independentBoxFiles();
    for (const auto& [box, bytes] : files) writeFile(path(box + ".zorv"), bytes);
    writeFile(path("bad.json"), GetParam().document);
    const ToolRun refused = run({"import", path("bad.json")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.empty()) << refused.out;
    EXPECT_NE(refused.err.find(GetParam().says), std::string::npos) << refused.err;
    for (const auto& [box, bytes] : files) EXPECT_EQ(readFile(path(box + ".zorv")), bytes);
    // Box a is the one most of the documents would create, so its absence shows that nothing was
    // written before the fault was found.
    EXPECT_FALSE(QFile::exists(path("a.zorv")));
}

INSTANTIATE_TEST_SUITE_P(
    Import, ZephronDataBadImportTest,
    ::testing::Values(
        BadDocument{"NotJson", "{\"zephronExport\": 1, \"boxes\": {", "at byte"},
        BadDocument{"WrongBits",
                    "{\"zephronExport\": 1, \"boxes\": {\"a\": [{\"key\": 0, \"value\": "
                    "{\"double\": 2.5, \"bits\": \"0x3ff8000000000000\"}}]}}",
                    "boxes.a[0].value.double: the number does not match its bits"},
        BadDocument{
            "KeyTooLong",
            "{\"zephronExport\": 1, \"boxes\": {\"a\": [{\"key\": 0, \"value\": 1}], "
            "\"b\": [{\"key\": \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
            "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
            "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
            "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\", \"value\": 1}]}}",
            "cannot import"},
        BadDocument{"NotABoxName", "{\"zephronExport\": 1, \"boxes\": {\"../a\": []}}",
                    "not a box name"},
        // Written, it would have come back from the box file as unreadable.
        BadDocument{"DateTimeBeyondTheStoresRange",
                    "{\"zephronExport\": 1, \"boxes\": {\"a\": [{\"key\": 0, \"value\": 1}, "
                    "{\"key\": 1, \"value\": {\"dateTime\": {\"microseconds\": "
                    "9000000000000000000, \"utc\": true}}}]}}",
                    "boxes.a[1]: DateTime is outside valid range"},
        BadDocument{"DateTimeWithoutTZBeyondTheStoresRange",
                    "{\"zephronExport\": 1, \"boxes\": {\"a\": [{\"key\": 0, \"value\": "
                    "[{\"dateTimeWithoutTZ\": {\"microseconds\": -9000000000000000000}}]}]}}",
                    "boxes.a[0]: DateTime is outside valid range"},
        // Text is imported as it is or not at all: a lone surrogate was stored as "?", and two
        // keys that differ only there became one.
        BadDocument{"LoneSurrogateInAValue",
                    "{\"zephronExport\": 1, \"boxes\": {\"a\": [{\"key\": 0, \"value\": "
                    "[\"x\\ud800\"]}]}}",
                    "boxes.a[0].value[0]: a lone surrogate (\\ud800)"},
        BadDocument{"LoneSurrogatesInTwoKeys",
                    "{\"zephronExport\": 1, \"boxes\": {\"a\": [{\"key\": \"k\\udc00\", "
                    "\"value\": 1}, {\"key\": \"k\\udc01\", \"value\": 2}]}}",
                    "boxes.a[0].key: a lone surrogate (\\udc00)"},
        BadDocument{"LoneSurrogateInABoxName",
                    "{\"zephronExport\": 1, \"boxes\": {\"a\\ud800\": []}}",
                    "boxes.a\\ud800: a lone surrogate (\\ud800)"},
        // One entry stored, two reported imported.
        BadDocument{"RepeatedKey",
                    "{\"zephronExport\": 1, \"boxes\": {\"a\": [{\"key\": \"k\", \"value\": "
                    "1}, {\"key\": 0, \"value\": 2}, {\"key\": \"k\", \"value\": 3}]}}",
                    "boxes.a[2].key: the key of boxes.a[0] again"},
        // The whole name, not the part before its NUL.
        BadDocument{"NulInABoxName", "{\"zephronExport\": 1, \"boxes\": {\"us\\u0000er\": []}}",
                    "boxes.us\\u0000er: not a box name"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zephron
