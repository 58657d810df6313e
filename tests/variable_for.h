// One environment variable set or unset for the life of a test's object.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

// Sets or unsets one environment variable while it lives.
struct VariableFor {
  VariableFor(const char* variable, std::optional<std::string> value) : name(variable) {
    if (const char* old = std::getenv(name)) saved = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~VariableFor() {
    if (saved) setenv(name, saved->c_str(), 1);
    else unsetenv(name);
  }
  VariableFor(const VariableFor&) = delete;
  VariableFor& operator=(const VariableFor&) = delete;
  const char* name;
  std::optional<std::string> saved;
};
