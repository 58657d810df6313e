// Terminfo capabilities as bytes, their padding worked out by tputs.
#include "terminal/capability_bytes.h"

#include <curses.h>
#include <term.h>

#include <cstring>

namespace {

// tputs hands the bytes of a capability out one at a time to a function without context.
std::string* collecting = nullptr;

int Collect(int c) {
  collecting->push_back(static_cast<char>(c));
  return c;
}

}  // namespace

const char* TerminalCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

void AppendCapability(std::string& out, const char* capability) {
  if (capability == nullptr) return;
  // Only a delay ($<...>) needs tputs.
  if (std::strstr(capability, "$<") == nullptr) {
    out += capability;
    return;
  }
  collecting = &out;
  tputs(capability, 1, Collect);
  collecting = nullptr;
}

std::string CapabilityBytes(const char* name) {
  std::string bytes;
  AppendCapability(bytes, TerminalCapability(name));
  return bytes;
}

std::string FormattedCapability(const char* capability, int a) {
  std::string bytes;
  AppendCapability(bytes, tiparm(capability, a));
  return bytes;
}

std::string FormattedCapability(const char* capability, int a, int b) {
  std::string bytes;
  AppendCapability(bytes, tiparm(capability, a, b));
  return bytes;
}
