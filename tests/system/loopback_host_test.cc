// The host of an address, as the rule for plain http:// needs it.
#include "system/loopback_host.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlHost, IsTheHostWithoutUserPortOrPath) {
  struct Case {
    const char* url;
    const char* host;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/a.ics", "127.0.0.1"},
      {"https://cal.example", "cal.example"},
      {"https://cal.example?x=1", "cal.example"},
      {"http://alice@localhost/", "localhost"},
      {"http://127.0.0.1@dav.example/a/", "dav.example"},
      {"http://[::1]:5232/a/", "[::1]"},
      {"no address", ""},
      {"http:///path", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlHost(c.url), c.host) << c.url;
}

}  // namespace
