// The back end in use: the terminal in the programs, the headless one in tests.
#include "machine/backend.h"

#include <cstdio>
#include <cstdlib>

namespace {

const Backend* active = nullptr;

}  // namespace

const Backend& ActiveBackend() {
  if (active == nullptr) {
    // A keyboard, clock or shell call before any back end was started is a fault of the caller.
    std::fputs("no console back end started\n", stderr);
    std::abort();
  }
  return *active;
}

void SetBackend(const Backend& backend) { active = &backend; }
