// QX3_MENU.CFG: cleaning lines, reading the file and writing it back safely.
#include "launcher/menu_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/launcher/temp_home.h"

namespace {

// Runs the menu configuration through reading, changing and writing, and compares the resulting
// file byte for byte. ReadMenuConfig fills a MenuConfig from QX3_MENU.CFG; WriteMenuConfig merges
// the values back into the file that is there, so a file must exist before a write. Lines it knows
// are taken out and written anew right below their section header, while comments, unknown keys
// and foreign sections stay in order. Both calls return 0 on success and 1 on failure.
constexpr const char* FIRST_START = "[Config]\n\n[Program]\n\n";
// What the writer adds at the end of a file without a [Config] line: the header and the values.
const std::string CONFIG_ADDED = "[Config]\nWallChangeTime=0\n30Line=0\nSaverTime=0\nSaverExec=\nSelPlan=0\n";

// Fresh defaults in memory, numbers included, in every test.
class MenuConfigTest : public ::testing::Test {
 protected:

  // Puts `text` as QX3_MENU.CFG (DOS line ends) and reads it.
  int ReadFile(const std::string& text) {
    home.Write("QX3_MENU.CFG", Dos(text));
    return ReadMenuConfig(config, home.path);
  }

  MenuConfig config;
  TempHome home;
};

struct CleanCase {
  const char* story;
  const char* source;
  const char* cleaned;
};

TEST(CleanConfigLine, KeepsKeyIndexAndValueWithoutDecoration) {
  // Blanks go up to the "=" and right after it, but stay inside the value. In the first case the
  // blank before the ";" therefore survives, and the title ends in a space.
  const CleanCase cases[] = {
      {"blanks around key, brackets and \"=\", two-word value and a comment",
       "  Title [ 12 ]  =   two words ; a comment", "Title[12]=two words "},
      {"tabs inside the value are dropped, blanks stay", "SaverExec=\tsaver\t -x", "SaverExec=saver -x"},
      {"blanks after a second \"=\" are dropped too", "Program[1]=a=  b", "Program[1]=a=b"},
      {"a line feed ends the line", "Title[1]=x\ny", "Title[1]=x"},
      {"a line that starts with \";\" is empty", "; Title[1]=x", ""},
      {"a key without value ends at \"=\"", "SaverExec=", "SaverExec="},
  };
  for (const CleanCase& c : cases) EXPECT_EQ(CleanConfigLine(c.source), c.cleaned) << c.story;
}

TEST_F(MenuConfigTest, MissingFileReportsOneAndKeepsEmptyDefaults) {
  config.entries[5].title = "left over";
  EXPECT_EQ(ReadMenuConfig(config, home.path), 1);
  // The result is 1, yet the old title is gone: the defaults are set even when there is no file to
  // read.
  EXPECT_EQ(config.entries[5].title, "");
}

TEST_F(MenuConfigTest, FirstStartFileReadsAsDefaults) {
  config.pageTitles[2] = "old";
  config.entries[7].force25 = 1;
  config.wallpaperCount = 3;
  ASSERT_EQ(ReadFile(FIRST_START), 0);
  // Reading replaces what was in memory and does not merge with it, so values that the file does
  // not mention fall back to their defaults.
  EXPECT_EQ(config.pageTitles[2], "");
  EXPECT_EQ(config.entries[7].force25, 0);
  EXPECT_EQ(config.wallpaperCount, 0);
}

TEST_F(MenuConfigTest, FirstStartFileWithSlotTwelveWritesTheValuesAfterEachHeader) {
  ASSERT_EQ(ReadFile(FIRST_START), 0);
  // Entries lie in one flat array, nine to a page: 12 = 1 * 9 + 3 is page 1, slot 3.
  MenuEntry& entry = config.entries[12];
  entry.title = "Editor";
  entry.directory = "/home/user/doc";
  entry.commandLine = "vi notes.txt";
  ASSERT_EQ(WriteMenuConfig(config, home.path), 0);
  // The settings are written even at their defaults, but program lines only for fields that are
  // filled. The blank line that followed each header now follows the new lines.
  EXPECT_EQ(home.Read("QX3_MENU.CFG"),
            Dos("[Config]\nWallChangeTime=0\n30Line=0\nSaverTime=0\nSaverExec=\nSelPlan=0\n\n"
                "[Program]\nTitle[12]=Editor\nDirectory[12]=/home/user/doc\nProgram[12]=vi notes.txt\n\n"));
  // The temporary copy must not outlive a successful write.
  EXPECT_FALSE(home.Exists("QX3_MENU.TMP"));
}

TEST_F(MenuConfigTest, ProgramLinesFillPagesAndSlots) {
  ASSERT_EQ(ReadFile("[program]\n"
                     "  Title [ 12 ]  =   two words ; a comment\n"
                     "MENUTITLE[9]=Last page\n"
                     "directory[89]=/last\n"
                     "Program[0]=run.sh\n"
                     "25Line[4]=1\n"),
            0);
  // Index 12 is page 1, slot 3, and index 89 is page 9, slot 8 (9 * 9 + 8), the last one.
  // MenuTitle is indexed by page instead, from 0 to 9.
  EXPECT_EQ(EntryAt(config, 1, 3).title, "two words ");
  EXPECT_EQ(config.pageTitles[9], "Last page");
  EXPECT_EQ(EntryAt(config, 9, 8).directory, "/last");
  EXPECT_EQ(EntryAt(config, 0, 0).commandLine, "run.sh");
  EXPECT_EQ(EntryAt(config, 0, 4).force25, 1);
}

// The flag is a yes or no in memory; the file keeps what a byte-sized value always wrote: any
// value whose low byte is not 0 comes back as 1, the others leave the line out.
TEST_F(MenuConfigTest, ForceTwentyFiveValuesReadAsYesOrNoAndWriteBackAsBefore) {
  // 256 is 0x100, whose low byte is 0, so it reads as no; -1 has the low byte 0xFF and reads as
  // yes.
  ASSERT_EQ(ReadFile("[Program]\n25Line[1]=2\n25Line[2]=256\n25Line[3]=-1\n25Line[4]=0\n"), 0);
  EXPECT_TRUE(config.entries[1].force25);
  EXPECT_FALSE(config.entries[2].force25);
  EXPECT_TRUE(config.entries[3].force25);
  EXPECT_FALSE(config.entries[4].force25);
  ASSERT_EQ(WriteMenuConfig(config, home.path), 0);
  // The 2 comes back as 1, since memory keeps no more than yes or no.
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), Dos("[Program]\n25Line[1]=1\n25Line[3]=1\n" + CONFIG_ADDED));
}

