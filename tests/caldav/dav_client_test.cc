// The checks before any request: which URLs may be used, and a .netrc others may read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../temp_dir.h"
#include "caldav/dav_client.h"
#include "system/loopback_host.h"

namespace {

TEST(DavClient, LoopbackHosts) {
  struct Case {
    const char* host;
    bool loopback;
  };
  const Case cases[] = {
      {"localhost", true},   {"127.0.0.1", true},      {"127.1.2.3", true},        {"[::1]", true},
      {"127.0.0.1.example", false}, {"127.0.0", false}, {"128.0.0.1", false},   {"10.0.0.1", false},
      {"localhost.example", false}, {"127.0.0.", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLoopbackHost(c.host), c.loopback) << c.host;
}

TEST(DavClient, UrlsAllowed) {
  TempDir home;
  struct Case {
    const char* url;
    DavFault fault;
  };
  const Case cases[] = {
      {"https://dav.example/cal/", DavFault::NONE},
      {"http://127.0.0.1:5232/alice/calendar/", DavFault::NONE},
      {"http://localhost/cal", DavFault::NONE},
      {"http://dav.example/cal/", DavFault::PLAIN_HTTP},
      {"http://192.168.1.2/cal/", DavFault::PLAIN_HTTP},
      {"https://alice:secret@dav.example/cal/", DavFault::BAD_URL},
      {"https://alice@dav.example/cal/", DavFault::BAD_URL},
      {"ftp://dav.example/cal/", DavFault::BAD_URL},
      {"file:///etc/passwd", DavFault::BAD_URL},
      {"not a url", DavFault::BAD_URL},
  };
  for (const Case& c : cases) {
    DavClient client;
    std::string detail;
    EXPECT_EQ(client.Open(c.url, home.path, &detail), c.fault) << c.url;
  }
}

TEST(DavClient, HrefsOnTheCollectionsServer) {
  TempDir home;
  DavClient client;
  std::string detail;
  ASSERT_EQ(client.Open("https://dav.example:8443/alice/cal", home.path, &detail), DavFault::NONE);
  EXPECT_EQ(client.CollectionPath(), "/alice/cal/");
  EXPECT_EQ(client.UrlOf("/alice/cal/a.ics"), "https://dav.example:8443/alice/cal/a.ics");
  EXPECT_EQ(client.UrlOf("b.ics"), "https://dav.example:8443/alice/cal/b.ics");
  // One resource however its href is escaped; another name is another resource.
  EXPECT_EQ(client.ResourceOf("/alice/cal/a%40b%2d1.ics"), client.ResourceOf("a@b-1.ics"));
  EXPECT_EQ(client.ResourceOf("/alice/cal/%E4%BA%88.ics"), client.ResourceOf("/alice/cal/%e4%ba%88.ics"));
  EXPECT_NE(client.ResourceOf("/alice/cal/a%40b.ics"), client.ResourceOf("/alice/cal/a%41b.ics"));
  EXPECT_NE(client.ResourceOf("/alice/cal/a.ics"), client.ResourceOf("/alice/other/a.ics"));
}

TEST(DavClient, NetrcOthersMayRead) {
  TempDir home;
  WriteBytes(home.path + ".netrc", "machine dav.example login alice password secret\n");
  const mode_t modes[] = {0644, 0640, 0604, 0620, 0602};
  for (mode_t mode : modes) {
    chmod((home.path + ".netrc").c_str(), mode);
    DavClient client;
    std::string detail;
    EXPECT_EQ(client.Open("https://dav.example/cal/", home.path, &detail), DavFault::NETRC_OPEN) << std::oct << mode;
  }
  chmod((home.path + ".netrc").c_str(), 0600);
  DavClient client;
  std::string detail;
  EXPECT_EQ(client.Open("https://dav.example/cal/", home.path, &detail), DavFault::NONE);
}

}  // namespace
