/*
 * Packs a figure's entry into a chunk body and unpacks it again, in a compact layout or an older,
 * wider one picked by the caller's flag. The bytes carry no sign of which layout they use, so a
 * record must be taken with the same flag it was appended with. The two functions list the fields
 * in the same order, and a change to one branch needs its match in the other.
 */
#include "control/frames/figure_record.h"

namespace vlk {

namespace {

bool IsStoredDestinationKind(int64_t kind) { return kind >= 0 && kind <= 2; }

}  // namespace

void AppendFigureRecord(CChunkBuffer& chunk, const CFigureEntry& entry, bool currentFormat) {
    if (currentFormat) {
        chunk.AppendI32(entry.destination.id);
        // Page and number must fit 16 bits, and in use and mark 8 bits, because these casts drop
        // anything higher.
        chunk.AppendU16(static_cast<uint16_t>(entry.destination.kind));
        chunk.AppendU16(static_cast<uint16_t>(entry.destination.page));
        chunk.AppendU16(static_cast<uint16_t>(entry.number));
        chunk.AppendByte(static_cast<uint8_t>(entry.inUse));
        chunk.AppendByte(static_cast<uint8_t>(entry.mark));
        return;
    }
    chunk.AppendI32(entry.destination.page);
    chunk.AppendI32(entry.number);
    chunk.AppendU16(static_cast<uint16_t>(entry.inUse));
    chunk.AppendI32(entry.left);
    chunk.AppendI32(entry.top);
    chunk.AppendI32(entry.width);
    chunk.AppendI32(entry.height);
    chunk.AppendI32(entry.destination.id);
    chunk.AppendI32(entry.destination.kind);
    chunk.AppendI32(entry.mark);
}

bool TakeFigureRecord(CChunkBuffer& chunk, CFigureEntry& entry, bool currentFormat) {
    // Starting from a copy carries over the words a layout lacks, such as the rectangle in the
    // current format.
    CFigureEntry read = entry;
    if (currentFormat) {
        read.destination.id = chunk.TakeI32();
        read.destination.kind = chunk.TakeU16();
        read.destination.page = chunk.TakeU16();
        read.number = chunk.TakeU16();
        read.inUse = chunk.TakeByte();
        read.mark = chunk.TakeByte();
    } else {
        read.destination.page = chunk.TakeI32();
        read.number = chunk.TakeI32();
        read.inUse = static_cast<int16_t>(chunk.TakeU16());
        read.left = chunk.TakeI32();
        read.top = chunk.TakeI32();
        read.width = chunk.TakeI32();
        read.height = chunk.TakeI32();
        read.destination.id = chunk.TakeI32();
        read.destination.kind = chunk.TakeI32();
        read.mark = chunk.TakeI32();
    }
    // One check after all the reads is enough, but by then the bytes are already consumed, even
    // when the record is refused.
    if (!chunk.Ok() || !IsStoredDestinationKind(read.destination.kind)) return false;
    entry = read;
    return true;
}

}  // namespace vlk
