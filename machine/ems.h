// Expanded memory: a store of 16 KB pages with handles, with the results of the EMS driver calls,
// and the save and restore of a screen rectangle in one page.
#pragma once
#include <cstdint>

int EmsPresent();                 // 0 when a driver is installed, 1 otherwise
uint16_t EmsFreePages();
uint8_t EmsAllocate(uint16_t pages, uint16_t* handle);   // status, 0 on success
void EmsMapFirstPage(uint16_t handle);
uint8_t EmsRelease(uint16_t handle);                      // status, 0 = released
int EmsCopyToFrame(uint16_t count, const uint8_t* source);   // 0 copied, 1 count above 0x3FFF
int EmsCopyFromFrame(uint16_t count, uint8_t* destination);  // destination holds count + 1

// 0 saved (handle stored), 1 no heap for the working buffer, 2 no page to be had.
int SaveRectToEms(int x1, int y1, int x2, int y2, uint16_t* handle);
// 0 restored and the handle released, 1 no heap for the working buffer.
int RestoreRectFromEms(int x1, int y1, int x2, int y2, uint16_t handle);

// The store's shape: whether a driver is "installed" and how many pages it has (tests use this).
void SetEmsStore(bool present, uint16_t pages);
// Handles now allocated (tests use this to see that none is left behind).
int EmsHandlesInUse();
