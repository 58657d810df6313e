// The WebDAV answers as servers write them: any namespace prefixes, removed members, failed
// propstats; and what is not a multistatus at all.
#include <gtest/gtest.h>

#include "caldav/dav_xml.h"

namespace {

// As Nextcloud writes a sync-collection answer: prefixed names, a removed member, a propstat
// of properties it does not have.
const char* const LISTING = R"(<?xml version="1.0"?>
<d:multistatus xmlns:d="DAV:" xmlns:cal="urn:ietf:params:xml:ns:caldav">
 <d:response>
  <d:href>/remote.php/dav/calendars/alice/personal/a.ics</d:href>
  <d:propstat><d:prop><d:getetag>"e1"</d:getetag>
   <cal:calendar-data>BEGIN:VCALENDAR&#13;
END:VCALENDAR&#13;
</cal:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
  <d:propstat><d:prop><d:getetag>"wrong"</d:getetag></d:prop><d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>
 </d:response>
 <d:response>
  <d:href>/remote.php/dav/calendars/alice/personal/gone.ics</d:href>
  <d:status>HTTP/1.1 404 Not Found</d:status>
 </d:response>
 <d:sync-token>http://sabre.io/ns/sync/7</d:sync-token>
</d:multistatus>)";

// The first member carries two propstats with different ETags, so a reader that ignores the status
// of a propstat would end with "wrong" in place of "e1".
TEST(DavXml, Listing) {
  DavListing listing;
  ASSERT_TRUE(ReadDavListing(LISTING, &listing));
  EXPECT_EQ(listing.syncToken, "http://sabre.io/ns/sync/7");
  // Fatal on a mismatch, since the lines below index the members.
  ASSERT_EQ(listing.members.size(), 2u);
  EXPECT_EQ(listing.members[0].href, "/remote.php/dav/calendars/alice/personal/a.ics");
  EXPECT_EQ(listing.members[0].etag, "\"e1\"");
  // An XML parser turns a literal CR LF into a single LF, so the answer writes each CR as a
  // character reference; that reference and the line break after it come back as CR LF.
  EXPECT_EQ(listing.members[0].calendarData, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
  EXPECT_FALSE(listing.members[0].gone);
  // This response has its status directly under it and no propstat, which is how a removed member
  // is told.
  EXPECT_TRUE(listing.members[1].gone);
}

// A sync-collection answer the server cut at a limit of its own, as RFC 6578 writes it: the
// collection's own response says 507, and the token given is where the rest begins.
TEST(DavXml, TruncatedListing) {
  DavListing listing;
  ASSERT_TRUE(ReadDavListing(R"(<?xml version="1.0"?>
<D:multistatus xmlns:D="DAV:">
 <D:response><D:href>/cal/alice/a.ics</D:href>
  <D:propstat><D:prop><D:getetag>"1"</D:getetag></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>
 <D:response><D:href>/cal/alice/</D:href><D:status>HTTP/1.1 507 Insufficient Storage</D:status>
  <D:error><D:number-of-matches-within-limits/></D:error></D:response>
 <D:response><D:href>/cal/alice/b.ics</D:href><D:status>HTTP/1.1 404 Not Found</D:status></D:response>
 <D:sync-token>http://example.org/ns/sync/1234</D:sync-token>
</D:multistatus>)",
                             &listing));
  // The 507 on the collection's own href marks the listing as cut; reading it still succeeds,
  // because the members and the token before and after it are usable.
  EXPECT_TRUE(listing.truncated);
  EXPECT_EQ(listing.syncToken, "http://example.org/ns/sync/1234");
  ASSERT_EQ(listing.members.size(), 2u);   // the collection's 507 is no member
  EXPECT_EQ(listing.members[0].href, "/cal/alice/a.ics");
  EXPECT_FALSE(listing.members[0].gone);
  // Index 1 is b.ics, which stands after the 507 response: leaving the collection out must not end
  // the reading or shift in an empty member.
  EXPECT_TRUE(listing.members[1].gone);

  // The counterpart: LISTING also has a response with a failed status, a 404, and that alone must
  // not count as truncation.
  DavListing whole;
  ASSERT_TRUE(ReadDavListing(LISTING, &whole));
  EXPECT_FALSE(whole.truncated);
}

