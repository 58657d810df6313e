// The tokens of a .netrc as libcurl splits them: words between blanks, "machine NAME",
// "default", the values of login, password and account, and macro bodies up to an empty line.
#include "caldav/netrc.h"

#include <sys/stat.h>

#include <cctype>

#include "machine/dos_text.h"

namespace {

bool SameHost(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool NetrcNamesHost(std::string_view text, std::string_view host) {
  // An IPv6 address is named in the file without the brackets a URL puts round it.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  size_t at = 0;
  auto next = [&]() -> std::string_view {
    while (at < text.size() && IsBlank(text[at])) at++;
    size_t start = at;
    while (at < text.size() && !IsBlank(text[at])) at++;
    return text.substr(start, at - start);
  };
  for (std::string_view token = next(); !token.empty(); token = next()) {
    if (token == "default") return true;
    if (token == "machine" && SameHost(next(), host)) return true;
    // A value is never a keyword: a password may well be "default".
    if (token == "login" || token == "password" || token == "account") next();
    if (token == "macdef") {
      size_t end = text.find("\n\n", at);
      at = end == std::string_view::npos ? text.size() : end;
    }
  }
  return false;
}

NetrcEntry LookUpNetrc(const std::string& path, std::string_view host) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return NetrcEntry::NO_FILE;
  if (!S_ISREG(info.st_mode)) return NetrcEntry::NOT_A_FILE;
  std::string text;
  if (!ReadFileBytes(path, text)) return NetrcEntry::NO_FILE;
  return NetrcNamesHost(text, host) ? NetrcEntry::FOUND : NetrcEntry::NO_ENTRY;
}
