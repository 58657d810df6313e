// The import record as one import reads and changes it, with a few numbers held per event: the
// record beside the schedule stays in its file and is read where an event is asked for, what the
// import records goes to a temporary file, and the new record is written from the two, in the
// record's order with the new events at the end.
#pragma once
#include <absl/container/flat_hash_map.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "schedule_file/import_record.h"

struct RecordStore {
  RecordStore() = default;
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;
  ~RecordStore();

  std::string schedulePath;
  // The record as it was: its file, its form, where each of its events (its slot) starts, with
  // the file's end after the last, and whether the event's first line has a key.
  std::FILE* old = nullptr;
  RecordForm oldForm = RecordForm::NONE;
  uint64_t oldAt = 0;   // where the file is read next
  std::vector<uint64_t> starts;
  std::vector<bool> oldKeyed;
  // An old event whose lines stand in more than one place in the file: its slot -> the slots of
  // its other runs, which count as no event of their own.
  absl::flat_hash_map<uint32_t, std::vector<uint32_t>> runsOf;
  std::vector<bool> laterRun;
  // (hash, slot) of the old events by UID and by key, in order of hash.
  std::vector<std::pair<uint32_t, uint32_t>> byUid;
  std::vector<std::pair<uint32_t, uint32_t>> byKey;

  // The versions of events this import recorded, one after another in a temporary file beside the
  // schedule, the version v from madeStarts[v] to madeStarts[v + 1]; errno of its failure.
  std::FILE* made = nullptr;
  bool madeFailed = false;
  int madeError = 0;
  uint64_t madeAt = 0;
  std::vector<uint64_t> madeStarts = {0};
  std::vector<bool> madeKeyed;

  // Of each slot, the old events' and then those new in this import: its version (OLD, or one
  // this import made) and whether it was taken out.
  std::vector<uint32_t> version;
  std::vector<bool> removed;
  // The new events by a hash of their UID: the last of each hash, the others chained.
  absl::flat_hash_map<uint64_t, uint32_t> newByUid;
  std::vector<uint32_t> sameHash;

  // The slot after the one last found by UID and by key (a file imported again holds its events
  // in the record's order), and the event read last.
  uint32_t nextByUid = 0;
  uint32_t nextByKey = 0;
  uint32_t cachedSlot = UINT32_MAX;
  RecordedEvent cached;
  std::string buffer;
};

// The record of the schedule `schedulePath`, opened to be read as asked; a record that is
// missing, cannot be read, is of another schedule or not of its form holds no event.
void OpenRecordStore(const std::string& schedulePath, RecordStore& store);

// The event of `uid`, or null; it stays valid until the next call on the store.
const RecordedEvent* FindStoredEvent(RecordStore& store, std::string_view uid);
// The event recorded with the key as read `key`, or null; valid as FindStoredEvent's.
const RecordedEvent* FindStoredEventByKey(RecordStore& store, std::string_view key);

// Sets the lines of `uid` and the key they were read from (a new event goes at the end); no
// lines takes the event out.
void StoreEvent(RecordStore& store, std::string_view uid, const std::vector<std::string_view>& lines,
                std::string_view key);

// Writes the record as the store holds it now in the place of the old one, as WriteRecordEvents
// does; false when not written (the old record is as it was; errno says why, also when it was the
// temporary file that failed).
bool WriteRecordStore(RecordStore& store);
