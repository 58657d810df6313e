// The import record read where asked and written from the old file and the versions made.
#include "schedule_file/record_store.h"

#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "machine/dos_text.h"
#include "schedule_file/temp_rewrite.h"
#include "system/temporary_beside.h"

namespace {

// Gives each event of the import record a slot number and leaves the text of the events on disk.
// Opening scans the old record, noting where each run of lines with one UID starts and 32-bit
// hashes of the UIDs and keys; a find goes from a hash to a slot and reads the slot's bytes to
// compare the real UID or key. Storing appends a version to a temporary file and points the slot
// at it, and writing goes through the slots in order. All reads share one cached event, so an
// event returned by a find may be overwritten by the next call on the store.
constexpr uint32_t NONE = UINT32_MAX;
// Has the same value as NONE, so a failed WriteVersion must be caught before its result goes into
// `version`, where it would read as the old text.
constexpr uint32_t OLD = UINT32_MAX;   // the version of a slot still as the old record has it

uint64_t Hash64(std::string_view text) { return XXH3_64bits(text.data(), text.size()); }
uint32_t Hash32(std::string_view text) { return static_cast<uint32_t>(Hash64(text)); }

// Counted from oldKeyed because starts has one entry more, the end of the last event. Slots from
// this count on were added since the record was opened.
uint32_t OldCount(const RecordStore& store) { return static_cast<uint32_t>(store.oldKeyed.size()); }

// The text of the record line in `bytes` from `from` (the record's own reader's rule of line
// ends), and where the next starts.
std::string_view LineAt(std::string_view bytes, size_t from, size_t* next) {
  TextSpan span = NextTextLine(bytes, from);
  *next = span.next;
  return bytes.substr(span.start, span.length);
}

// The lines of the bytes from `start` to `end` of `file` (read next at `*at`), of `form`, added
// to `event`: its UID and key from the first when it has none yet.
bool ReadLines(std::FILE* file, uint64_t* at, uint64_t start, uint64_t end, RecordForm form, std::string& buffer,
               RecordedEvent* event) {
  if (*at != start && std::fseek(file, static_cast<long>(start), SEEK_SET) != 0) return false;
  buffer.resize(end - start);
  size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
  *at = start + got;
  if (got != buffer.size()) return false;
  RecordLine read;
  for (size_t from = 0, next = 0; from < buffer.size(); from = next) {
    if (!ReadRecordLine(LineAt(buffer, from, &next), form, &read)) return false;
    if (event->lines.empty() && event->uid.empty()) {
      event->uid = read.uid;
      event->readKey = read.key;
    }
    event->lines.push_back(std::move(read.text));
  }
  return true;
}

bool ReadOld(RecordStore& store, uint32_t slot, RecordedEvent* event) {
  if (!ReadLines(store.old, &store.oldAt, store.starts[slot], store.starts[slot + 1], store.oldForm, store.buffer, event)) {
    return false;
  }
  auto runs = store.runsOf.find(slot);
  if (runs == store.runsOf.end()) return true;
  for (uint32_t run : runs->second) {
    if (!ReadLines(store.old, &store.oldAt, store.starts[run], store.starts[run + 1], store.oldForm, store.buffer, event)) {
      return false;
    }
  }
  return true;
}

// The event in `slot` as it is now, taken out or not; null when it cannot be read.
const RecordedEvent* SlotEvent(RecordStore& store, uint32_t slot) {
  if (slot == store.cachedSlot) return &store.cached;
  // Cleared before the read, so that a failed one leaves no half-filled event to be served as this
  // slot's.
  store.cachedSlot = NONE;
  store.cached = RecordedEvent{};
  uint32_t version = store.version[slot];
  bool read = version == OLD ? ReadOld(store, slot, &store.cached)
                             : ReadLines(store.made, &store.madeAt, store.madeStarts[version],
                                         store.madeStarts[version + 1], RecordForm::KEYED, store.buffer, &store.cached);
  // A write after a read must seek first, even to where the read ended.
  if (version != OLD) store.madeAt = UINT64_MAX;
  if (!read) return nullptr;
  store.cachedSlot = slot;
  return &store.cached;
}

// The slot of `uid`, taken out or not, or NONE.
uint32_t SlotOf(RecordStore& store, std::string_view uid) {
  auto holds = [&](uint32_t slot) {
    const RecordedEvent* event = SlotEvent(store, slot);
    return event != nullptr && event->uid == uid;
  };
  uint32_t slots = static_cast<uint32_t>(store.version.size());
  if (store.cachedSlot != NONE && store.cached.uid == uid) return store.cachedSlot;
  // Tries the slot after the last one found, which spares the hash search when UIDs come in the
  // record's order. A later run is no answer, since its head stands for the whole event.
  if (store.nextByUid < slots && (store.nextByUid >= OldCount(store) || !store.laterRun[store.nextByUid]) &&
      holds(store.nextByUid)) {
    return store.nextByUid;
  }
  // Slot 0 in the pair makes the search land on the first entry of this hash. Different UIDs can
  // share a hash, so each candidate is read and compared.
  auto from = std::lower_bound(store.byUid.begin(), store.byUid.end(), std::make_pair(Hash32(uid), uint32_t{0}));
  for (; from != store.byUid.end() && from->first == Hash32(uid); ++from) {
    if (holds(from->second)) return from->second;
  }
  // Added events are not in byUid; those with one 64-bit hash are linked from the newest back
  // through sameHash, which counts from the first new slot.
  auto at = store.newByUid.find(Hash64(uid));
  for (uint32_t slot = at == store.newByUid.end() ? NONE : at->second; slot != NONE;
       slot = store.sameHash[slot - OldCount(store)]) {
    if (holds(slot)) return slot;
  }
  return NONE;
}

// The old events whose UID stands in more than one place in the file, told by the hashes that
// come more than once: each is read with its later runs.
void JoinRuns(RecordStore& store) {
  // Entries are sorted by hash, then slot, so the earliest run becomes the head and the others
  // join it in file order. With slots 0, 2 and 3 of one hash and UIDs A, B, A, slot 3 joins slot
  // 0, slot 2 stays alone, and slot 3 is then skipped as a head.
  for (size_t i = 0; i + 1 < store.byUid.size();) {
    size_t end = i + 1;
    while (end < store.byUid.size() && store.byUid[end].first == store.byUid[i].first) end++;
    for (size_t a = i; a < end && end - i > 1; a++) {
      uint32_t head = store.byUid[a].second;
      if (store.laterRun[head]) continue;
      const RecordedEvent* first = SlotEvent(store, head);
      // Copied, because the reads below overwrite the cached event that `first` points to.
      std::string uid = first != nullptr ? first->uid : std::string();
      for (size_t b = a + 1; b < end && first != nullptr; b++) {
        uint32_t run = store.byUid[b].second;
        const RecordedEvent* other = SlotEvent(store, run);
        if (other == nullptr || other->uid != uid) continue;
        store.runsOf[head].push_back(run);
        store.laterRun[run] = true;
      }
      // The cache may hold a later run here, and SlotOf would answer its UID with that slot in
      // place of the head's.
      store.cachedSlot = NONE;
    }
    i = end;
  }
  if (store.runsOf.empty()) return;
  auto later = [&store](const std::pair<uint32_t, uint32_t>& entry) { return store.laterRun[entry.second]; };
  store.byUid.erase(std::remove_if(store.byUid.begin(), store.byUid.end(), later), store.byUid.end());
  store.byKey.erase(std::remove_if(store.byKey.begin(), store.byKey.end(), later), store.byKey.end());
}

// Reads where each event of the old record starts, checking every line is of its form.
bool IndexOld(RecordStore& store) {
  char* line = nullptr;
  size_t room = 0;
  ssize_t got;
  uint64_t at = 0;
  std::string previous;
  RecordLine read;
  bool valid = true;
  while (valid && (got = getline(&line, &room, store.old)) > 0) {
    size_t next;
    std::string_view text = LineAt(std::string_view(line, static_cast<size_t>(got)), 0, &next);
    uint64_t start = at;
    at += static_cast<uint64_t>(got);
    // The first line gives the form and belongs to no event. An empty file never gets here, so its
    // form stays NONE and the index fails.
    if (store.oldForm == RecordForm::NONE) {
      store.oldForm = RecordFormOf(text, store.schedulePath);
      valid = store.oldForm != RecordForm::NONE;
      continue;
    }
    valid = ReadRecordLine(text, store.oldForm, &read);
    // Further lines of the same UID extend the run already started. With a first line of 20 bytes,
    // UID A at 20 and 50 and UID B from 80 to 110, starts becomes 20, 80 and, with the end added
    // after the loop, 110.
    if (!valid || (!store.starts.empty() && read.uid == previous)) continue;
    uint32_t slot = static_cast<uint32_t>(store.starts.size());
    store.starts.push_back(start);
    store.oldKeyed.push_back(!read.key.empty());
    store.byUid.emplace_back(Hash32(read.uid), slot);
    if (!read.key.empty()) store.byKey.emplace_back(Hash32(read.key), slot);
    previous = std::move(read.uid);
  }
  std::free(line);
  store.starts.push_back(at);
  store.oldAt = at;
  return valid && std::ferror(store.old) == 0 && store.oldForm != RecordForm::NONE;
}

// The version of `uid` with `lines` and `key` written at the end of the temporary file; NONE
// when it cannot be.
uint32_t WriteVersion(RecordStore& store, std::string_view uid, const std::vector<std::string_view>& lines,
                      std::string_view key) {
  // The first failure is final: its errno is kept for WriteRecordStore, and later calls write
  // nothing.
  auto failed = [&store]() {
    if (!store.madeFailed) store.madeError = errno;
    store.madeFailed = true;
    return NONE;
  };
  if (store.made == nullptr && !store.madeFailed) {
    store.made = OpenTemporaryBeside(store.schedulePath, SCHEDULE_TEMPORARY_PREFIX);
    if (store.made == nullptr) return failed();
  }
  uint64_t end = store.madeStarts.back();
  if (store.madeFailed || (store.madeAt != end && std::fseek(store.made, static_cast<long>(end), SEEK_SET) != 0)) {
    return failed();
  }
  RecordedEvent event{std::string(uid), std::vector<std::string>(lines.begin(), lines.end()), std::string(key)};
  std::string text;
  PutRecordEvent(text, event);
  if (std::fwrite(text.data(), 1, text.size(), store.made) != text.size()) return failed();
  store.madeAt = end + text.size();
  store.madeStarts.push_back(store.madeAt);
  store.madeKeyed.push_back(!key.empty());
  return static_cast<uint32_t>(store.madeKeyed.size() - 1);
}

void ForgetOld(RecordStore& store) {
  std::fclose(store.old);
  store.old = nullptr;
  store.oldForm = RecordForm::NONE;
  store.starts.clear();
  store.oldKeyed.clear();
  store.byUid.clear();
  store.byKey.clear();
}

}  // namespace

