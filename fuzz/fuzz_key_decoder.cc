// Fuzzes the terminal key decoder on random bytes cut into random reads: every input byte is used
// exactly once, only whole Shift-JIS characters are handed over, no byte of a well-formed
// sequence that names no key ever comes out as a key, an SGR mouse report is one report or
// nothing and never a key (with tracking on also when cut behind another, with a gap between the
// reads), and no byte inside a paste ever comes out as anything but a pasted character, whatever
// came before it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"
#include "machine/sjis.h"

namespace {

constexpr char ESC = '\x1b';

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckKeys(const InputEvent& event) {
  if (event.kind != INPUT_KEY) return;
  Check(event.count == 1 || event.count == 2);
  if (event.count == 2) Check(IsSjisLead(KeyChar(event.keys[0])) && IsSjisTrail(KeyChar(event.keys[1])));
  if (event.count == 1) Check(!(IsSjisLead(KeyChar(event.keys[0])) && (event.keys[0] >> 8) == 0));
}

// Feeds `bytes` in reads of `readSize` bytes; answers the bytes the new events stand for.
size_t Feed(KeyDecoder& decoder, std::string_view bytes, size_t readSize, std::vector<InputEvent>& events) {
  size_t first = events.size();
  for (size_t at = 0; at < bytes.size(); at += readSize) DecodeInput(decoder, bytes.substr(at, readSize), events);
  size_t used = 0;
  for (size_t k = first; k < events.size(); ++k) {
    Check(events[k].bytes > 0);
    CheckKeys(events[k]);
    used += events[k].bytes;
  }
  return used;
}

// A sequence that no terminal key sends, built around `body`: a control sequence with a private
// marker, an old-style mouse report, or a string ended by BEL or by ESC backslash.
std::string UnknownSequence(uint8_t kind, std::string_view body) {
  std::string clean;
  for (char c : body) {
    if (c == ESC || c == '\x07') continue;
    clean += c;
  }
  switch (kind % 5) {
    case 0: {
      std::string parameters = "?";
      for (char c : clean) parameters += static_cast<char>(0x30 + static_cast<uint8_t>(c) % 16);
      return std::string("\x1b[") + parameters + static_cast<char>(0x40 + kind % 63);
    }
    case 1: {
      std::string report = "\x1b[M";
      for (size_t k = 0; k < 3; ++k) report += k < clean.size() ? clean[k] : ' ';
      return report;
    }
    case 2: return "\x1b]" + clean + "\x07";
    case 3: return "\x1bP" + clean + "\x1b\\";
    default: return "\x1b_" + clean + "\x1b\\";
  }
}

// An SGR mouse report of the numbers in `body`, M or m as its first byte says: what a terminal
// sends for a press, a release, the wheel or a drag.
std::string MouseReport(std::string_view body) {
  auto number = [&](size_t k) { return std::to_string(k < body.size() ? static_cast<uint8_t>(body[k]) : 1); };
  char final = !body.empty() && (body[0] & 1) != 0 ? 'm' : 'M';
  return "\x1b[<" + number(1) + ";" + number(2) + number(3) + ";" + number(4) + final;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  uint8_t kind = data[0];
  size_t readSize = 1 + data[1] % 64;
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  std::string_view before = rest.substr(0, rest.size() / 2);
  std::string sequence = UnknownSequence(kind, rest.substr(rest.size() / 2));

  KeyDecoder decoder;
  decoder.mouseTracking = (kind & 0x80) != 0;
  std::vector<InputEvent> events;
  // Whatever the random bytes left open ends at the timeout (and, with tracking on, the wait for
  // a report's rest after a lone ESC at the one after it); all of them are used once.
  size_t used = Feed(decoder, before, readSize, events);
  Check(used + decoder.pending == before.size());
  size_t first = events.size();
  DecodeTimeout(decoder, events);
  if (DecoderWaitMs(decoder) >= 0) DecodeTimeout(decoder, events);
  for (size_t k = first; k < events.size(); ++k) used += events[k].bytes;
  Check(used == before.size() && decoder.pending == 0 && DecoderWaitMs(decoder) == -1);

  // The unknown sequence is dropped whole, and by the time its last byte is in, nothing is open.
  first = events.size();
  Check(Feed(decoder, sequence, readSize, events) == sequence.size());
  for (size_t k = first; k < events.size(); ++k) Check(events[k].kind == INPUT_DROPPED);
  Check(decoder.pending == 0);

  // A mouse report is one report or nothing, of all its bytes, and never a key.
  std::string report = MouseReport(rest);
  first = events.size();
  Check(Feed(decoder, report, readSize, events) == report.size());
  Check(events.size() == first + 1);
  Check(events[first].kind == INPUT_MOUSE || events[first].kind == INPUT_DROPPED);
  Check(decoder.pending == 0);

  // With tracking on, a report right behind another, cut anywhere with a gap of 100 ms in which
  // the short waits run out, is still one report or nothing, and none of its bytes a key.
  if (decoder.mouseTracking) {
    size_t cut = 1 + kind % (report.size() - 1);
    first = events.size();
    DecodeInput(decoder, report + report.substr(0, cut), events);
    for (int wait = DecoderWaitMs(decoder); wait >= 0 && wait <= 100; wait = DecoderWaitMs(decoder)) {
      DecodeTimeout(decoder, events);
    }
    DecodeInput(decoder, report.substr(cut), events);
    size_t fed = 0;
    for (size_t k = first; k < events.size(); ++k) fed += events[k].bytes;
    Check(fed == 2 * report.size() && events.size() == first + 2 && decoder.pending == 0);
    for (size_t k = first; k < events.size(); ++k) Check(events[k].kind == INPUT_MOUSE || events[k].kind == INPUT_DROPPED);
  }

  // Random bytes right after it, without a timeout in between, cannot reach back into it.
  events.clear();
  used = Feed(decoder, before, readSize, events);
  Check(used + decoder.pending == before.size());

  // A paste of the random bytes (without '~', so that none of them makes an end marker), right
  // after them: whatever they left open, nothing inside the paste comes out but pasted
  // characters, and the end marker always ends it.
  std::string paste;
  for (char c : before) {
    if (c != '~') paste += c;
  }
  Feed(decoder, "\x1b[200~", readSize, events);
  events.clear();
  Feed(decoder, paste + "\x1b[201~", readSize, events);
  for (const InputEvent& event : events) {
    if (event.kind == INPUT_KEY) Check(event.pasted && (event.keys[0] == KC_SPACE || event.keys[0] <= 0xFF));
    Check(event.kind == INPUT_KEY || event.kind == INPUT_DROPPED);
  }
  events.clear();
  Feed(decoder, "x", readSize, events);
  Check(events.size() == 1 && events[0].kind == INPUT_KEY && !events[0].pasted && events[0].keys[0] == 'x');
  return 0;
}
