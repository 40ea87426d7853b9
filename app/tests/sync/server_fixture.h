#pragma once
// A test suite against both real servers: Radicale and Xandikos are started once for the suite,
// on loopback ports of their own with storage in a throw-away folder, and each test runs against
// each of them. A server that cannot start fails every test with the reason.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <memory>

#include "caldav_servers.h"
#include "features/sync/caldav_client.h"

namespace zephron::sync::testing {

using zephron::testing::CalDavServerKind;
using zephron::testing::CalDavTestServer;

inline std::string kindName(const ::testing::TestParamInfo<CalDavServerKind>& info) {
    return info.param == CalDavServerKind::Radicale ? "Radicale" : "Xandikos";
}

class ServerTest : public ::testing::TestWithParam<CalDavServerKind> {
  protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<QTemporaryDir>();
        for (CalDavServerKind kind : {CalDavServerKind::Radicale, CalDavServerKind::Xandikos}) {
            auto server = std::make_unique<CalDavTestServer>(
                kind,
                folder_->filePath(kind == CalDavServerKind::Radicale ? QStringLiteral("radicale")
                                                                     : QStringLiteral("xandikos")));
            startErrors_[kind] = server->start();
            servers_[kind] = std::move(server);
        }
    }
    static void TearDownTestSuite() {
        servers_.clear();
        folder_.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(folder_->isValid());
        ASSERT_TRUE(startErrors_[GetParam()].isEmpty()) << startErrors_[GetParam()].toStdString();
    }

    CalDavTestServer& server() { return *servers_[GetParam()]; }

    DavAccount account() { return {server().baseUrl(), server().user(), server().password()}; }

    // A calendar URL of the home that no other test uses.
    std::string calendarUrlForThisTest(const std::string& suffix = "") {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->name()) + suffix;
        for (char& c : name) {
            if (c == '/') c = '-';
        }
        return memberUrl(server().homeUrl(), name, true);
    }

    // A fresh calendar for tasks at calendarUrlForThisTest(suffix).
    std::string newCalendar(CalDavClient& client, const std::string& suffix = "") {
        const std::string url = calendarUrlForThisTest(suffix);
        auto made = client.createCalendar(url, {std::string("Tasks ") + suffix, std::nullopt});
        EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error().detail);
        return url;
    }

  private:
    static inline std::unique_ptr<QTemporaryDir> folder_;
    static inline std::map<CalDavServerKind, std::unique_ptr<CalDavTestServer>> servers_;
    static inline std::map<CalDavServerKind, QString> startErrors_;
};

}  // namespace zephron::sync::testing
