// Whether a host named in a URL is this machine: the one rule for where plain http:// may go.
#pragma once
#include <string_view>

// Whether `host` (as a URL holds it) names this machine: localhost, 127.0.0.0/8 or ::1.
bool IsLoopbackHost(std::string_view host);

// The host of an "http://" or "https://" URL as the URL spells it (an IPv6 address with its
// brackets), without user, port, path or query; empty when there is none.
std::string_view UrlHost(std::string_view url);
