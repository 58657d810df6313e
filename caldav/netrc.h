// What ~/.netrc holds for a server, read as libcurl reads it, so that a login refused for want
// of a password names the missing file or entry instead of blaming the password.
#pragma once
#include <string>
#include <string_view>

enum class NetrcEntry {
  FOUND,       // a "machine" entry for the host, or a "default" one
  NO_ENTRY,    // the file is there, with neither
  NO_FILE,     // nothing readable at its name
  NOT_A_FILE,  // a directory or other non-file stands at its name
};

// Whether the text of a .netrc has an entry for `host` (names compared as DNS compares them,
// regardless of case); a macro's body ("macdef" to an empty line) is no entry.
bool NetrcNamesHost(std::string_view text, std::string_view host);

// The entry for `host` in the .netrc at `path`.
NetrcEntry LookUpNetrc(const std::string& path, std::string_view host);
