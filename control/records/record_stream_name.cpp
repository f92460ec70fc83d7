/*
 * Turns a record stream's four numbers into its name.
 */
#include "control/records/record_stream_name.h"

#include <cstdio>

namespace vlk {

RecordStreamId RecordStreamId::OfKind(uint16_t kind) {
    return RecordStreamId{kind == record_stream_kind::kEmbeddedObjects ? uint16_t{0} : uint16_t{1}, kind, 1, 1};
}

std::string BuildRecordStreamName(const RecordStreamId& id) {
    char buffer[24];
    // Of d only the low four bits count: 0x11 and 1 give the same name.
    std::snprintf(buffer, sizeof buffer, "VLSG_%04X%04X%04X%01X", unsigned{id.a}, unsigned{id.kind}, unsigned{id.c},
                  unsigned{id.d} & 0xFu);
    return buffer;
}

}  // namespace vlk