TEST_F(MenuConfigTest, ConfigLinesFillTheSettingsWhateverTheirCase) {
  ASSERT_EQ(ReadFile("[CONFIG]\nwallpaper=bg one\nWALLCHANGETIME=30\nSaverTime=120\n"
                     "saverexec=screensaver -q\n30line=1\nSelPlan=2\n"),
            0);
  EXPECT_EQ(config.wallpaperCount, 1);
  EXPECT_EQ(config.wallpapers[0], "bg one");
  EXPECT_EQ(config.wallChangeTime, 30);
  EXPECT_EQ(config.saverTime, 120);
  EXPECT_EQ(config.saverCommand, "screensaver -q");
  EXPECT_EQ(config.thirtyLine, 1);
  EXPECT_EQ(config.selplan, 2);
}

TEST_F(MenuConfigTest, EmptyValuesAndCommentsChangeNothing) {
  ASSERT_EQ(ReadFile("[Config]\nSaverExec=keep\nSaverExec=\n"
                     "[Program]\nTitle[3]=kept\nTitle[3]=\n;Title[3]=commented out\n"),
            0);
  // An empty value is skipped and does not clear an earlier one. The writer's own "SaverExec="
  // still reads back as empty, because reading starts from the defaults.
  EXPECT_EQ(config.saverCommand, "keep");
  EXPECT_EQ(EntryAt(config, 0, 3).title, "kept");
}

TEST_F(MenuConfigTest, IndexesOutsideTheirRangeOrUnreadableAreIgnored) {
  // An index that is no number must be refused, not read as 0, or the Directory and Program lines
  // here would land in slot 0.
  ASSERT_EQ(ReadFile("[Program]\nTitle[90]=too far\nTitle[-1]=negative\nMenuTitle[10]=no page\n"
                     "Directory[x]=no index\nProgram[]=empty index\nTitle[89]=last slot\n"),
            0);
  EXPECT_EQ(EntryAt(config, 9, 8).title, "last slot");
  // The loop stops before the last slot, which rightly holds a title.
  for (int slot = 0; slot < SLOT_COUNT - 1; ++slot) {
    EXPECT_EQ(config.entries[slot].title, "") << slot;
    EXPECT_EQ(config.entries[slot].directory, "") << slot;
    EXPECT_EQ(config.entries[slot].commandLine, "") << slot;
  }
  for (const std::string& title : config.pageTitles) EXPECT_EQ(title, "");
}

