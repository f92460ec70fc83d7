/*
 * Turns a figure snapshot into a fixed big-endian image and back. The image has no tags or
 * version, so both directions must walk the same fields in the same order, and a new field has to
 * go into both and into kImageSize.
 */
#include "control/frames/figure_snapshot.h"

#include "platform/util/byte_order.h"

namespace vlk {

void CFigureSnapshot::Write(std::span<uint8_t, kImageSize> out) const {
    plat::BigEndianWriter writer(out);
    const FigureDestination& destination = entry.destination;
    writer.Write(index);
    writer.Write(dataLength);
    for (int32_t word : {destination.kind, destination.id, destination.page, entry.number}) writer.Write(word);
    // These two take two bytes each, at offsets 24 and 26: six words precede them, and the seven
    // words that follow run from 28 to 56.
    writer.Write(entry.inUse);
    writer.Write(entry.excluded);
    for (int32_t word : {entry.left, entry.top, entry.width, entry.height, entry.mark, destination.layoutSlot, entry.transfer}) {
        writer.Write(word);
    }
}

CFigureSnapshot CFigureSnapshot::Read(std::span<const uint8_t, kImageSize> in) {
    plat::BigEndianReader reader(in);
    CFigureSnapshot snapshot;
    CFigureEntry& entry = snapshot.entry;
    FigureDestination& destination = entry.destination;
    snapshot.index = reader.I32();
    snapshot.dataLength = reader.I32();
    // The order inside the braces is the order in which the words are read.
    for (int32_t* word : {&destination.kind, &destination.id, &destination.page, &entry.number}) *word = reader.I32();
    entry.inUse = reader.I16();
    entry.excluded = reader.I16();
    for (int32_t* word : {&entry.left, &entry.top, &entry.width, &entry.height, &entry.mark, &destination.layoutSlot,
                          &entry.transfer}) {
        *word = reader.I32();
    }
    return snapshot;
}

}  // namespace vlk
