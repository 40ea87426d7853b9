// Reading WebDAV answers by namespace, whatever prefixes a server chooses, and naming members.

#include "features/sync/dav_xml.h"

#include <gtest/gtest.h>

#include "features/sync/caldav_client.h"

namespace zephron::sync {
namespace {

TEST(DavXmlTest, AnswersReadAlikeWhateverTheirPrefixes) {
    // The cases give the same answer in different spellings, so one set of expectations fits them
    // all. In the second the status comes before the properties, in the others after them: a
    // parser has to read a whole propstat before deciding whether its properties exist.
    const std::pair<const char*, QByteArray> cases[] = {
        {"default namespace", R"(<?xml version="1.0"?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
  <response><href>/cal/a.ics</href>
    <propstat><prop><getetag>"e1"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat>
    <propstat><prop><C:calendar-data/></prop><status>HTTP/1.1 404 Not Found</status></propstat>
  </response>
  <response><href>/cal/b.ics</href><status>HTTP/1.1 404 Not Found</status></response>
  <sync-token>token-2</sync-token>
</multistatus>)"},
        {"numbered prefixes",
         R"(<ns0:multistatus xmlns:ns0="DAV:" xmlns:ns1="urn:ietf:params:xml:ns:caldav"><ns0:response><ns0:href>/cal/a.ics</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK</ns0:status><ns0:prop><ns0:getetag>"e1"</ns0:getetag></ns0:prop></ns0:propstat><ns0:propstat><ns0:status>HTTP/1.1 404 Not Found</ns0:status><ns0:prop><ns1:calendar-data /></ns0:prop></ns0:propstat></ns0:response><ns0:response><ns0:href>/cal/b.ics</ns0:href><ns0:status>HTTP/1.1 404 Not Found</ns0:status></ns0:response><ns0:sync-token>token-2</ns0:sync-token></ns0:multistatus>)"},
        {"a prefix that means another namespace",
         R"(<D:multistatus xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav" xmlns:d="urn:example:not-dav">
  <D:response><D:href>/cal/a.ics</D:href>
    <D:propstat><D:prop><D:getetag>"e1"</D:getetag><d:getetag>"decoy"</d:getetag></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>
  </D:response>
  <d:response><d:href>/cal/decoy.ics</d:href></d:response>
  <D:response><D:href>/cal/b.ics</D:href><D:status>HTTP/1.1 404 Not Found</D:status></D:response>
  <D:sync-token>token-2</D:sync-token>
</D:multistatus>)"},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        const std::optional<DavMultistatus> multistatus = parseMultistatus(body);
        ASSERT_TRUE(multistatus.has_value());
        // The last case has a third response under the prefix "d", which stands for another
        // namespace. Counting it would give three.
        ASSERT_EQ(multistatus->responses.size(), 2u);
        const DavResponse& first = multistatus->responses[0];
        ASSERT_EQ(first.hrefs.size(), 1u);
        EXPECT_EQ(first.hrefs[0], QStringLiteral("/cal/a.ics"));
        ASSERT_TRUE(first.hasProperty(davGetEtag));
        // The quotes belong to the tag and are kept. A parser that looked only at local names
        // could return "decoy" in the last case.
        EXPECT_EQ(first.property(davGetEtag)->text, QStringLiteral("\"e1\""));
        // Named in a 404 propstat: not there.
        EXPECT_FALSE(first.hasProperty(caldavCalendarData));
        // This response has a status of its own and no propstat, which is how a server names a
        // member that is missing.
        EXPECT_EQ(multistatus->responses[1].status, 404);
        EXPECT_EQ(multistatus->syncToken, QStringLiteral("token-2"));
    }
}

TEST(DavXmlTest, WhatIsNoMultistatusIsRefused) {
    // Well-formed markup, but its root is not a multistatus.
    EXPECT_FALSE(parseMultistatus("<html><body>Welcome</body></html>").has_value());
    // An answer cut off midway is refused whole, so half a listing is not taken for a complete
    // one.
    EXPECT_FALSE(parseMultistatus("<multistatus xmlns=\"DAV:\"><response>").has_value());
    // The right names without the DAV: namespace do not count.
    EXPECT_FALSE(parseMultistatus("<multistatus><response/></multistatus>").has_value());
    EXPECT_FALSE(parseMultistatus("").has_value());
}

TEST(DavXmlTest, PreconditionsAreFoundInErrorBodies) {
    constexpr XmlName validSyncToken{davNamespace, "valid-sync-token"};
    EXPECT_TRUE(errorBodyNames(R"(<?xml version='1.0' encoding='utf-8'?>
<error xmlns="DAV:"><valid-sync-token /></error>)",
                               validSyncToken));
    // The same local names in another namespace must not match; otherwise a foreign error could be
    // taken for a refused sync token.
    EXPECT_FALSE(
        errorBodyNames("<error xmlns=\"urn:other\"><valid-sync-token/></error>", validSyncToken));
    // A body that is no XML at all names no precondition and gives a plain false.
    EXPECT_FALSE(errorBodyNames("500 Internal Server Error", validSyncToken));
}

TEST(DavXmlTest, RequestsUseTheNamespacesTheyMean) {
    // The body is parsed again instead of being compared as text, so the test fixes names and
    // namespaces but leaves the prefixes free.
    const std::optional<XmlElement> propfind =
        parseXml(propfindBody({davSyncToken, zephronGlowImage}));
    ASSERT_TRUE(propfind.has_value());
    EXPECT_TRUE(propfind->is({davNamespace, "propfind"}));
    const XmlElement* prop = propfind->child({davNamespace, "prop"});
    ASSERT_NE(prop, nullptr);
    ASSERT_EQ(prop->children.size(), 2u);
    EXPECT_TRUE(prop->children[0].is(davSyncToken));
    EXPECT_TRUE(prop->children[1].is(zephronGlowImage));

    // Text that looks like markup stays text.
    const std::optional<XmlElement> patch =
        parseXml(proppatchBody(std::string("<b>Groceries</b> & more"), std::nullopt));
    ASSERT_TRUE(patch.has_value());
    const XmlElement* set = patch->child({davNamespace, "set"});
    ASSERT_NE(set, nullptr);
    const XmlElement* name = set->child({davNamespace, "prop"})->child(davDisplayName);
    ASSERT_NE(name, nullptr);
    // Had the name been written without escaping, "<b>" would have come back as a child element
    // and the bare "&" would have made the XML invalid.
    EXPECT_EQ(name->text, QStringLiteral("<b>Groceries</b> & more"));
}

TEST(DavXmlTest, MembersAreOneEncodedSegmentOfTheirCollection) {
    const std::tuple<std::string, std::string, bool, std::string> cases[] = {
        {"https://h/home/", "Groceries 1", true, "https://h/home/Groceries%201/"},
        {"https://h/home", "tasks", true, "https://h/home/tasks/"},
        {"http://127.0.0.1:5232/alice/t/", "a/b?c#d.ics", false,
         "http://127.0.0.1:5232/alice/t/a%2Fb%3Fc%23d.ics"},
        {"https://h/home%20two/", "Ünïcode.ics", false,
         "https://h/home%20two/%C3%9Cn%C3%AFcode.ics"},
    };
    // In a name, "/", "?" and "#" become %2F, %3F and %23; left as they are, they would start a
    // new path level, a query or a fragment. Other characters are encoded by their UTF-8 bytes, so
    // "Ü" gives %C3%9C. The collection's own "%20" is not encoded a second time, a missing slash
    // after it is added, and only a collection's URL ends in one.
    for (const auto& [collection, name, isCollection, expected] : cases) {
        EXPECT_EQ(memberUrl(collection, name, isCollection), expected) << name;
    }
}

}  // namespace
}  // namespace zephron::sync
