// Private directories on real files: made with mode 0700 when missing, and refused when what
// stands at the name is a link, a file or a directory that others may enter.
#include "system/private_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "tests/case_names.h"
#include "tests/temp_dir.h"

namespace {

// Runs MakePrivateDirectory against a name where each case has first planted something, or
// nothing. The test body makes a fresh temporary directory, lets the case plant its entry, then
// compares the answer with the expected one and looks at what stands at the name afterwards.
struct PrivateCase {
  const char* what;
  void (*plant)(const std::string& path, const std::string& elsewhere);   // what stands there first
  bool taken;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description instead of
// its raw bytes.
void PrintTo(const PrivateCase& c, std::ostream* out) { *out << c.what; }

class PrivateDirectory : public ::testing::TestWithParam<PrivateCase> {};

TEST_P(PrivateDirectory, IsTakenOnlyWhenNobodyElseMayUseIt) {
  TempDir dir("private-directory");
  std::string path = dir.path + "mine", elsewhere = dir.path + "elsewhere";
  // The link's target is itself private, so a refusal of that case can come only from the link.
  mkdir(elsewhere.c_str(), 0700);
  GetParam().plant(path, elsewhere);
  EXPECT_EQ(MakePrivateDirectory(path), GetParam().taken);
  // lstat looks at the entry itself; stat would follow the link and report on its target.
  struct stat info {};
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: 0700 gives the owner everything
  // and others nothing.
  if (GetParam().taken) EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_FALSE(Exists(elsewhere + "/x"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateDirectory,
    ::testing::Values(
        PrivateCase{"nothing there is made", [](const std::string&, const std::string&) {}, true},
        PrivateCase{"a private directory is taken", [](const std::string& p, const std::string&) { mkdir(p.c_str(), 0700); },
                    true},
        PrivateCase{"one others may enter is refused",
                    [](const std::string& p, const std::string&) {
                      mkdir(p.c_str(), 0700);
                      // The umask can take bits from the mode given to mkdir, but not from
                      // chmod's, so 0755 is certain here.
                      chmod(p.c_str(), 0755);
                    },
                    false},
        PrivateCase{"a link to a private directory is refused",
                    [](const std::string& p, const std::string& e) { (void)!symlink(e.c_str(), p.c_str()); }, false},
        PrivateCase{"a plain file is refused", [](const std::string& p, const std::string&) { WriteBytes(p, "x"); },
                    false}),
    CaseName());

TEST(DirectoryWritableTest, AnswersForADirectoryAndForNothing) {
  TempDir dir("private-directory");
  EXPECT_TRUE(DirectoryWritable(dir.path));
  EXPECT_FALSE(DirectoryWritable(dir.path + "missing/"));
}

}  // namespace
