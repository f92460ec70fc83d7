// The stored link entries, byte for byte.
#include "control/recordstreams/link_entries.h"

#include <algorithm>

#include "platform/util/byte_order.h"

namespace vlk {

namespace {

using Writer = plat::LittleEndianWriter;
using Reader = plat::LittleEndianReader;

// Writes 2 + 2 + 2 + 2 + 8 = 16 bytes, in the order in which ReadHead takes them; the two must
// change together.
void WriteHead(Writer& out, const StoredLinkHead& head) {
    out.Write(head.wordA);
    out.Write(head.wordB);
    out.WriteBytes(PackLinkFlags(head.flags));
    out.Write(head.sizeCode);
    out.WriteInts(std::span<const uint16_t>(head.fonts));
}

StoredLinkHead ReadHead(Reader& in) {
    StoredLinkHead head;
    head.wordA = in.I16();
    head.wordB = in.I16();
    // The low byte is read in a statement of its own because C++ does not fix the order in which
    // arguments are evaluated; two reads in one call could swap the bytes.
    const uint8_t low = in.U8();
    head.flags = UnpackLinkFlags(low, in.U8());
    head.sizeCode = in.U16();
    static_cast<void>(in.ReadInts(std::span<uint16_t>(head.fonts)));
    return head;
}

// Fills what is left of the entry with zeros (reserved bytes).
void ZeroRest(Writer& out) {
    while (out.Remaining() != 0) out.Write(uint8_t{0});
}

}  // namespace

// Bits above the low 13 are lost: 0x3402 gives the bytes 0x02 and 0x14, which unpack to 0x1402.
std::array<uint8_t, 2> PackLinkFlags(uint32_t flags) {
    return {static_cast<uint8_t>(flags & 0xFF), static_cast<uint8_t>((flags >> 8) & 0x1F)};
}

uint32_t UnpackLinkFlags(uint8_t low, uint8_t high) { return low | (static_cast<uint32_t>(high & 0x1F) << 8); }

// The fields take 16 + 4 + 2 + 14 + 6 = 42 bytes, and zeros fill the remaining 6 of the 48.
void EncodeLinkEntry(const StoredNumberingLink& entry, std::span<uint8_t, StoredNumberingLink::kSize> out) {
    Writer writer(out);
    WriteHead(writer, entry.head);
    // These four bytes carry no value, but they hold the level at offset 20; the decoder skips
    // them.
    writer.Write(uint32_t{0});
    writer.Write(entry.level);
    writer.WriteInts(std::span<const int16_t>(entry.counters));
    writer.Write(entry.restartValue);
    writer.Write(entry.reference);
    writer.Write(entry.own);
    ZeroRest(writer);
}

// Twenty bytes of fields are followed by 12 zero bytes.
void EncodeLinkEntry(const StoredNumberingReference& entry, std::span<uint8_t, StoredNumberingReference::kSize> out) {
    Writer writer(out);
    WriteHead(writer, entry.head);
    writer.Write(entry.target);
    writer.Write(entry.own);
    ZeroRest(writer);
}

// Twenty-four bytes of fields are followed by 8 zero bytes.
void EncodeLinkEntry(const StoredFootnoteLink& entry, std::span<uint8_t, StoredFootnoteLink::kSize> out) {
    Writer writer(out);
    WriteHead(writer, entry.head);
    writer.Write(entry.firstLink);
    writer.Write(entry.secondLink);
    writer.Write(entry.firstValue);
    writer.Write(entry.secondValue);
    ZeroRest(writer);
}

// The head alone fills the 16 bytes, so there is no rest to zero.
void EncodeLinkEntry(const StoredPageReference& entry, std::span<uint8_t, StoredPageReference::kSize> out) {
    Writer writer(out);
    WriteHead(writer, entry.head);
}

// Reads the fields in the encoder's order and ignores the reserved tail, so encoding a decoded
// entry again writes zeros there.
StoredNumberingLink DecodeNumberingLink(std::span<const uint8_t, StoredNumberingLink::kSize> in) {
    Reader reader(in);
    StoredNumberingLink entry;
    entry.head = ReadHead(reader);
    static_cast<void>(reader.Skip(4));
    entry.level = reader.I16();
    static_cast<void>(reader.ReadInts(std::span<int16_t>(entry.counters)));
    entry.restartValue = reader.I16();
    entry.reference = reader.I16();
    entry.own = reader.I16();
    return entry;
}

StoredNumberingReference DecodeNumberingReference(std::span<const uint8_t, StoredNumberingReference::kSize> in) {
    Reader reader(in);
    StoredNumberingReference entry;
    entry.head = ReadHead(reader);
    entry.target = reader.I16();
    entry.own = reader.I16();
    return entry;
}

StoredFootnoteLink DecodeFootnoteLink(std::span<const uint8_t, StoredFootnoteLink::kSize> in) {
    Reader reader(in);
    StoredFootnoteLink entry;
    entry.head = ReadHead(reader);
    entry.firstLink = reader.I16();
    entry.secondLink = reader.I16();
    entry.firstValue = reader.I16();
    entry.secondValue = reader.I16();
    return entry;
}

StoredPageReference DecodePageReference(std::span<const uint8_t, StoredPageReference::kSize> in) {
    Reader reader(in);
    return StoredPageReference{ReadHead(reader)};
}

// Slots are resolved in rising order because the fourth may repeat a third that itself repeats the
// first. If stored font 5 maps to 12, the words {5, 0xFFFE, 0xFFFF, 0xFFFF} give {12, -1, 12, 12}.
// In the first or second slot 0xFFFF has nothing to repeat and leaves -1.
std::array<int16_t, 4> DocumentFontsOf(const StoredLinkHead& head, const StoredFontMapping& fonts) {
    std::array<int16_t, 4> ids{-1, -1, -1, -1};
    if (!head.HasLooks()) return ids;
    for (size_t slot = 0; slot < ids.size(); ++slot) {
        const uint16_t word = head.fonts[slot];
        if (word == kSameStoredFont && (slot == 2 || slot == 3)) {
            ids[slot] = ids[slot == 2 ? 0 : 2];
        } else if (word != 0 && word != kNoStoredFont && word != kSameStoredFont) {
            ids[slot] = fonts.ToDocument(word);
        }
    }
    return ids;
}

std::array<uint16_t, 4> StoredFontsOf(const std::array<uint16_t, 4>& documentFonts, const StoredFontMapping& fonts) {
    std::array<uint16_t, 4> stored{};
    std::ranges::transform(documentFonts, stored.begin(),
                           [&](uint16_t font) { return fonts.ToStored(static_cast<int16_t>(font)); });
    return stored;
}

}  // namespace vlk
