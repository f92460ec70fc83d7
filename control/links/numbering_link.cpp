// The numbering link records' bytes.
#include "control/links/numbering_link.h"

#include "platform/util/byte_order.h"

namespace vlk {

// Packs each link record into its fixed-size byte array and reads it back, field by field in one
// order with explicit widths, so the layout does not depend on struct padding. Encode and Decode
// of a record must change together: an added, dropped or resized field shifts the ones after it.
// Filler bytes are written as 0 and skipped on reading.
void NumberingLink::Encode(std::array<uint8_t, kSize>& out) const {
    out.fill(0);
    plat::LittleEndianWriter w(out);
    w.Write(next);
    w.Write(prev);
    w.Write(position);
    w.Write(dirty);
    w.Write(fixed);
    w.Write(referenced);
    w.Write(created);
    w.Write(uint16_t{0});
    w.Write(uint8_t{0});
    w.Write(numberValid);
    w.Write(level);
    w.Write(number);
    w.Write(fixedNumber);
    w.Write(reference);
    w.Write(id);
    w.Write(marked);
    w.Write(areaKind);
    w.Write(areaId);
    w.Write(fresh);
}

NumberingLink NumberingLink::Decode(const std::array<uint8_t, kSize>& in) {
    plat::LittleEndianReader r(in);
    NumberingLink link;
    link.next = r.I16();
    link.prev = r.I16();
    link.position = r.I32();
    link.dirty = r.U8();
    link.fixed = r.U8();
    link.referenced = r.U8();
    link.created = r.U8();
    // These two reads pass the three filler bytes at offsets 12 to 14, so that numberValid is
    // taken from offset 15 and level from 16.
    static_cast<void>(r.U16());
    static_cast<void>(r.U8());
    link.numberValid = r.U8();
    link.level = r.I16();
    link.number = r.I16();
    link.fixedNumber = r.I16();
    link.reference = r.I16();
    link.id = r.I16();
    link.marked = r.I32();
    link.areaKind = r.I32();
    link.areaId = r.I32();
    link.fresh = r.I32();
    return link;
}

void NumberingReference::Encode(std::array<uint8_t, kSize>& out) const {
    out.fill(0);
    plat::LittleEndianWriter w(out);
    w.Write(next);
    w.Write(prev);
    w.Write(position);
    w.Write(dirty);
    w.Write(resolved);
    // The zero at offset 10 keeps orphan at 11 and target at 12.
    w.Write(uint8_t{0});
    w.Write(orphan);
    w.Write(target);
    w.Write(id);
    w.Write(marked);
    w.Write(created);
    w.Write(areaKind);
    w.Write(areaId);
    w.Write(orphanWidth);
    w.Write(fresh);
}

NumberingReference NumberingReference::Decode(const std::array<uint8_t, kSize>& in) {
    plat::LittleEndianReader r(in);
    NumberingReference reference;
    reference.next = r.I16();
    reference.prev = r.I16();
    reference.position = r.I32();
    reference.dirty = r.U8();
    reference.resolved = r.U8();
    // The filler byte must be consumed here, or orphan would receive it.
    static_cast<void>(r.U8());
    reference.orphan = r.U8();
    reference.target = r.I16();
    reference.id = r.I16();
    reference.marked = r.I32();
    reference.created = r.I32();
    reference.areaKind = r.I32();
    reference.areaId = r.I32();
    reference.orphanWidth = r.I16();
    reference.fresh = r.I32();
    return reference;
}

}  // namespace vlk
