// Box files another program wrote, with every kind of value under a key of each of the four
// boxes the program reads: the program starts, every screen and dialog opens and paints, and
// the files of "tags", "quotes" and "user" are byte for byte as they were.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "features/boxes/boxes.h"
#include "features/home/ui/home.h"
#include "features/managespace/ui/managespace.h"
#include "features/menu/ui/change_username.h"
#include "features/menu/ui/menu.h"
#include "features/quotes/ui/add_quote.h"
#include "features/tags/ui/tags.h"
#include "independent_encoder.h"
#include "store_fixture.h"
#include "uikit/navigator.h"
#include "wiring/my_app.h"
#include "wiring/screens.h"
#include "wiring/startup.h"

namespace zephron {
namespace {

using namespace std::chrono_literals;
using E = IndependentEncoder;

// The records carry identifiers, so that the program has none to write back: what is looked at
// here is what it makes of the hostile value.
QByteArray task(const QByteArray& title) {
    // The type number 35 and the field numbers have to agree with what the program reads for a
    // task. The records of other kinds further down reuse this number with wrong values in the
    // same fields.
    return E::record(35, {{0, E::text(title)},
                          {1, E::text("none")},
                          {2, E::text("none")},
                          {3, E::text("2024-05-01 09:00:00.000")},
                          {4, E::boolean(false)},
                          {5, E::text("task " + title)},
                          {6, E::integer(1714554000000)}});
}

// Holds one unfinished task in field 0, and the 1 in field 5 goes with it. The identifier in field
// 6 comes from the name, so "Home" and "a tag" can lie in the same box as two different tags.
QByteArray tag(const QByteArray& name) {
    return E::record(34, {{0, E::list({task("a task")})},
                          {1, E::text("assets/rath_glow.png")},
                          {2, E::text("assets/rath_border.png")},
                          {3, E::text("2024-05-01 09:00:00.000")},
                          {4, E::text(name)},
                          {5, E::integer(1)},
                          {6, E::text("tag " + name)},
                          {7, E::integer(1714554000000)}});
}

// The identifier is built from the text, which keeps "Keep going" and the hostile "a quote" apart
// when both are in the quotes box.
QByteArray quote(const QByteArray& text) {
    return E::record(32, {{0, E::text(text)},
                          {1, E::text("assets/alien3.png")},
                          {2, E::text("2024-05-02 10:00:00.000")},
                          {3, E::text("quote " + text)},
                          {4, E::integer(1714640400000)}});
}

struct Hostile {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* kind;
    // The encoded value alone. files() joins it with a key into a frame.
    QByteArray value;
};

// Built on the first call and kept, so references to its entries stay valid and an index means the
// same value throughout the run. One more entry here adds one test for each box.
const std::vector<Hostile>& hostileValues() {
    static const std::vector<Hostile> values{
        {"null", E::null()},
        {"bool", E::boolean(true)},
        {"int", E::integer(-7)},
        {"double", E::number(2.5)},
        {"text", E::text("\xE2\x80\xAE a text")},
        {"bytes", E::bytes(QByteArray("\x00\xFF", 2))},
        {"intList", E::intList({1, 2})},
        {"textList", E::textList({"a"})},
        {"list", E::list({E::text("a"), E::null()})},
        {"map", E::map({{E::text("name"), E::text("Ann")}})},
        {"recordList", E::recordList("tags", {E::intKey(0)})},
        {"localTime", E::localTime(1715587200123)},
        {"utcTime", E::utcTime(1715587200123, true)},
        {"bigInt", E::bigInt("123456789012345678901234567890")},
        {"task", task("a lone task")},
        {"tag", tag("a tag")},
        {"quote", quote("a quote")},
        // Records this version cannot decode: a type from a newer version, and records whose
        // fields are of other kinds than their types have.
        {"unknownRecord", E::record(99, {{0, E::text("from a newer version")}})},
        {"taskOfOtherKinds", E::record(35, {{0, E::integer(5)}, {4, E::text("yes")}})},
        {"tagOfOtherKinds",
         E::record(34, {{0, E::text("no tasks")}, {4, E::integer(3)}, {5, E::text("1")}})},
        {"tagWithATaskOfOtherKinds", E::record(34, {{0, E::list({E::record(35, {{0, E::null()}})})},
                                                    {1, E::text("assets/rath_glow.png")},
                                                    {2, E::text("assets/rath_border.png")},
                                                    {3, E::text("2024-05-01 09:00:00.000")},
                                                    {4, E::text("a tag")},
                                                    {5, E::integer(1)},
                                                    {6, E::text("tag with a task of other kinds")},
                                                    {7, E::integer(1714554000000)}})},
        {"quoteOfOtherKinds", E::record(32, {{0, E::list({})}, {2, E::boolean(true)}})},
    };
    return values;
}

// Which box holds the hostile value, and under which key the program would look.
struct Place {
    // The box's name is also the file's name without its ending, and the key of its entry in
    // files().
    const char* box;
    QByteArray key;
};

const std::vector<Place>& places() {
    // The two boxes of records get the hostile value under key 7, beside the good record that
    // files() stores under key 0. The other two are read under one fixed text key each, so the
    // hostile value has to sit under exactly that key.
    static const std::vector<Place> all{{"tags", E::intKey(7)},
                                        {"quotes", E::intKey(7)},
                                        {"user", E::textKey("name")},
                                        {"randomquote", E::textKey("randomquote")}};
    return all;
}

// The parameter is a pair of indices, first into places() and then into hostileValues(). Each test
// gets a fixture and so a temporary folder of its own, which means that no run sees files another
// has written.
class HostileFilesTest : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {
  protected:
    const Place& place() const { return places()[std::get<0>(GetParam())]; }
    const Hostile& hostile() const { return hostileValues()[std::get<1>(GetParam())]; }

