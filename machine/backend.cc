// The back end in use: the headless one until a program starts the terminal.
#include "machine/backend.h"

#include "machine/headless.h"

namespace {

const Backend* active = nullptr;

}  // namespace

const Backend& ActiveBackend() {
  if (active == nullptr) StartHeadless();
  return *active;
}

void SetBackend(const Backend& backend) { active = &backend; }