TEST_F(MenuConfigTest, EleventhWallpaperIsIgnoredAndDroppedByTheNextWrite) {
  std::string text = "[Config]\n";
  for (int i = 1; i <= 11; ++i) text += "WallPaper=wall" + std::to_string(i) + "\n";
  ASSERT_EQ(ReadFile(text), 0);
  // There is room for ten wallpapers. The writer removes the old WallPaper lines and writes those
  // in memory, so the eleventh is lost for good with the first write.
  EXPECT_EQ(config.wallpaperCount, 10);
  EXPECT_EQ(config.wallpapers[9], "wall10");
  ASSERT_EQ(WriteMenuConfig(config, home.path), 0);
  std::string written = home.Read("QX3_MENU.CFG");
  EXPECT_NE(written.find("WallPaper=wall10\r\n"), std::string::npos);
  EXPECT_EQ(written.find("wall11"), std::string::npos);
}

TEST_F(MenuConfigTest, SectionsReadTheSameInEitherOrder) {
  const std::string configSection = "[config]\nSaverTime=5\n";
  const std::string programSection = "[program]\nTitle[1]=one\n";
  ASSERT_EQ(ReadFile(programSection + configSection), 0);
  EXPECT_EQ(config.saverTime, 5);
  EXPECT_EQ(EntryAt(config, 0, 1).title, "one");
  // Without this reset, values left from the first order could hide a failure in the second.
  config = MenuConfig{};
  ASSERT_EQ(ReadFile(configSection + programSection), 0);
  EXPECT_EQ(config.saverTime, 5);
  EXPECT_EQ(EntryAt(config, 0, 1).title, "one");
}

TEST_F(MenuConfigTest, EntryLineInAnotherSectionIsIgnoredButRemovedByTheWriter) {
  ASSERT_EQ(ReadFile("[Program]\n\n[Other]\nTitle[2]=stray\nColour=blue\n"), 0);
  EXPECT_EQ(EntryAt(config, 0, 2).title, "");
  ASSERT_EQ(WriteMenuConfig(config, home.path), 0);
  // The writer takes out a known key in whatever section it stands, though the reader heeds it
  // only in its own. Title[2] is therefore lost, while Colour, an unknown key, stays.
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), Dos("[Program]\n\n[Other]\nColour=blue\n" + CONFIG_ADDED));
}

TEST_F(MenuConfigTest, HandMadeLinesKeepTheirPlaceThroughManyWrites) {
  const std::string text =
      "; my launcher\n[Config]\nTheme=dark   ; unknown key\nSaverTime=9\n\n"
      "[Extra]\nanything = goes\n\n[Program]\n;Title[0]=not a title\nMenuTitle[0]=Tools\n";
  ASSERT_EQ(ReadFile(text), 0);
  // SaverTime moves up into the fixed order below its header and Theme follows behind the block.
  // The commented Title line is no entry and is kept as it is.
  const std::string expected = Dos(
      "; my launcher\n[Config]\nWallChangeTime=0\n30Line=0\nSaverTime=9\nSaverExec=\nSelPlan=0\n"
      "Theme=dark   ; unknown key\n\n[Extra]\nanything = goes\n\n"
      "[Program]\nMenuTitle[0]=Tools\n;Title[0]=not a title\n");
  // Only the first write may change the layout; later ones must give the same bytes, or blank
  // lines and values would pile up with each save.
  for (int write = 1; write <= 3; ++write) {
    ASSERT_EQ(WriteMenuConfig(config, home.path), 0);
    EXPECT_EQ(home.Read("QX3_MENU.CFG"), expected) << "after write " << write;
  }
}

TEST_F(MenuConfigTest, LongHandMadeLinesAreReadAndWrittenWhole) {
  // The key stands 201 characters into the comment. A reader that cut lines at a fixed length
  // could take the tail for a line of its own and set Title[1].
  const std::string longComment = ";" + std::string(200, 'x') + "Title[1]=not a key";
  const std::string longValue(300, 'v');
  ASSERT_EQ(ReadFile("[Program]\n" + longComment + "\nProgram[2]=" + longValue + "\n"), 0);
  EXPECT_EQ(EntryAt(config, 0, 1).title, "");
  EXPECT_EQ(EntryAt(config, 0, 2).commandLine, longValue);
  ASSERT_EQ(WriteMenuConfig(config, home.path), 0);
  EXPECT_EQ(home.Read("QX3_MENU.CFG"),
            Dos("[Program]\nProgram[2]=" + longValue + "\n" + longComment + "\n" + CONFIG_ADDED));
}

TEST_F(MenuConfigTest, HeaderOnTheLastLineWithoutLineEndStillGetsItsValuesOnTheirOwnLines) {
  home.Write("QX3_MENU.CFG", "[Program]");
  ASSERT_EQ(ReadMenuConfig(config, home.path), 0);
  config.pageTitles[0] = "Top";
  ASSERT_EQ(WriteMenuConfig(config, home.path), 0);
  // The writer has to end the header line first, or the title would be joined to it as
  // "[Program]MenuTitle[0]=Top".
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), Dos("[Program]\nMenuTitle[0]=Top\n" + CONFIG_ADDED));
}

