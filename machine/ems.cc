// Expanded memory as an in-process store of 16 KB pages with the EMS driver's results, and the
// save and restore of a screen rectangle in one page.
#include "machine/ems.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "machine/text_console.h"

namespace {

// Keeps screen rectangles in byte vectors used as EMS pages, all in one store that the functions
// here share. A save allocates a page, maps it and copies the rectangle in through a heap buffer;
// a restore maps that handle, copies the bytes back out and releases it. Copies go to whichever
// handle was mapped last, so mapping must come first.
constexpr size_t EMS_PAGE_BYTES = 16384;
constexpr uint16_t EMS_COPY_LIMIT = 0x3FFF;
constexpr uint8_t EMS_STATUS_OK = 0x00;
constexpr uint8_t EMS_STATUS_NO_DRIVER = 0x80;
constexpr uint8_t EMS_STATUS_BAD_HANDLE = 0x83;
constexpr uint8_t EMS_STATUS_NO_PAGES = 0x88;

struct EmsStore {
  bool present = true;
  uint16_t totalPages = 8;
  std::map<uint16_t, std::vector<uint8_t>> handles;   // handle -> its pages
  uint16_t nextHandle = 1;
  // Points into a vector inside `handles`; map entries stay put when others are added or erased,
  // so it holds until its own handle is released.
  std::vector<uint8_t>* mapped = nullptr;              // logical page 0 of the mapped handle
};

EmsStore store;

uint16_t PagesInUse() {
  size_t pages = 0;
  for (const auto& entry : store.handles) pages += entry.second.size() / EMS_PAGE_BYTES;
  return static_cast<uint16_t>(pages);
}

}  // namespace

void SetEmsStore(bool present, uint16_t pages) {
  store = EmsStore{};
  store.present = present;
  store.totalPages = pages;
}

EmsDriver EmsPresent() { return store.present ? EmsDriver::INSTALLED : EmsDriver::NOT_INSTALLED; }

uint16_t EmsFreePages() { return store.present ? static_cast<uint16_t>(store.totalPages - PagesInUse()) : 0; }

uint8_t EmsAllocate(uint16_t pages, uint16_t* handle) {
  if (!store.present) return EMS_STATUS_NO_DRIVER;
  // With 8 pages in total and 3 in use, a request for 6 is refused; a request for 0 gets the same
  // status.
  if (pages == 0 || pages > EmsFreePages()) return EMS_STATUS_NO_PAGES;
  uint16_t id = store.nextHandle++;
  store.handles[id] = std::vector<uint8_t>(pages * EMS_PAGE_BYTES, 0);
  *handle = id;
  return EMS_STATUS_OK;
}

void EmsMapFirstPage(uint16_t handle) {
  auto it = store.handles.find(handle);
  store.mapped = it == store.handles.end() ? nullptr : &it->second;
}

uint8_t EmsRelease(uint16_t handle) {
  auto it = store.handles.find(handle);
  if (it == store.handles.end()) return EMS_STATUS_BAD_HANDLE;
  // Cleared before the erase, which would leave `mapped` pointing at a destroyed vector.
  if (store.mapped == &it->second) store.mapped = nullptr;
  store.handles.erase(it);
  return EMS_STATUS_OK;
}

FrameCopy EmsCopyToFrame(uint16_t count, const uint8_t* source) {
  // The limit is one below the page size because a zero byte follows the data: after 0x3FFF bytes
  // it lands at index 16383, the page's last.
  if (count > EMS_COPY_LIMIT || store.mapped == nullptr) return FrameCopy::TOO_LONG;
  std::memcpy(store.mapped->data(), source, count);
  (*store.mapped)[count] = 0;
  return FrameCopy::COPIED;
}

FrameCopy EmsCopyFromFrame(uint16_t count, uint8_t* destination) {
  if (count > EMS_COPY_LIMIT || store.mapped == nullptr) return FrameCopy::TOO_LONG;
  std::memcpy(destination, store.mapped->data(), count);
  destination[count] = 0;
  return FrameCopy::COPIED;
}

EmsSave SaveRectToEms(int x1, int y1, int x2, int y2, uint16_t* handle) {
  uint16_t n = static_cast<uint16_t>(RectBytes(x1, y1, x2, y2));
  auto* buffer = static_cast<uint8_t*>(std::malloc(n));
  if (buffer == nullptr) return EmsSave::NO_HEAP;
  uint16_t id = 0;
  if (EmsFreePages() < 1 || EmsAllocate(1, &id) != EMS_STATUS_OK) {
    std::free(buffer);
    return EmsSave::NO_PAGE;
  }
  EmsMapFirstPage(id);
  SaveRect(x1, y1, x2, y2, buffer);
  FrameCopy copy = EmsCopyToFrame(n, buffer);
  std::free(buffer);
  // A rectangle too large for the page is not saved; reporting success would lose the screen.
  if (copy != FrameCopy::COPIED) {
    EmsRelease(id);
    return EmsSave::NO_PAGE;
  }
  *handle = id;
  return EmsSave::SAVED;
}

EmsRestore RestoreRectFromEms(int x1, int y1, int x2, int y2, uint16_t handle) {
  uint16_t n = static_cast<uint16_t>(RectBytes(x1, y1, x2, y2));
  // One byte more than the rectangle, for the zero that EmsCopyFromFrame writes after the data.
  auto* buffer = static_cast<uint8_t*>(std::malloc(n + 1));
  if (buffer == nullptr) return EmsRestore::NO_HEAP;
  EmsMapFirstPage(handle);
  bool copied = EmsCopyFromFrame(n, buffer) == FrameCopy::COPIED;
  // The buffer now holds its own copy, so the page can go before the screen is redrawn.
  EmsRelease(handle);
  if (copied) RestoreRect(x1, y1, x2, y2, buffer);
  std::free(buffer);
  return EmsRestore::RESTORED;
}