RecordStore::~RecordStore() {
  if (old != nullptr) std::fclose(old);
  if (made != nullptr) std::fclose(made);
}

void OpenRecordStore(const std::string& schedulePath, RecordStore& store) {
  store.schedulePath = schedulePath;
  store.old = std::fopen(ImportRecordPath(schedulePath).c_str(), "r");
  if (store.old == nullptr) return;
  if (!IndexOld(store)) return ForgetOld(store);
  // JoinRuns needs equal hashes side by side, and it reads through SlotEvent, which looks in
  // `version`, so both are set up before it.
  std::sort(store.byUid.begin(), store.byUid.end());
  std::sort(store.byKey.begin(), store.byKey.end());
  store.version.assign(OldCount(store), OLD);
  store.removed.assign(OldCount(store), false);
  store.laterRun.assign(OldCount(store), false);
  JoinRuns(store);
}

const RecordedEvent* FindStoredEvent(RecordStore& store, std::string_view uid) {
  uint32_t slot = SlotOf(store, uid);
  if (slot == NONE || store.removed[slot]) return nullptr;
  store.nextByUid = slot + 1;
  return SlotEvent(store, slot);
}

const RecordedEvent* FindStoredEventByKey(RecordStore& store, std::string_view key) {
  // byKey has the keys as the old record gave them, while this compares the key the event has now,
  // so a slot stored since under another key is passed over.
  auto holds = [&](uint32_t slot) {
    if (store.removed[slot] || (slot < OldCount(store) && store.laterRun[slot])) return false;
    const RecordedEvent* event = SlotEvent(store, slot);
    return event != nullptr && event->readKey == key;
  };
  uint32_t found = NONE;
  if (store.nextByKey < store.version.size() && holds(store.nextByKey)) {
    found = store.nextByKey;
  } else {
    auto from = std::lower_bound(store.byKey.begin(), store.byKey.end(), std::make_pair(Hash32(key), uint32_t{0}));
    for (; found == NONE && from != store.byKey.end() && from->first == Hash32(key); ++from) {
      if (holds(from->second)) found = from->second;
    }
  }
  if (found == NONE) return nullptr;
  store.nextByKey = found + 1;
  return SlotEvent(store, found);
}

