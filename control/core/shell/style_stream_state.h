#pragma once
// What a document keeps for its view and edit style streams between a load and the next save:
// the owners of the records that lie above the file code, the records of the streams that no
// owner here understood (kept whole and written back on save), the 16-bit value of the edit
// stream and the flags of the document's automatic-layout areas. One per control, so the kept
// records of one document never reach another.

#include <cstdint>
#include <utility>
#include <vector>

#include "control/core/shell/style_record_owner.h"

namespace vlk {

// A record kept unread: its tag, its body length and the whole record (header and body).
struct CKeptStyleRecord {
    uint16_t tag = 0;
    uint32_t bodyLength = 0;
    std::vector<uint8_t> bytes;
};

class CStyleStreamState {
public:
    enum Stream : int32_t { kViewStream = 0, kEditStream = 1 };

    // Registers the owner of a tag (null takes the registration back). An owner registered for
    // a tag stays the owner until it is replaced or taken back; a memory shortage raises.
    void SetOwner(uint16_t tag, IStyleRecordOwner* owner);
    // The owner of a tag, or null.
    IStyleRecordOwner* GetOwner(uint16_t tag) const;

    // Drops what the last document kept (its records and values); the owners stay registered.
    void ForgetDocument();

    std::vector<CKeptStyleRecord>& KeptRecords(Stream stream) { return kept_[stream]; }
    const std::vector<CKeptStyleRecord>& KeptRecords(Stream stream) const { return kept_[stream]; }

    // The 16-bit value of the edit stream; nothing reads it beyond the stream itself.
    uint16_t editValue = 0;
    // The flags of the document's automatic-layout areas.
    uint32_t autoLayoutFlags = 0;

private:
    std::vector<std::pair<uint16_t, IStyleRecordOwner*>> owners_;
    std::vector<CKeptStyleRecord> kept_[2];
};

}  // namespace vlk