    // Every box file, with a tag, a quote, a username and a choice, and the hostile value.
    std::map<QString, QByteArray> files() const {
        std::map<QString, QByteArray> content{
            {"tags", E::frame(E::intKey(0), tag("Home"))},
            {"quotes", E::frame(E::intKey(0), quote("Keep going"))},
            {"user", E::frame(E::textKey("name"), E::text("Ann"))},
            {"randomquote", E::frame(E::textKey("randomquote"), E::integer(0))}};
        // A reference into the map, so the assignment below changes what is returned.
        QByteArray& file = content[QString::fromLatin1(place().box)];
        const QByteArray hostileFrame = E::frame(place().key, hostile().value);
        // A key that starts with a zero byte is an integer key, and its frame is added after the
        // good one: tags.zorv then holds "Home" under 0 and the hostile value under 7. With a text
        // key the hostile frame replaces the good one, so "name" appears once in the file, with
        // the hostile value instead of "Ann".
        file = place().key.startsWith('\x00') ? file + hostileFrame : hostileFrame;
        return content;
    }
    QString pathOf(const QString& box) const {
        return QDir(folder_.path()).filePath(box + QStringLiteral(".zorv"));
    }
    // A file that cannot be opened is recorded as a failure, and the content returned is then
    // empty.
    QByteArray contentOf(const QString& box) const {
        QFile file(pathOf(box));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir folder_;
};

// Lets the window draw and paints what is on top, as the screen shows it.
void showAndPaint(Navigator& navigator) {
    storetest::settle();
    // An open dialog lies over the screen, so it is the one to paint.
    QWidget* top = navigator.topDialog() ? navigator.topDialog() : navigator.currentScreen();
    ASSERT_NE(top, nullptr);
    // grab() renders the widget into a pixmap and so runs its painting code and that of its
    // children over the hostile data, even where the platform shows no real window.
    EXPECT_FALSE(top->grab().isNull());
}

// Opens every screen and dialog the program has, one after the other.
void openEveryScreen(Navigator& navigator) {
    showAndPaint(navigator);  // home, with its notifications, and what it tells of the files
    // The program may begin by telling of values it could not read. Those dialogs have to go
    // first, or they would be painted in place of the screens below.
    while (navigator.dismissTopDialog()) {
    }
    navigator.replace(menuScreen(), 0ms);
    showAndPaint(navigator);
    changeUsername(navigator.currentScreen());
    // Waits until the username box is open, so the dialog is there to be painted. Without the wait
    // the menu might be painted a second time instead.
    waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
    showAndPaint(navigator);
    // Closing the dialog doubles as the proof that it had opened: with no dialog on top the call
    // returns false.
    ASSERT_TRUE(navigator.dismissTopDialog()) << "the username dialog opened";
    navigator.replace(manageSpaceScreen(), 0ms);
    showAndPaint(navigator);
    // getAt(0) below needs an entry. The good tag and the good quote under key 0 provide one
    // whatever the hostile value is, unless the program lost them on the way.
    ASSERT_FALSE(Boxes::getTags().isEmpty());
    ASSERT_FALSE(Boxes::getQuotes().isEmpty());
    addTag(navigator.currentScreen(), Boxes::getTags().getAt(0));
    showAndPaint(navigator);
    ASSERT_TRUE(navigator.dismissTopDialog()) << "the tag editor opened";
    addQuote(navigator.currentScreen(), Boxes::getQuotes().getAt(0));
    showAndPaint(navigator);
    ASSERT_TRUE(navigator.dismissTopDialog()) << "the quote editor opened";
    navigator.replace(homePage(), 0ms);
    showAndPaint(navigator);
}

// Writes the four files, runs the whole program on their folder, and visits the screens from
// inside its event loop once the first frame is shown. Closing the window ends the run, and then
// the files are compared with the bytes that were written.
TEST_P(HostileFilesTest, TheProgramStartsOpensEveryScreenAndLosesNothing) {
    ASSERT_TRUE(folder_.isValid());
    const std::map<QString, QByteArray> written = files();
    // Each QFile is destroyed at the end of its round, which flushes and closes it, so the files
    // are complete before the program starts.
    for (const auto& [box, content] : written) {
        QFile file(pathOf(box));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Tells a run that visited the screens from one that ended early: an exit status of 0 alone
    // would not show the difference.
    bool opened = false;
    StartupHooks hooks;
    // The hook receives the window before its first frame, in time to connect to the signal. The
    // connection is queued, so the screens are opened from the event loop and not from within the
    // code that emits the signal.
    hooks.windowBuilt = [&opened](MyApp& window) {
        QObject::connect(
            &window, &MyApp::firstFrameShown, &window,
            [&window, &opened] {
                openEveryScreen(window.navigator());
                opened = true;
                // runZephron() below returns only when the program ends, and this is what ends it.
                window.close();
            },
            Qt::QueuedConnection);
    };
    const int status = runZephron(storetest::testExecutor(), folder_.path(), hooks);
    // The boxes are closed before the files are read, so a write still under way would be in the
    // files by then and show up in the comparison.
    storetest::closeAllBoxes();

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(opened);
    // The file of "randomquote" is written and read like the others but not compared.
    for (const char* box : {"tags", "quotes", "user"}) {
        EXPECT_EQ(contentOf(QString::fromLatin1(box)), written.at(QString::fromLatin1(box)))
            << box << ".zorv changed";
    }
}

// Four boxes times 22 values make 88 tests. Both ranges take their ends from the lists, so a new
// place or value is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(EveryKindInEveryBox, HostileFilesTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, places().size()),
                                            ::testing::Range<std::size_t>(0,
                                                                          hostileValues().size())),
                         [](const auto& info) {
                             // Gives names such as "tags_null" or "user_bigInt", so a failing test
                             // says at once which value in which box caused it.
                             return std::string(places()[std::get<0>(info.param)].box) + "_" +
                                    hostileValues()[std::get<1>(info.param)].kind;
                         });

}  // namespace
}  // namespace zephron
