// Expanded memory: a store of 16 KB pages with handles, with the results of the EMS driver calls,
// and the save and restore of a screen rectangle in one page.
#pragma once
#include <cstdint>

enum class EmsDriver { INSTALLED, NOT_INSTALLED };
enum class FrameCopy { COPIED, TOO_LONG };   // TOO_LONG: a count above 0x3FFF, or no page mapped
enum class EmsSave { SAVED, NO_HEAP, NO_PAGE };   // SAVED: the handle stored
enum class EmsRestore { RESTORED, NO_HEAP };      // RESTORED: the handle released

EmsDriver EmsPresent();
uint16_t EmsFreePages();
uint8_t EmsAllocate(uint16_t pages, uint16_t* handle);   // status, 0 on success
void EmsMapFirstPage(uint16_t handle);
uint8_t EmsRelease(uint16_t handle);                      // status, 0 = released
FrameCopy EmsCopyToFrame(uint16_t count, const uint8_t* source);
FrameCopy EmsCopyFromFrame(uint16_t count, uint8_t* destination);  // destination holds count + 1

// NO_HEAP: no memory for the working buffer; NO_PAGE: no EMS page to be had.
EmsSave SaveRectToEms(int x1, int y1, int x2, int y2, uint16_t* handle);
EmsRestore RestoreRectFromEms(int x1, int y1, int x2, int y2, uint16_t handle);

// The store's shape: whether a driver is "installed" and how many pages it has (tests use this).
void SetEmsStore(bool present, uint16_t pages);
