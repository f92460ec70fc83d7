#pragma once
// The block of a text's ruled-line objects inside the text's position segment, all numbers
// big-endian: kind word 1, a 32-bit record count, the 16-bit record size 36 (not read back),
// then the records. A record is 29 bytes for a diagonal line and 30 for a brace: start and end
// position (32-bit), start and end side (8-bit), start and end x (16-bit), kind (8-bit); for a
// diagonal shape, start arrow and end arrow (8-bit each); for a brace shape and brace type
// (8-bit each) and tip side (16-bit); then tip offset (32-bit), line style (16-bit), line
// colour (32-bit) and back colour (8-bit). The text id is not stored: a record read takes the
// id of the text whose segment is read.

#include <cstdint>

#include "control/keisen/keisen_transfer_record.h"

namespace vlk {

class CBufStreamBase;
class CBufStreamWriter;

namespace keisen_block {

inline constexpr uint16_t kMarker = 1;
inline constexpr uint16_t kRecordSize = 36;
// The count and record size after the kind word.
inline constexpr uint32_t kHeaderBytes = 6;
inline constexpr uint32_t kDiagonalBytes = 29;
inline constexpr uint32_t kBraceBytes = 30;

// The kind word, the count and the record size. A sink that refuses raises the class library's
// archive exception, as for the writers below.
void WriteHeader(CBufStreamWriter& writer, uint32_t count);
void WriteRecord(CBufStreamWriter& writer, const KeisenTransferRecord& record);

// The count and record size that follow the kind word; false on a short read.
[[nodiscard]] bool ReadHeader(CBufStreamBase& reader, uint32_t& count);
// One record, given the text id; false on a short read.
[[nodiscard]] bool ReadRecord(CBufStreamBase& reader, uint32_t textId, KeisenTransferRecord& record);

// Whether `count` records can lie in `bytesLeft` bytes (each takes at least a diagonal's 29).
bool CountFits(uint32_t count, uint64_t bytesLeft);

}  // namespace keisen_block

}  // namespace vlk
