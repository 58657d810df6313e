// Names of value-parameterised test cases from the words that describe them, so that a case is
// named the same at every build and can be chosen with ctest -R or --gtest_filter.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

// "shift+F1, old xterm" -> "ShiftF1OldXterm": each word capitalised, everything but letters and
// digits left out. Pass as the name generator of INSTANTIATE_TEST_SUITE_P for a case with `what`.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    std::string name;
    bool wordStart = true;
    for (const char* p = info.param.what; *p != '\0'; ++p) {
      unsigned char c = static_cast<unsigned char>(*p);
      if (!std::isalnum(c)) {
        wordStart = true;
        continue;
      }
      name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
      wordStart = false;
    }
    return name;
  }
};
