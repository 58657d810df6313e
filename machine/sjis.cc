// Shift-JIS byte scanning, and conversion between UTF-8 and CP932 through iconv.
#include "machine/sjis.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>

#include <map>
#include <mutex>

bool IsSecondByteAt(std::string_view text, size_t pos) {
  size_t i = 0;
  while (i < pos && i < text.size()) {
    if (IsSjisLead(static_cast<uint8_t>(text[i])) && i + 1 < text.size()) {
      if (i + 1 == pos) return true;
      i += 2;
    } else {
      ++i;
    }
  }
  return false;
}

size_t SjisCutLength(std::string_view text, size_t n) {
  if (text.size() <= n) return text.size();
  return IsSecondByteAt(text, n) ? n - 1 : n;
}

namespace {

// One iconv descriptor per direction, opened on first use and kept for the run: the terminal back
// end converts every frame and every key, and opening a descriptor loads a conversion table. It
// is never closed, so that a conversion while the program ends still finds it open.
struct Converter {
  Converter(const char* to, const char* from) : from(from), cd(iconv_open(to, from)) {}
  const char* from;
  iconv_t cd;
  std::mutex mutex;
};

// Converts one character at a time so that a character without a form in the target is dropped
// (or replaced) whole and the rest goes on; `firstFailure`, when given, receives the offset of the
// first such character (npos for none).
std::string Convert(Converter& converter, std::string_view in, const char* replacement,
                    size_t* firstFailure = nullptr) {
  if (firstFailure) *firstFailure = std::string_view::npos;
  // CP932 is ASCII in its first half, as UTF-8 is: a text of ASCII alone is the same in both.
  if (std::all_of(in.begin(), in.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; })) return std::string(in);
  iconv_t cd = converter.cd;
  const char* from = converter.from;
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::lock_guard<std::mutex> lock(converter.mutex);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);   // each conversion starts in the initial state
  // The output goes straight into room for all of it (a Shift-JIS byte is at most three UTF-8
  // ones): glibc works out what a call took again from its start each time the output runs out,
  // which small pieces of output made quadratic in a large text.
  std::string out(in.size() * 3 + 16, '\0');
  size_t used = 0;
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    if (out.size() - used < 16) out.resize(out.size() * 2);
    char* dst = out.data() + used;
    size_t dstLeft = out.size() - used;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    used = dst - out.data();
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (firstFailure && *firstFailure == std::string_view::npos) *firstFailure = src - in.data();
    // An invalid or unconvertible sequence: skip one byte of it (or the whole UTF-8 character).
    size_t skip = 1;
    if (std::string_view(from) == "UTF-8") {
      uint8_t c = static_cast<uint8_t>(*src);
      skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      while (skip > 1 && (skip > srcLeft || (static_cast<uint8_t>(src[skip - 1]) & 0xC0) != 0x80)) --skip;
    } else if (srcLeft >= 2 && IsSjisLead(static_cast<uint8_t>(*src)) && IsSjisTrail(static_cast<uint8_t>(src[1]))) {
      skip = 2;   // a valid-looking pair without a mapping is one unknown character
    }
    src += skip;
    srcLeft -= skip;
    out.replace(used, std::strlen(replacement), replacement);
    used += std::strlen(replacement);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used);
  return out;
}

Converter& ToSjis() {
  static Converter& converter = *new Converter("CP932", "UTF-8");
  return converter;
}

Converter& ToUtf8() {
  static Converter& converter = *new Converter("UTF-8", "CP932");
  return converter;
}

// The codeset of the environment's locale, found without changing the program's own locale (the
// terminal back end keeps a UTF-8 one whatever the environment says).
std::string EnvironmentCodeset() {
  locale_t environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (environment == static_cast<locale_t>(0)) return "";
  std::string codeset = nl_langinfo_l(CODESET, environment);
  freelocale(environment);
  return codeset;
}

bool IsShiftJisCodeset(const std::string& codeset) {
  for (const char* name : {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "CP932", "WINDOWS-31J", "MS_KANJI", "IBM943"}) {
    if (strcasecmp(codeset.c_str(), name) == 0) return true;
  }
  return false;
}

}  // namespace

std::string Utf8ToSjis(std::string_view utf8) { return Convert(ToSjis(), utf8, ""); }

std::string Utf8ToSjisMarked(std::string_view utf8, const char* standIn) { return Convert(ToSjis(), utf8, standIn); }

std::string SjisToUtf8(std::string_view sjis) { return Convert(ToUtf8(), sjis, "\xEF\xBF\xBD"); }

size_t Utf8WithoutSjisAt(std::string_view utf8) {
  size_t at = 0;
  Convert(ToSjis(), utf8, "", &at);
  return at;
}

size_t InvalidSjisAt(std::string_view sjis) {
  size_t at = 0;
  Convert(ToUtf8(), sjis, "", &at);
  return at;
}

std::string SjisToLocaleText(std::string_view sjis) {
  static const bool localeIsSjis = LocaleIsShiftJis();
  if (localeIsSjis) return std::string(sjis);
  size_t invalid = 0;
  std::string utf8 = Convert(ToUtf8(), sjis, "", &invalid);
  return invalid != std::string_view::npos ? std::string(sjis) : utf8;
}

bool LocaleIsShiftJis() { return IsShiftJisCodeset(EnvironmentCodeset()); }

const char* SJ(const char* utf8) {
  static std::mutex mutex;
  static std::map<std::string, std::string> converted;
  std::lock_guard<std::mutex> lock(mutex);
  auto [it, inserted] = converted.try_emplace(utf8);
  if (inserted) it->second = Utf8ToSjis(utf8);
  return it->second.c_str();
}
