// Fuzzes what the sync reads from outside: any bytes as a server's WebDAV answer are read or
// refused without a crash, every member read has its href; as the sync's record, a record that
// reads is written back to the same text and reads the same again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "caldav/dav_xml.h"
#include "caldav/sync_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  DavListing listing;
  if (ReadDavListing(input, &listing)) {
    for (const DavMember& member : listing.members) {
      if (member.href.empty()) std::abort();
    }
  }
  CollectionProperties properties;
  ReadCollectionProperties(input, &properties);

  SyncState state;
  if (ParseSyncState(input, "yotei.dat", &state)) {
    std::string written = SyncStateText("yotei.dat", state);
    SyncState again;
    if (!ParseSyncState(written, "yotei.dat", &again) || SyncStateText("yotei.dat", again) != written) std::abort();
  }
  return 0;
}
