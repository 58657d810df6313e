// The launcher's home: beside the programs in a portable copy, $QX_HOME whenever it is set, else
// the user's configuration directory; and its making on the first start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "home/launcher_home.h"
#include "tests/faults/fault_env.h"
#include "tests/launcher/temp_home.h"
#include "tests/variable_for.h"

namespace {

// One row of the table below: what the environment and the programs' directory look like, and the
// home that must come out. The kind is checked apart from the path.
struct HomeCase {
  const char* what;
  bool programsWritable;      // else a directory that is not there
  // Optional keeps a variable that is not set, {}, apart from one set to nothing, "", which has a
  // row of its own.
  std::optional<std::string> qxHome, xdgConfigHome, home;
  std::string expected;       // "@" stands for the programs' directory, "." for the current one
  HomeKind kind;
};

TEST(LauncherHome, FollowsQxHomeThenThePortableCopyThenTheUserConfigurationDirectory) {
  TempHome programs;
  // A directory that does not exist cannot be written to even by root, so these rows need no
  // change of user.
  const std::string missing = "/nonexistent-qx-programs/";
  const std::string cwd = std::filesystem::current_path().string();
  const HomeCase cases[] = {
      {"a writable programs' directory", true, {}, "/x", "/h", "@", HOME_BESIDE_PROGRAMS},
      {"QX_HOME wins over a portable copy", true, "/q/home", "/x", "/h", "/q/home/", HOME_FROM_QX_HOME},
      {"QX_HOME relative", false, "rel/h", {}, "/h", ".rel/h/", HOME_FROM_QX_HOME},
      {"XDG_CONFIG_HOME", false, {}, "/x/", "/h", "/x/qxmenu/", HOME_PER_USER},
      {"an empty QX_HOME counts as unset", false, "", "/x", "/h", "/x/qxmenu/", HOME_PER_USER},
      {"~/.config without XDG_CONFIG_HOME", false, {}, {}, "/h", "/h/.config/qxmenu/", HOME_PER_USER},
      {"a relative XDG_CONFIG_HOME is ignored", false, {}, "cfg", "/h/", "/h/.config/qxmenu/", HOME_PER_USER},
  };
  for (const HomeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gives all three variables, the unset ones too, so nothing from the environment of
    // whoever runs the tests decides the result.
    VariableFor qx("QX_HOME", c.qxHome), xdg("XDG_CONFIG_HOME", c.xdgConfigHome), home("HOME", c.home);
    std::string directory = c.programsWritable ? programs.path : missing;
    std::string expected = c.expected == "@" ? directory : c.expected;
    // The dot is only a marker and is cut off: ".rel/h/" becomes the current directory followed by
    // "/rel/h/".
    if (expected[0] == '.') expected = cwd + "/" + expected.substr(1);
    LauncherHome found = FindLauncherHome(directory);
    EXPECT_EQ(found.directory, expected);
    EXPECT_EQ(found.kind, c.kind);
  }
}

TEST(LauncherHome, AReadOnlyProgramsDirectoryIsAPortableCopyOnlyWhenItHoldsTheConfiguration) {
  TempHome programs;
  VariableFor qx("QX_HOME", {}), xdg("XDG_CONFIG_HOME", "/x");
  // Mode 0555 does not hold root back, so the lookup runs as an ordinary user. The mode is set
  // before the switch, and as locals end in reverse order, the user's guard ends before the
  // mode's. Gives nullopt when the switch fails.
  auto kindAsUser = [&] {
    ModeFor readOnly(programs.path, 0555);
    OrdinaryUser user;
    return user.active ? std::optional(FindLauncherHome(programs.path).kind) : std::nullopt;
  };
  std::optional<HomeKind> without = kindAsUser();
  // The skip leaves the test here, so the optional is not empty where it is dereferenced below.
  if (!without) GTEST_SKIP() << "cannot switch to the user nobody";
  EXPECT_EQ(*without, HOME_PER_USER);
  EXPECT_FALSE(programs.Exists("QX3_MENU.CFG")) << "looking made nothing";
  programs.Write("QX3_MENU.CFG", "[Config]\r\n");
  EXPECT_EQ(kindAsUser(), HOME_BESIDE_PROGRAMS);
}

// ~/.local/bin is the user's own, so writable: only the install step's mark tells an installed
// copy from a portable one there.
TEST(LauncherHome, AnInstalledCopyIsPerUserEvenInAWritableDirectoryWithAConfiguration) {
  TempHome prefix;
  std::filesystem::create_directory(prefix.File("bin"));
  // canonical() needs an existing path, so the directory is made first; it gives no trailing
  // slash, hence the one added.
  const std::string bin = std::filesystem::canonical(prefix.File("bin")).string() + "/";
  // Writable and holding a configuration, the directory has both signs of a portable copy, so only
  // the mark can change the answer below.
  WriteBytes(bin + "QX3_MENU.CFG", "[Config]\r\n");
  VariableFor qx("QX_HOME", {}), xdg("XDG_CONFIG_HOME", "/x"), home("HOME", "/h");
  EXPECT_EQ(FindLauncherHome(bin).kind, HOME_BESIDE_PROGRAMS) << "without the mark: a portable copy";

  const std::string mark = InstallMarkPath(bin);
  // Neither the mark nor its directories exist yet, where canonical() would throw. The mark
  // belongs beside bin: for prefix/bin/ it is prefix/share/qxmenu/installed.
  EXPECT_EQ(std::filesystem::weakly_canonical(mark).string(),
            std::filesystem::canonical(prefix.path).string() + "/share/qxmenu/installed");
  std::filesystem::create_directories(std::filesystem::path(mark).parent_path());
  WriteBytes(mark, "installed\n");
  LauncherHome installed = FindLauncherHome(bin);
  EXPECT_EQ(installed.directory, "/x/qxmenu/");
  EXPECT_EQ(installed.kind, HOME_INSTALLED);
  EXPECT_NE(DescribeLauncherHome(installed).find("an installed copy"), std::string::npos);
  {
    // Without XDG_CONFIG_HOME an installed copy falls back on HOME, set to /h above.
    VariableFor noXdg("XDG_CONFIG_HOME", {});
    EXPECT_EQ(FindLauncherHome(bin).directory, "/h/.config/qxmenu/");
  }
  VariableFor set("QX_HOME", "/q");
  EXPECT_EQ(FindLauncherHome(bin).kind, HOME_FROM_QX_HOME) << "QX_HOME wins over the mark too";
}

TEST(LauncherHome, MakingTheHomeMakesItsMissingParentsPrivateAndLeavesAPortableCopyAlone) {
  TempHome base;
  // Three levels are missing here: config, deeper and qxmenu. The modes of the outermost and the
  // innermost are checked.
  LauncherHome home{base.File("config/deeper/qxmenu/"), HOME_PER_USER};
  EXPECT_EQ(CreateLauncherHome(home), 0);
  EXPECT_TRUE(std::filesystem::is_directory(home.directory));
  EXPECT_EQ(FileMode(base.File("config")), 0700u);
  EXPECT_EQ(FileMode(home.directory), 0700u);
  EXPECT_EQ(CreateLauncherHome(home), 0) << "a home that is there is fine";

  base.Write("file", "x");
  // A plain file stands where a parent directory is needed, so the making fails for any user, root
  // included.
  LauncherHome blocked{base.File("file/qxmenu/"), HOME_FROM_QX_HOME};
  EXPECT_NE(CreateLauncherHome(blocked), 0);
  // For this kind success means that nothing was made, even though the directory is missing.
  LauncherHome portable{base.File("never/"), HOME_BESIDE_PROGRAMS};
  EXPECT_EQ(CreateLauncherHome(portable), 0);
  EXPECT_FALSE(base.Exists("never"));
}

}  // namespace
