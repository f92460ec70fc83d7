// The footnote link record's bytes.
#include "control/links/footnote_link.h"

#include "platform/util/byte_order.h"

namespace vlk {

// Converts a footnote's link record to its 52-byte slot image and back. Encode and Decode list the
// same fields in the same order, so a field added, moved or widened in one must change in the
// other too, and the widths must still add up to 52.
void FootnoteLink::Encode(std::array<uint8_t, kSize>& out) const {
    out.fill(0);
    plat::LittleEndianWriter w(out);
    w.Write(next);
    w.Write(prev);
    w.Write(markPosition);
    w.Write(areaPosition);
    w.Write(markDirty);
    w.Write(areaDirty);
    w.Write(numbered);
    w.Write(uint8_t{0});
    w.Write(fixed);
    w.Write(numberValid);
    w.Write(uint16_t{0});
    w.Write(nextNumbered);
    w.Write(prevNumbered);
    w.Write(number);
    w.Write(pageGroup);
    w.Write(id);
    w.Write(fixedNumber);
    w.Write(marked);
    w.Write(uint64_t{0});
    w.Write(markFresh);
    w.Write(areaFresh);
}

// Values are taken as stored, with no range check on ids or flags.
FootnoteLink FootnoteLink::Decode(const std::array<uint8_t, kSize>& in) {
    plat::LittleEndianReader r(in);
    FootnoteLink link;
    link.next = r.I16();
    link.prev = r.I16();
    link.markPosition = r.I32();
    link.areaPosition = r.I32();
    link.markDirty = r.U8();
    link.areaDirty = r.U8();
    link.numbered = r.U8();
    static_cast<void>(r.U8());
    link.fixed = r.U8();
    link.numberValid = r.U8();
    static_cast<void>(r.U16());
    link.nextNumbered = r.I16();
    link.prevNumbered = r.I16();
    link.number = r.I16();
    link.pageGroup = r.I16();
    link.id = r.I16();
    link.fixedNumber = r.I16();
    link.marked = r.I32();
    // These eight filler bytes at offsets 36 to 43 must be consumed, or markFresh would be read
    // from offset 36 instead of 44.
    static_cast<void>(r.U64());
    link.markFresh = r.I32();
    link.areaFresh = r.I32();
    return link;
}

}  // namespace vlk
