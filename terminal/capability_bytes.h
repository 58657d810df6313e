// The bytes of terminfo capabilities as they go to the terminal: the one place where their
// padding ($<...>) is worked out, for the start, every frame and every way out alike.
#pragma once
#include <string>

// A string capability of the terminfo entry loaded now, or null when it has none.
const char* TerminalCapability(const char* name);

// `capability` (a string of the entry loaded now, its parameters put in) as tputs sends it: a
// delay the terminal needs as padding, one it does not need left out. Nothing for null.
void AppendCapability(std::string& out, const char* capability);

// The named capability of the entry so; empty when the entry has none.
std::string CapabilityBytes(const char* name);

// A capability with one or two parameters (tiparm) so.
std::string FormattedCapability(const char* capability, int a);
std::string FormattedCapability(const char* capability, int a, int b);
