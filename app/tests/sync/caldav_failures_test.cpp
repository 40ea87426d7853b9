// Failures the user is told about in plain words: a wrong password, a server that goes down in the
// middle of a sync and comes back.

#include <gtest/gtest.h>

#include "server_fixture.h"

namespace zephron::sync {
namespace {

using namespace testing;

class CalDavFailureTest : public ServerTest {};

TEST_P(CalDavFailureTest, AServerThatGoesDownIsUnreachableUntilItComesBack) {
    CalDavClient client(account());
    ASSERT_TRUE(client.listCalendars(server().homeUrl()).ok());

    // The client has already listed successfully, so the failure below comes from the stop and not
    // from a wrong address or log-in.
    server().stop();
    auto down = client.listCalendars(server().homeUrl());
    ASSERT_FALSE(down.ok());
    EXPECT_EQ(down.error().kind, DavErrorKind::Unreachable) << down.error().detail;
    // Zero stands for no HTTP answer at all, as opposed to a server that answered with an error
    // status.
    EXPECT_EQ(down.error().httpStatus, 0);
    EXPECT_NE(down.error().message.find("127.0.0.1"), std::string::npos) << down.error().message;

    // start() gives an empty string on success and otherwise the reason. The same client is used
    // afterwards: it must recover without being made anew.
    const QString restarted = server().start();
    ASSERT_TRUE(restarted.isEmpty()) << restarted.toStdString();
    auto back = client.listCalendars(server().homeUrl());
    EXPECT_TRUE(back.ok()) << back.error().detail;
}

INSTANTIATE_TEST_SUITE_P(Servers, CalDavFailureTest,
                         ::testing::Values(CalDavServerKind::Radicale, CalDavServerKind::Xandikos),
                         kindName);

// Radicale is the server with a log-in.
class CalDavLoginTest : public ServerTest {};

TEST_P(CalDavLoginTest, AWrongPasswordIsToldAsSuchAndNeverRepeated) {
    const std::string wrong = "not-the-password-42";
    CalDavClient client({server().baseUrl(), server().user(), wrong});
    auto discovered = client.discover();
    ASSERT_FALSE(discovered.ok());
    EXPECT_EQ(discovered.error().kind, DavErrorKind::WrongCredentials) << discovered.error().detail;
    EXPECT_EQ(discovered.error().httpStatus, 401);
    auto listed = client.listCalendars(server().homeUrl());
    ASSERT_FALSE(listed.ok());
    EXPECT_EQ(listed.error().kind, DavErrorKind::WrongCredentials);
    // Neither text may contain the password, whichever call failed: the message is meant for the
    // user, and the detail is printed when a test fails.
    for (const DavError& error : {discovered.error(), listed.error()}) {
        EXPECT_EQ(error.message.find(wrong), std::string::npos);
        EXPECT_EQ(error.detail.find(wrong), std::string::npos);
        EXPECT_FALSE(error.message.empty());
    }
}

TEST_P(CalDavLoginTest, CredentialsAreSentUpFrontSoNoRequestIsSpentOnAChallenge) {
    CalDavClient client(account());
    ASSERT_TRUE(client.listCalendars(server().homeUrl()).ok());
    // A client that waited for a 401 before sending its credentials would need a second request
    // for the same listing.
    EXPECT_EQ(client.requestCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, CalDavLoginTest, ::testing::Values(CalDavServerKind::Radicale),
                         kindName);

}  // namespace
}  // namespace zephron::sync