TEST_F(MenuConfigTest, TheEndOfFileMarkOfADosConfigurationIsNoPartOfTheLastValue) {
  // 0x1A is the Ctrl-Z that DOS programs put at the end of text files. The rewritten file no
  // longer has it, so the sections added behind are not cut off by a program that stops at the
  // mark.
  home.Write("QX3_MENU.CFG", "[Program]\r\nProgram[0]=edit\x1A");
  ASSERT_EQ(ReadMenuConfig(config, home.path), 0);
  EXPECT_EQ(EntryAt(config, 0, 0).commandLine, "edit");
  ASSERT_EQ(WriteMenuConfig(config, home.path), 0);
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), Dos("[Program]\nProgram[0]=edit\n" + CONFIG_ADDED));
}

// An empty file (a first start cut short), binary junk or CR-only line ends hold no header; the
// values go under headers added at the end, after every byte that was there, and read back.
TEST_F(MenuConfigTest, AFileWithoutSectionHeadersGetsThemAtItsEndWithTheValues) {
  const struct {
    const char* story;
    // A std::string with a given length is needed for the binary case: it starts with a zero byte,
    // at which a C string would end.
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"binary", std::string("\x00\xFF\x81junk", 7)},
      {"CR-only line ends", "; saved elsewhere\rSaverTime=5\rTitle[0]=old\r"},
      {"a hand-made line with its line end", "; mine\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    home.Write("QX3_MENU.CFG", c.bytes);
    // The CR-only bytes hold no line feed, so they count as a single line, and its leading ";"
    // makes all of it a comment. SaverTime=5 and the old title are never read.
    ASSERT_EQ(ReadMenuConfig(config, home.path), 0);
    EntryAt(config, 0, 0).title = "Editor";
    config.saverTime = 7;
    ASSERT_EQ(WriteMenuConfig(config, home.path), 0);
    // The added header must start on its own line. Bytes that end in a lone CR still get a full CR
    // LF, and an empty file gets none.
    std::string separator = c.bytes.empty() || c.bytes.back() == '\n' ? "" : "\r\n";
    EXPECT_EQ(home.Read("QX3_MENU.CFG"),
              c.bytes + separator +
                  Dos("[Config]\nWallChangeTime=0\n30Line=0\nSaverTime=7\nSaverExec=\nSelPlan=0\n"
                      "[Program]\nTitle[0]=Editor\n"));
    // A new object makes sure that the values come from the file and not from the earlier read.
    MenuConfig again;
    ASSERT_EQ(ReadMenuConfig(again, home.path), 0);
    EXPECT_EQ(EntryAt(again, 0, 0).title, "Editor");
    EXPECT_EQ(again.saverTime, 7);
  }
}

TEST_F(MenuConfigTest, OnlyTheMissingSectionIsAdded) {
  ASSERT_EQ(ReadFile("[Config]\nSaverTime=3\n; kept\n"), 0);
  config.pageTitles[1] = "Games";
  ASSERT_EQ(WriteMenuConfig(config, home.path), 0);
  // The file already ends with a line feed, so [Program] follows at once, without a blank line
  // between.
  EXPECT_EQ(home.Read("QX3_MENU.CFG"),
            Dos("[Config]\nWallChangeTime=0\n30Line=0\nSaverTime=3\nSaverExec=\nSelPlan=0\n; kept\n"
                "[Program]\nMenuTitle[1]=Games\n"));
}

TEST_F(MenuConfigTest, WriteWithoutAConfigurationFileWritesNothing) {
  config.entries[0].title = "x";
  // The writer needs the existing file as its base and does not create one; a failed call leaves
  // no temporary copy either.
  EXPECT_EQ(WriteMenuConfig(config, home.path), 1);
  EXPECT_FALSE(home.Exists("QX3_MENU.CFG"));
  EXPECT_FALSE(home.Exists("QX3_MENU.TMP"));
}

TEST_F(MenuConfigTest, FailedWriteLeavesTheFileExactlyAsItWas) {
  const std::string before = Dos("[Program]\nTitle[0]=old\n");
  home.Write("QX3_MENU.CFG", before);
  ASSERT_EQ(ReadMenuConfig(config, home.path), 0);
  config.entries[0].title = "new";
  // A directory in the place of the temporary copy makes the write fail.
  ASSERT_EQ(mkdir(home.File("QX3_MENU.TMP").c_str(), 0700), 0);
  // The new content goes through QX3_MENU.TMP, so a failure there must not touch the
  // configuration. A directory of that name blocks the write even for root, whom a read-only mode
  // would not stop.
  EXPECT_EQ(WriteMenuConfig(config, home.path), 1);
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), before);
}

}  // namespace