void StoreEvent(RecordStore& store, std::string_view uid, const std::vector<std::string_view>& lines,
                std::string_view key) {
  uint32_t slot = SlotOf(store, uid);
  // SlotOf has often just cached this slot's text, which a new version makes stale.
  if (slot != NONE && slot == store.cachedSlot) store.cachedSlot = NONE;
  if (lines.empty()) {
    // The slot is only marked, so storing the UID again takes up the same place in the record's
    // order.
    if (slot != NONE) store.removed[slot] = true;
    return;
  }
  uint32_t version = WriteVersion(store, uid, lines, key);
  if (version == NONE) return;   // the record is then not written at all
  if (slot != NONE) {
    store.version[slot] = version;
    store.removed[slot] = false;
    return;
  }
  slot = static_cast<uint32_t>(store.version.size());
  store.version.push_back(version);
  store.removed.push_back(false);
  // When slot 7 and then slot 9 come with one hash, sameHash gets NONE for 7 and 7 for 9, and
  // newByUid ends at 9, where SlotOf starts.
  auto [at, isNew] = store.newByUid.try_emplace(Hash64(uid), slot);
  store.sameHash.push_back(isNew ? NONE : at->second);
  at->second = slot;
}

bool WriteRecordStore(RecordStore& store) {
  if (store.madeFailed) {
    errno = store.madeError;
    return false;
  }
  uint32_t slots = static_cast<uint32_t>(store.version.size());
  auto written = [&store](uint32_t slot) {
    return !store.removed[slot] && (slot >= OldCount(store) || !store.laterRun[slot]);
  };
  // WriteRecordEvents is told the form before any event is put, so a first pass looks for a
  // written event with a key. The OLD test must come first, as OLD is no index into madeKeyed.
  bool keyed = false;
  for (uint32_t slot = 0; slot < slots && !keyed; slot++) {
    uint32_t version = store.version[slot];
    keyed = written(slot) && (version == OLD ? store.oldKeyed[slot] : store.madeKeyed[version]);
  }
  return WriteRecordEvents(store.schedulePath, keyed, [&](const std::function<bool(const RecordedEvent&)>& put) {
    // Slot order keeps old events in their places with new ones after them; a later run is left
    // out because its lines come with its head.
    for (uint32_t slot = 0; slot < slots; slot++) {
      if (!written(slot)) continue;
      const RecordedEvent* event = SlotEvent(store, slot);
      if (event == nullptr || !put(*event)) return false;
    }
    return true;
  });
}
