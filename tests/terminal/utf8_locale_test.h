// A test fixture that runs each test with LC_CTYPE set to C.UTF-8, as the terminal back end sets
// it, and puts the locale back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <clocale>
#include <string>

class Utf8LocaleTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  }
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

 private:
  std::string saved_;
};
