/*
 * Turns a style record into a run of tagged sections and back, driven by the table in a
 * RecordKind. Encoding walks that table in its own order, skips sections that the version or the
 * part selection rules out, and gives AppendSection matching slices of record and reference;
 * decoding follows the order of the data and looks each tag up. Bytes under a tag the table lacks
 * go to the caller's section list or keyed store, and a later encode writes them back just ahead
 * of the end marker.
 */
#include "control/styles/record_kind_codec.h"

#include <algorithm>
#include <bitset>

#include "control/styles/retained_sections.h"
#include "control/styles/section_bytes.h"

namespace vlk::attr_codec {

namespace {

// Both directions cut their span to this size, so the casts of a position to uint16_t at their
// ends cannot lose bits.
constexpr size_t kMaxRecordBytes = 0xFFFF;

// Table entries marked kVersion6 and kOtherThan6 exclude each other: for a given version exactly
// one of the two is written. Version 5 passes kVersion5, kOtherThan6 and kAnyVersion.
bool WrittenBy(WrittenWith written, uint32_t version) {
    switch (written) {
        case WrittenWith::kVersion6:
            return version == 6;
        case WrittenWith::kOtherThan6:
            return version != 6;
        case WrittenWith::kVersion5:
            return version == 5;
        case WrittenWith::kAnyVersion:
            break;
    }
    return true;
}

bool Selected(RecordPart part, const PartSelection& parts) {
    switch (part) {
        case RecordPart::kFootnoteArea:
            return parts.footnoteArea;
        case RecordPart::kHeaderFooter:
            return parts.headerFooters;
        case RecordPart::kOwn:
            break;
    }
    return parts.own;
}

// Returns the first entry with the tag. The pointer leads into kind.sections itself, which lets
// the decoder turn it back into an index by subtraction.
[[nodiscard]] const RecordSection* FindSection(const RecordKind& kind, uint16_t tag) {
    const auto found = std::find_if(kind.sections.begin(), kind.sections.end(),
                                    [tag](const RecordSection& section) { return section.tag == tag; });
    return found == kind.sections.end() ? nullptr : &*found;
}

// A section with both traits gets both options in variant 1, only the wide pattern in variant 0,
// and neither from variant 2 on.
DecodeOptions OptionsFor(const RecordSection& section, uint32_t variant) {
    DecodeOptions options;
    options.widePattern = (section.traits & kWidePatternInOldVariants) != 0 && variant <= 1;
    options.baseShiftTenths = (section.traits & kBaseShiftTenthsInVariant1) != 0 && variant == 1;
    return options;
}

// A decode replaces what earlier decodes kept for this kind.
void ForgetKeptBytes(const RecordKind& kind, CStyleBlobList* wholeSections, CKeyedBlobStore* tails) {
    // Kinds that go on past an unknown tag fill the section list, and kinds that stop there fill
    // the record tail, so each kind clears the one it uses.
    if (wholeSections != nullptr && !kind.unknownTagStopsDecoding) wholeSections->Clear();
    if (tails == nullptr) return;
    if (kind.unknownTagStopsDecoding) ForgetTail(tails, kRecordTailKey);
    for (const RecordSection& section : kind.sections) {
        if (kind.sharesFootnoteTails && section.part == RecordPart::kFootnoteArea) continue;
        ForgetTail(tails, section.tag);
    }
}

[[nodiscard]] int32_t KeepWholeSection(std::span<const uint8_t> payload, std::unique_ptr<CStyleBlobList>* wholeSections,
                         uint16_t tag) {
    // A caller that passes no list gives up the section; the decode still succeeds.
    if (wholeSections == nullptr) return kCodecOk;
    uint16_t length = 0;
    return RetainSection(payload, *wholeSections, tag, length) ? kCodecOk : kCodecFailed;
}

// Keeps the record's bytes from a section of an unknown tag to the end of the data, unread. The
// encoder writes its own end marker after them, so a trailing end marker is not kept.
[[nodiscard]] int32_t KeepRecordTail(std::span<const uint8_t> rest, std::unique_ptr<CKeyedBlobStore>* tails) {
    static constexpr uint8_t kEndMarker[] = {0xFF, 0xFF, 0x00, 0x00};
    if (tails == nullptr) return kCodecOk;
    // For example 12 34 00 01 AA FF FF 00 00 is kept as 12 34 00 01 AA. Without this cut the next
    // encode with an end marker would write two of them.
    if (rest.size() >= sizeof kEndMarker && std::equal(rest.end() - sizeof kEndMarker, rest.end(), kEndMarker)) {
        rest = rest.first(rest.size() - sizeof kEndMarker);
    }
    uint16_t length = 0;
    return RetainTail(rest, *tails, kRecordTailKey, length) ? kCodecOk : kCodecFailed;
}

// The bytes kept for the record after its sections: its tail or its whole sections.
[[nodiscard]] bool AppendKeptBytes(SectionWriter& writer, const RecordKind& kind, const CStyleBlobList* wholeSections,
                     const CKeyedBlobStore* tails) {
    uint16_t keptLength = 0;
    const bool fits = kind.unknownTagStopsDecoding ? AppendRetained(writer.Free(), tails, kRecordTailKey, keptLength)
                                                   : WriteRetainedSections(writer.Free(), wholeSections, keptLength);
    // The bytes were written straight into the free space, so the writer has to be moved over them
    // by hand.
    if (fits) writer.Advance(keptLength);
    return fits;
}

}  // namespace

int32_t EncodeRecordSections(std::span<uint8_t> out, const RecordKind& kind, std::span<const uint8_t> reference,
                             std::span<const uint8_t> record, const CStyleBlobList* wholeSections,
                             const CKeyedBlobStore* tails, uint32_t version, const PartSelection& parts, bool endMarker,
                             uint16_t& outLength) {
    outLength = 0;
    SectionWriter writer(out.first(std::min(out.size(), kMaxRecordBytes)));
    const EncodeOptions options;  // the style records write Pattern as it is
    for (const RecordSection& section : kind.sections) {
        // A section skipped here also leaves out the tail kept under its tag, because
        // AppendSection is what writes that tail.
        if (!Selected(section.part, parts) || !WrittenBy(section.written, version)) continue;
        if (!AppendSection(writer, *section.shape, reference.subspan(section.base, section.size),
                           record.subspan(section.base, section.size), section.tag, options, tails)) {
            return kCodecFailed;
        }
    }
    if (!AppendKeptBytes(writer, kind, wholeSections, tails)) return kCodecFailed;
    if (endMarker) {
        // Put returns nothing; a marker that does not fit shows up in the Failed test below.
        writer.Put(kEndMarkerTag, 2);
        writer.Put(0, 2);
    }
    if (writer.Failed()) return kCodecFailed;
    outLength = static_cast<uint16_t>(writer.Position());
    return kCodecOk;
}

// Sections are applied straight to record as they are met. After an error record may therefore
// hold the sections before it, the kept bytes of earlier decodes are already gone, and outConsumed
// is 0.
int32_t DecodeRecordSections(std::span<const uint8_t> data, const RecordKind& kind, std::span<uint8_t> record,
                             std::unique_ptr<CStyleBlobList>* wholeSections, std::unique_ptr<CKeyedBlobStore>* tails,
                             uint32_t variant, uint16_t& outConsumed) {
    outConsumed = 0;
    ForgetKeptBytes(kind, wholeSections != nullptr ? wholeSections->get() : nullptr,
                    tails != nullptr ? tails->get() : nullptr);
    // A record counts its bytes in 16 bits: what lies beyond cannot belong to it.
    const std::span<const uint8_t> bounded = data.first(std::min(data.size(), kMaxRecordBytes));
    SectionReader in(bounded);
    std::bitset<kMaxRecordSections> applied;
    // Data may end without an end marker if it ends between two sections; a single leftover byte
    // fails as an incomplete tag.
    while (in.Remaining() != 0) {
        // Taken before the tag is read, so that a kept tail begins with the unknown tag itself and
        // can be written back unchanged.
        const std::span<const uint8_t> rest = in.Rest();
        uint32_t tag = 0;
        if (!in.Take(2, tag)) return kCodecBadData;
        const RecordSection* section = FindSection(kind, static_cast<uint16_t>(tag));
        // The table has no entry for the end marker either, so it is excluded here; otherwise it
        // would be kept as a tail.
        if (section == nullptr && tag != kEndMarkerTag && kind.unknownTagStopsDecoding) {
            // Whatever follows is kept as it is, parsed or not.
            const int32_t kept = KeepRecordTail(rest, tails);
            if (kept != kCodecOk) return kept;
            in.Skip(in.Remaining());
            break;
        }
        uint32_t length = 0;
        if (!in.Take(2, length)) return kCodecBadData;
        if (tag == kEndMarkerTag) {
            if (length != 0) return kCodecBadData;
            break;
        }
        if (length > in.Remaining()) return kCodecBadData;
        const std::span<const uint8_t> payload = in.Rest().first(length);
        // The reader moves by the declared length, so the next section is found no matter how much
        // of the payload gets read.
        in.Skip(length);
        int32_t result = kCodecOk;
        if (section != nullptr) {
            // A section met twice could leave fields that travel together (a value and its
            // mirror) disagreeing: such a record is refused.
            const auto index = static_cast<std::size_t>(section - kind.sections.data());
            // The table must not exceed kMaxRecordSections entries, since bitset::test throws for
            // an index beyond its size.
            if (applied.test(index)) return kCodecBadData;
            applied.set(index);
            result = ApplySection(payload, *section->shape, record.subspan(section->base, section->size), section->tag,
                                  OptionsFor(*section, variant), tails);
            // The hook receives the whole record, not the section's slice, and runs before the
            // next section is read.
            if (result == kCodecOk && kind.afterSection != nullptr) kind.afterSection(*section, record);
        } else {
            result = KeepWholeSection(payload, wholeSections, static_cast<uint16_t>(tag));
        }
        if (result != kCodecOk) return result;
    }
    // With 20 bytes of data and the end marker at offsets 10 to 13, 6 bytes remain and 14 are
    // reported.
    outConsumed = static_cast<uint16_t>(bounded.size() - in.Remaining());
    return kCodecOk;
}

}  // namespace vlk::attr_codec
