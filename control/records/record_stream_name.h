#pragma once
// Names of the numbered record streams of a document storage: "VLSG_" and four groups of
// upper-case hexadecimal digits, a (4), the kind (4), c (4) and the low four bits of d (1).

#include <cstdint>
#include <string>

namespace vlk {

// The four numbers that name one record stream.
struct RecordStreamId {
    uint16_t a = 1;
    uint16_t kind = 0;
    uint16_t c = 1;
    uint16_t d = 1;

    // The stream of a kind as this system names it: c and d are 1, a is 1 except for the
    // embedded-object descriptions (kind 0x0D), whose a is 0.
    static RecordStreamId OfKind(uint16_t kind);
};

namespace record_stream_kind {
inline constexpr uint16_t kEmbeddedObjects = 0x0D;  // the one kind named with a = 0
}  // namespace record_stream_kind

// The 18-character name as 8-bit text ("VLSG_0000000D00011" for kind 0x0D).
std::string BuildRecordStreamName(const RecordStreamId& id);

}  // namespace vlk
