// A new user's first visit, in the real program on an empty folder, with the real pointer and
// keyboard: a quote written in manage space, a name given through the menu, both shown on the
// home page, and "Exit" ending the program with everything in the box files.

#include <QJsonDocument>
#include <QJsonObject>

#include "desktop_fixture.h"

namespace zephron::desktop {
namespace {

QJsonObject dumpedValue(const QString& folder, const QString& box) {
    const QString dump = run(QStringLiteral(ZEPHRON_DATA_BINARY), {"dump", box, "--dir", folder});
    return QJsonDocument::fromJson(dump.section('\n', 0, 0).toUtf8()).object();
}

TEST_F(DesktopTest, ANewUserWritesAQuoteGivesANameAndExits) {
    start();
    click(waitForElement("push button", "Go to manage space"));
    click(waitForElement("push button", "add new quote"));
    waitForElement("dialog", "Write Your Quote");
    click(waitForElement("text", "Quote"));
    typeText("  It's hero time.  ");
    click(waitForElement("push button", "save"));
    waitForElementStartingWith("list item", "It's hero time. ");
    click(waitForElement("push button", "Back"));

    click(waitForElement("push button", "Menu"));
    click(waitForElement("push button", "Change Username"));
    waitForElement("dialog", "Enter Username");
    click(waitForElement("text", "Username"));
    typeText(" Ben Ten ");
    click(waitForElement("push button", "save"));
    click(waitForElement("push button", "Workspace"));
    waitForElement("label", "ZEPHRON - WELCOME Ben Ten");
    waitForElement("label", "It's hero time.");

    click(waitForElement("push button", "Menu"));
    click(waitForElement("push button", "Exit"));
    ASSERT_EQ(program_->waitForExit(), 0);

    const QJsonObject quote = dumpedValue(folder_.path(), "quotes");
    EXPECT_EQ(quote["value"].toObject()["quoteText"].toString(), "It's hero time.");
    const QJsonObject user = dumpedValue(folder_.path(), "user");
    EXPECT_EQ(user["key"].toString(), "name");
    EXPECT_EQ(user["value"].toString(), "Ben Ten");
}

}  // namespace
}  // namespace zephron::desktop
