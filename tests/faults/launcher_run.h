// The launcher run on the headless console in a fresh home, for the fault tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/main_loop.h"
#include "launcher/menu_config.h"
#include "machine/headless.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "tests/launcher/temp_home.h"

class LauncherRun : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    program = home.File("qxmenu");
  }

  void Start() {
    const char* argv[] = {program.c_str()};
    StartLauncher(state, 1, argv);
  }

  // Passes of the loop until it ends or the key script has run out.
  void RunUntilKeysRunOut() {
    try {
      while (state.running == 1) RunLoopPass(state);
    } catch (const ScriptExhausted&) {
    }
  }

  // Whether `text` (UTF-8) stands anywhere on screen row `row`.
  static bool RowShows(int row, const std::string& text) {
    return ScreenRow(row).find(SJ(text.c_str())) != std::string::npos;
  }

  TempHome home;
  std::string program;
  LoopState state;
};

// A configuration with a hand-made comment long enough that no small file-size limit lets its
// rewrite through, and a saver time far off, so the saver never runs in a test.
inline std::string LargeConfig() {
  std::string comment = "; " + std::string(3000, 'x') + "\r\n";
  return "[Config]\r\n" + comment + "SaverTime=100\r\n[Program]\r\nTitle[0]=Editor\r\nProgram[0]=vi\r\n";
}