// The listings move only hrefs and ETags; the data comes only by the multiget, of the hrefs named.
TEST(DavXml, ListingsAskOnlyEtags) {
  // Both requests are held by the braced list for the whole loop, so the reference stays valid.
  for (const std::string& listing : {SyncCollectionRequest("t"), EtagQueryRequest()}) {
    // The closing tag straight after getetag is part of the match, so a second property asked for
    // in the same prop would fail here.
    EXPECT_NE(listing.find("<D:prop><D:getetag/></D:prop>"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("calendar-data"), std::string::npos) << listing;
  }
  // The second href has the three characters &, < and >, which would break the request's XML if
  // they went in raw.
  std::string multiget = MultigetRequest({"/c/a.ics", "/c/x&y<z>.ics"});
  EXPECT_NE(multiget.find("<C:calendar-multiget "), std::string::npos);
  EXPECT_NE(multiget.find("<C:calendar-data/>"), std::string::npos);
  // One unbroken match pins the order of the hrefs, the escaping, and that nothing follows them
  // before the closing tag.
  EXPECT_NE(multiget.find("<D:href>/c/a.ics</D:href><D:href>/c/x&amp;y&lt;z&gt;.ics</D:href></C:calendar-multiget>"),
            std::string::npos)
      << multiget;
}

// The same questions are put to answers that differ in prefix and in default namespace, so
// elements have to be matched by namespace and local name, not by the text of the tag.
TEST(DavXml, CollectionProperties) {
  struct Case {
    const char* what;
    const char* xml;
    bool calendar;
    bool sync;
    // Expected when the response itself has status 404; a plain folder is there but is no
    // calendar, so it has false in all three flags.
    bool missing;
  };
  // In the last case the unprefixed calendar element falls under the default namespace DAV:, not
  // the CalDAV one, so it must not make the folder a calendar.
  const Case cases[] = {
      {"a calendar with sync-collection",
       R"(<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><response><href>/c/</href><propstat><prop>
          <resourcetype><collection/><C:calendar/></resourcetype><supported-report-set><supported-report><report>
          <sync-collection/></report></supported-report></supported-report-set></prop><status>HTTP/1.1 200 OK</status>
          </propstat></response></multistatus>)",
       true, true, false},
      {"nothing at the URL, as Xandikos tells it",
       R"(<ns0:multistatus xmlns:ns0="DAV:"><ns0:response><ns0:href>http%3A//127.0.0.1%3A8080/alice/calendars/nothere/</ns0:href>
          <ns0:status>HTTP/1.1 404 Not Found</ns0:status></ns0:response></ns0:multistatus>)",
       false, false, true},
      {"a calendar without it",
       R"(<x:multistatus xmlns:x="DAV:"><x:response><x:href>/c/</x:href><x:propstat><x:prop><x:resourcetype>
          <x:collection/><c:calendar xmlns:c="urn:ietf:params:xml:ns:caldav"/></x:resourcetype></x:prop>
          <x:status>HTTP/1.1 200 OK</x:status></x:propstat></x:response></x:multistatus>)",
       true, false, false},
      {"a plain folder", R"(<multistatus xmlns="DAV:"><response><href>/f/</href><propstat><prop><resourcetype>
          <collection/></resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)",
       false, false, false},
      {"calendar in another namespace", R"(<multistatus xmlns="DAV:"><response><href>/f/</href><propstat><prop>
          <resourcetype><calendar/></resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response>
          </multistatus>)",
       false, false, false},
  };
  // The properties are made anew for each case, so a flag set by one answer cannot carry over to
  // the next.
  for (const Case& c : cases) {
    CollectionProperties properties;
    // A 404 for the collection is still a well-formed answer: the read returns true and the
    // absence is told by the missing flag.
    ASSERT_TRUE(ReadCollectionProperties(c.xml, &properties)) << c.what;
    EXPECT_EQ(properties.isCalendar, c.calendar) << c.what;
    EXPECT_EQ(properties.offersSync, c.sync) << c.what;
    EXPECT_EQ(properties.missing, c.missing) << c.what;
  }
}

// Only the return value is checked; what a refused read leaves in the listing is not pinned here.
TEST(DavXml, MalformedAnswers) {
  const char* const cases[] = {
      "",
      "<html><body>Login</body></html>",
      "<multistatus xmlns=\"DAV:\"><response><href>/a.ics</href>",   // cut short
      "<multistatus><response/></multistatus>",                       // no DAV: namespace
      "<multistatus xmlns=\"DAV:\"><response><propstat/></response></multistatus>",   // no href
      "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n",
  };
  for (const char* xml : cases) {
    DavListing listing;
    EXPECT_FALSE(ReadDavListing(xml, &listing)) << xml;
  }
  // The root element is opened and not closed, so the second reader has to refuse a cut answer as
  // well.
  CollectionProperties properties;
  EXPECT_FALSE(ReadCollectionProperties("<multistatus xmlns=\"DAV:\">", &properties));
}

TEST(DavXml, TokenEscapedInTheRequest) {
  std::string request = SyncCollectionRequest("a<b&c");
  // The ampersand must be escaped before or together with the less-than sign; done after it, a<b
  // would become a&amp;lt;b.
  EXPECT_NE(request.find("<D:sync-token>a&lt;b&amp;c</D:sync-token>"), std::string::npos);
  // An empty token still needs its element: in RFC 6578 an empty sync-token asks for the initial
  // sync.
  EXPECT_NE(SyncCollectionRequest("").find("<D:sync-token></D:sync-token>"), std::string::npos);
}

}  // namespace
