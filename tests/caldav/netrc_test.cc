// The .netrc as libcurl reads it, for the message of a refused login: which texts name the
// server's host, and what a missing file or a directory at its name is told as.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

#include "caldav/netrc.h"
#include "tests/case_names.h"
#include "tests/temp_dir.h"

namespace {

struct NetrcCase {
  const char* what;
  const char* text;
  // The host as a URL has it, so an IPv6 address comes in brackets while the entry in the text has
  // none.
  const char* host;
  bool names;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description on a
// failure, not the bytes of the struct.
void PrintTo(const NetrcCase& c, std::ostream* out) { *out << c.what; }

class NetrcHost : public testing::TestWithParam<NetrcCase> {};

TEST_P(NetrcHost, FindsTheEntryLibcurlWouldUse) {
  const NetrcCase& c = GetParam();
  EXPECT_EQ(NetrcNamesHost(c.text, c.host), c.names) << c.text;
}

// The cases hold the reader to tokens, not lines: a name may stand on the line after "machine",
// and the word after "password" or "login" is a value even when it reads "default" or equals the
// host. A macro's body ends at the first blank line, so a machine line inside it does not count
// and one after it does.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetrcHost,
    testing::Values(
        NetrcCase{"one line for the host", "machine dav.example login alice password s3cret\n", "dav.example", true},
        NetrcCase{"another host only", "machine other.example login alice password s3cret\n", "dav.example", false},
        NetrcCase{"a host that only begins alike", "machine dav.example.org login a password b\n", "dav.example", false},
        NetrcCase{"the host in capitals", "machine DAV.Example login a password b\n", "dav.example", true},
        NetrcCase{"over several lines with tabs", "machine\tother login a\nmachine\n  dav.example\n login a\n", "dav.example", true},
        NetrcCase{"a default entry", "machine other login a password b\ndefault login c password d\n", "dav.example", true},
        NetrcCase{"a password that reads default", "machine other login a password default\n", "dav.example", false},
        NetrcCase{"a login named as the host", "machine other login dav.example password x\n", "dav.example", false},
        NetrcCase{"a machine line in a macro's body", "macdef init\nmachine dav.example login a\n\nmachine other\n",
                  "dav.example", false},
        NetrcCase{"after a macro's body", "macdef init\ncd /\n\nmachine dav.example login a password b\n", "dav.example",
                  true},
        NetrcCase{"an IPv6 host without brackets", "machine ::1 login a password b\n", "[::1]", true},
        NetrcCase{"an empty file", "", "dav.example", false},
        NetrcCase{"a host named machine alone", "machine", "dav.example", false}),
    CaseName());

// One path goes through each state in turn, so every step has to clear what the step before it
// left.
TEST(Netrc, WhatStandsAtItsName) {
  TempDir dir;
  std::string path = dir.File(".netrc");
  EXPECT_EQ(LookUpNetrc(path, "dav.example"), NetrcEntry::NO_FILE);
  dir.Write(".netrc", "machine other.example login a password b\n");
  EXPECT_EQ(LookUpNetrc(path, "dav.example"), NetrcEntry::NO_ENTRY);
  EXPECT_EQ(LookUpNetrc(path, "other.example"), NetrcEntry::FOUND);
  // The file has to go first, as mkdir fails on a name already taken.
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  EXPECT_EQ(LookUpNetrc(path, "dav.example"), NetrcEntry::NOT_A_FILE);
  ASSERT_EQ(rmdir(path.c_str()), 0);
  // The link's target is not created, so the name exists but opening it finds nothing; that counts
  // as no file.
  ASSERT_EQ(symlink(dir.File("nothing").c_str(), path.c_str()), 0);
  EXPECT_EQ(LookUpNetrc(path, "dav.example"), NetrcEntry::NO_FILE);
}

}  // namespace
