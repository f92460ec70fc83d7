/*
 * Encodes one section of a style record, mostly as differences from a reference, and applies such
 * a section to a record. AppendSection reserves room for the header, has AppendBody write the
 * groups and lists the shape describes, adds the tail kept for the tag, and then fills in the
 * header or takes the section back. ApplySection runs the same shape over a payload and keeps what
 * the body left unread as the new tail. Each group starts with a byte of presence bits, so both
 * directions have to walk groups and fields in the same table order.
 */
#include "control/styles/section_codec.h"

#include "control/styles/record_field_table.h"
#include "control/styles/retained_sections.h"
#include "control/styles/section_lists.h"

namespace vlk::attr_codec {

namespace {

constexpr uint32_t kUnsetLength = 0x7FFFFFFF;
// Stands for kUnsetLength in the encoded form of kUnsetAsFFFF fields. The decoder tests for it
// before widening, so a signed two-byte field reads it as unset and not as -1.
constexpr uint32_t kUnsetOnWire = 0xFFFF;
// In a flag or a type 255 means unset, which is different from 0, a value that was set to off.
constexpr uint32_t kUnsetFlag = 0xFF;
constexpr uint32_t kMaxPayload = 0xFFFF;

uint32_t Entry(std::span<const uint8_t> record, const RecordField& place, uint32_t entry = 0) {
    return record_fields::GetEntry(record, place, entry);
}

void SetEntry(std::span<uint8_t> record, const RecordField& place, uint32_t value, uint32_t entry = 0) {
    record_fields::SetEntry(record, place, entry, value);
}

// A value of `width` wire bytes widened to 32 bits.
uint32_t Widen(uint32_t value, uint32_t width, Widening widening) {
    if (widening == Widening::kUnsigned || width >= 4) return value;
    const uint32_t signBit = 1u << (8 * width - 1);
    // Extends the sign without a branch: with width 2, 0xFFFE turns into 0x7FFE, and less 0x8000
    // that is 0xFFFFFFFE, or -2; 5 turns into 0x8005 and back into 5.
    return (value ^ signBit) - signBit;
}

uint32_t PatternOnWire(uint32_t pattern, const EncodeOptions& options) {
    // In character mode 5 a pattern of 100 goes out as 0 and one of 101 stays 101. Travels and
    // PutField both use this function, so the value compared is the value written.
    return options.characterMode == 5 && pattern <= 100 ? 0 : pattern;
}

// The first flag becomes bit 0, and a value other than 0 counts as on: flags 1, 0 and 2 give 5.
// The result travels in one byte, so a field can pack at most eight flags.
uint32_t PackedByte(std::span<const uint8_t> record, std::span<const RecordField> flags) {
    uint32_t bits = 0;
    for (std::size_t k = 0; k < flags.size(); ++k) {
        if (Entry(record, flags[k]) != 0) bits |= 1u << k;
    }
    return bits;
}

// One differing entry is enough, and PutField then writes all entries of the field, not just the
// changed one.
bool EntriesDiffer(const RecordField& place, std::span<const uint8_t> reference, std::span<const uint8_t> record) {
    for (uint32_t entry = 0; entry < place.count; ++entry) {
        if (Entry(record, place, entry) != Entry(reference, place, entry)) return true;
    }
    return false;
}

// Whether a field behind a presence bit is written.
bool Travels(const WireField& field, std::span<const uint8_t> reference, std::span<const uint8_t> record,
             const EncodeOptions& options) {
    switch (field.rule) {
        case WireRule::kSetUnless255:
        case WireRule::kTypeWithValue:
            // The reference plays no part here. A value equal to the reference must still be
            // written, because a clear bit makes the decoder store 255 instead of keeping the
            // reference.
            return Entry(record, field.place) != kUnsetFlag;
        case WireRule::kPattern:
            // The record's pattern is compared as it would be written: in character mode 5 a
            // pattern of 50 over a reference of 0 does not travel, as it would be sent as 0.
            return PatternOnWire(Entry(record, field.place), options) != Entry(reference, field.place);
        case WireRule::kPackedFlags:
            return PackedByte(record, field.packed) != PackedByte(reference, field.packed);
        default:
            return EntriesDiffer(field.place, reference, record);
    }
}

void PutField(SectionWriter& out, const WireField& field, std::span<const uint8_t> record,
              const EncodeOptions& options) {
    const uint32_t value = Entry(record, field.place);
    switch (field.rule) {
        case WireRule::kTypeWithValue:
            out.Put(value, 1);
            out.Put(Entry(record, field.other), field.width);
            return;
        case WireRule::kUnsetAsFFFF:
            out.Put(value == kUnsetLength ? kUnsetOnWire : value, field.width);
            return;
        case WireRule::kPattern:
            out.Put(PatternOnWire(value, options), field.width);
            return;
        case WireRule::kPackedFlags:
            out.Put(PackedByte(record, field.packed), 1);
            return;
        // Mirrored, low-bit and base-shift fields are written here like plain ones, from place
        // alone; their special handling is in TakeField.
        default:
            for (uint32_t entry = 0; entry < field.place.count; ++entry) {
                out.Put(Entry(record, field.place, entry), field.width);
            }
            return;
    }
}

// Returns false when the payload ends inside the field. Entries are stored as they are read, so a
// list of values can be left partly replaced.
[[nodiscard]] bool TakeField(SectionReader& in, const WireField& field, std::span<uint8_t> record, const DecodeOptions& options) {
    uint32_t value = 0;
    switch (field.rule) {
        case WireRule::kTypeWithValue: {
            uint32_t type = 0;
            if (!in.Take(1, type) || !in.Take(field.width, value)) return false;
            SetEntry(record, field.place, type);
            SetEntry(record, field.other, Widen(value, field.width, field.widening));
            return true;
        }
        case WireRule::kUnsetAsFFFF:
            if (!in.Take(field.width, value)) return false;
            SetEntry(record, field.place,
                     value == kUnsetOnWire ? kUnsetLength : Widen(value, field.width, field.widening));
            return true;
        case WireRule::kPattern:
            // Old record variants carry the value in 4 bytes; its low 16 bits are kept.
            if (!in.Take(options.widePattern ? 4 : field.width, value)) return false;
            SetEntry(record, field.place, value);
            return true;
        case WireRule::kPackedFlags:
            if (!in.Take(1, value)) return false;
            for (std::size_t k = 0; k < field.packed.size(); ++k) SetEntry(record, field.packed[k], (value >> k) & 1u);
            return true;
        case WireRule::kMirrored:
            if (!in.Take(field.width, value)) return false;
            value = Widen(value, field.width, field.widening);
            SetEntry(record, field.place, value);
            SetEntry(record, field.other, value);
            return true;
        case WireRule::kLowBitOnly:
            if (!in.Take(field.width, value)) return false;
            SetEntry(record, field.place, value & 1u);
            return true;
        case WireRule::kBaseShiftTenths:
            if (!in.Take(field.width, value)) return false;
            // Rounds to the nearest whole unit: 24 becomes 2 and 25 becomes 3. The test reads the
            // other place from the record, so a section that carries both has to bring that place
            // first.
            if (options.baseShiftTenths && Entry(record, field.other) == 0) value = (value + 5) / 10;
            SetEntry(record, field.place, Widen(value, field.width, field.widening));
            return true;
        default:
            for (uint32_t entry = 0; entry < field.place.count; ++entry) {
                if (!in.Take(field.width, value)) return false;
                SetEntry(record, field.place, Widen(value, field.width, field.widening), entry);
            }
            return true;
    }
}

// A field whose bit is clear keeps the reference value, except the fields that become 255.
void ApplyAbsent(const WireField& field, std::span<uint8_t> record) {
    // These are the rules whose fields Travels leaves out exactly when they hold 255, so the clear
    // bit restores it. For kTypeWithValue only the type changes; the value in the other place
    // stays.
    if (field.rule == WireRule::kSetUnless255 || field.rule == WireRule::kTypeWithValue) {
        SetEntry(record, field.place, kUnsetFlag);
    }
}

bool FlagIsSet(const WireField& flag, std::span<const uint8_t> reference, std::span<const uint8_t> record) {
    switch (flag.rule) {
        case WireRule::kFlagAlways:
            return true;
        case WireRule::kFlagAgainstReference:
            return Entry(record, flag.place) != Entry(reference, flag.place);
        default:
            // A flag of 0 counts as set here: it goes out with its mask bit on and its value bit
            // off.
            return Entry(record, flag.place) != kUnsetFlag;
    }
}

// Writes the group; true when a presence bit or a mask bit is set.
[[nodiscard]] bool AppendGroup(SectionWriter& out, const SectionGroup& group, std::span<const uint8_t> reference,
                 std::span<const uint8_t> record, const EncodeOptions& options) {
    // Bit k belongs to field k and the bits go out as one byte, so a group can describe at most
    // eight fields.
    uint32_t bits = 0;
    if (group.kind == GroupKind::kFlagPair) {
        // Flags of 1, 0 and 255 under the default rule give mask 3 and values 1: the first is on,
        // the second off, the third unset.
        uint32_t values = 0;
        for (uint32_t k = 0; k < group.count; ++k) {
            const WireField& flag = group.fields[k];
            if (!FlagIsSet(flag, reference, record)) continue;
            bits |= 1u << k;
            if (Entry(record, flag.place) != 0) values |= 1u << k;
        }
        out.Put(bits, 1);
        out.Put(values, 1);
        // Both bytes are written even if no flag is set, because the decoder expects them in every
        // flag group; the result only says whether the group holds anything.
        return bits != 0;
    }
    // The presence byte comes before the fields but is known only after them, so its place is kept
    // and filled at the end.
    const size_t presence = out.Reserve(1);
    for (uint32_t k = 0; k < group.count; ++k) {
        const WireField& field = group.fields[k];
        if (!Travels(field, reference, record, options)) continue;
        bits |= 1u << k;
        PutField(out, field, record, options);
    }
    out.PutAt(presence, bits, 1);
    return bits != 0;
}

[[nodiscard]] bool ApplyGroup(SectionReader& in, const SectionGroup& group, std::span<uint8_t> record, const DecodeOptions& options) {
    uint32_t bits = 0;
    if (!in.Take(1, bits)) return false;
    if (group.kind == GroupKind::kFlagPair) {
        uint32_t values = 0;
        if (!in.Take(1, values)) return false;
        for (uint32_t k = 0; k < group.count; ++k) {
            const WireField& flag = group.fields[k];
            // A flag can be decoded into a different place from the one it was encoded from; a
            // width other than 0 shows that such a place is given.
            const RecordField& target = flag.other.width != 0 ? flag.other : flag.place;
            // A set mask bit stores the value bit, except under kFlagEncodeOnly, where it is read
            // and dropped. A clear one turns a kFlag into 255 and leaves flags of other rules as
            // they were.
            if ((bits & (1u << k)) != 0) {
                if (flag.rule != WireRule::kFlagEncodeOnly) SetEntry(record, target, (values >> k) & 1u);
            } else if (flag.rule == WireRule::kFlag) {
                SetEntry(record, target, kUnsetFlag);
            }
        }
        return true;
    }
    for (uint32_t k = 0; k < group.count; ++k) {
        const WireField& field = group.fields[k];
        if ((bits & (1u << k)) == 0) {
            ApplyAbsent(field, record);
        } else if (!TakeField(in, field, record, options)) {
            return false;
        }
    }
    return true;
}

[[nodiscard]] bool AppendGroups(SectionWriter& out, const SectionLayout& layout, std::span<const uint8_t> reference,
                  std::span<const uint8_t> record, const EncodeOptions& options) {
    bool written = false;
    for (uint32_t g = 0; g < layout.groupCount; ++g) {
        // The call must run for every group, even after one has reported content, since
        // ApplyGroups reads them all; a short-circuiting test would leave groups out.
        written |= AppendGroup(out, layout.groups[g], reference, record, options);
    }
    return written;
}

[[nodiscard]] bool ApplyGroups(SectionReader& in, const SectionLayout& layout, std::span<uint8_t> record,
                 const DecodeOptions& options) {
    for (uint32_t g = 0; g < layout.groupCount; ++g) {
        if (!ApplyGroup(in, layout.groups[g], record, options)) return false;
    }
    return true;
}

// Writes the section's body; false when the section is not written at all. A kept tail of a
// tab-position section follows the full list, where its decoder stops reading entries.
[[nodiscard]] bool AppendBody(SectionWriter& out, const SectionShape& shape, std::span<const uint8_t> reference,
                std::span<const uint8_t> record, const EncodeOptions& options, bool tailFollows, bool& written) {
    switch (shape.form) {
        case SectionForm::kFields:
            written = AppendGroups(out, *shape.fields, reference, record, options);
            // The return value says that there is a body, and written says whether it holds
            // anything; AppendSection needs both to decide what stays.
            return true;
        case SectionForm::kFieldsThenList: {
            written = AppendGroups(out, *shape.fields, reference, record, options);
            const uint32_t entries = section_lists::ListedEntries(shape, record);
            section_lists::AppendEntries(out, shape, record, entries);
            written |= entries != 0;
            return true;
        }
        case SectionForm::kTabPositions:
        case SectionForm::kTabKinds: {
            // Decided before any body byte is written. On false AppendSection drops the reserved
            // header and does not reach the kept tail.
            if (!section_lists::TabListWritten(shape, record)) return false;
            const bool fullList = tailFollows && shape.form == SectionForm::kTabPositions;
            section_lists::AppendEntries(out, shape, record,
                                         fullList ? shape.list.count : section_lists::ListedEntries(shape, record));
            written = true;
            return true;
        }
        case SectionForm::kForbiddenText:
            section_lists::AppendForbiddenText(out, shape, reference, record);
            written = true;
            return true;
    }
    return false;
}

[[nodiscard]] bool ApplyBody(SectionReader& in, const SectionShape& shape, std::span<uint8_t> record, const DecodeOptions& options) {
    switch (shape.form) {
        case SectionForm::kFields:
            return ApplyGroups(in, *shape.fields, record, options);
        case SectionForm::kFieldsThenList:
            return ApplyGroups(in, *shape.fields, record, options) &&
                   section_lists::ApplyCountedEntries(in, shape, record);
        case SectionForm::kTabPositions:
            return section_lists::ApplyTabPositions(in, shape, record);
        case SectionForm::kTabKinds:
            section_lists::ApplyTabKinds(in, shape, record);
            return true;
        case SectionForm::kForbiddenText:
            return section_lists::ApplyForbiddenText(in, shape, record);
    }
    return false;
}

}  // namespace

// True means that nothing failed, not that bytes were added: a section that is not needed leaves
// the writer where it was.
bool AppendSection(SectionWriter& out, const SectionShape& shape, std::span<const uint8_t> reference,
                   std::span<const uint8_t> record, uint16_t tag, const EncodeOptions& options,
                   const CKeyedBlobStore* tails) {
    // Rewind clears the failed state, so a writer that failed earlier must be turned away here;
    // otherwise dropping this section would hide that failure.
    if (out.Failed()) return false;
    const size_t start = out.Reserve(kSectionHeaderSize);
    bool written = false;
    // Asked before the body is written, because a tail to follow changes how many entries a
    // tab-position list gets.
    const bool tailFollows = tails != nullptr && tails->GetLength(tag) != 0;
    if (!AppendBody(out, shape, reference, record, options, tailFollows, written)) {
        out.Rewind(start);
        return true;
    }
    uint16_t tailLength = 0;
    if (AppendRetained(out.Free(), tails, tag, tailLength)) {
        out.Advance(tailLength);
    } else {
        out.Fail();
    }
    // Presence bytes alone do not justify a section: with no bit set, no list entry and no tail
    // bytes it is taken back, unless its shape is always written.
    if (!written && !shape.alwaysWritten && tailLength == 0) {
        out.Rewind(start);
        return true;
    }
    // The length field counts the payload without the header. If the reserve itself failed this
    // subtraction wraps around, and the Failed test below then rejects the section.
    const size_t payload = out.Position() - start - kSectionHeaderSize;
    if (out.Failed() || payload > kMaxPayload) {
        out.Fail();
        return false;
    }
    out.PutAt(start, tag, 2);
    out.PutAt(start + 2, static_cast<uint32_t>(payload), 2);
    return true;
}

int32_t ApplySection(std::span<const uint8_t> payload, const SectionShape& shape, std::span<uint8_t> record,
                     uint16_t tag, const DecodeOptions& options, std::unique_ptr<CKeyedBlobStore>* tails) {
    SectionReader in(payload);
    // On bad data the kept tail for the tag is left alone, but record may already hold fields read
    // before the payload ran out.
    if (!ApplyBody(in, shape, record, options)) return kCodecBadData;
    if (tails == nullptr) return kCodecOk;
    const std::span<const uint8_t> rest = in.Rest();
    if (rest.empty()) {
        // A payload read to its end has no tail, so one kept earlier must go, or the next encode
        // would append it to the new content.
        ForgetTail(tails->get(), tag);
        return kCodecOk;
    }
    uint16_t length = 0;
    return RetainTail(rest, *tails, tag, length) ? kCodecOk : kCodecFailed;
}

void ForgetTail(CKeyedBlobStore* tails, uint16_t tag) {
    // An owner's store stays null until something is kept, so null simply means that there is
    // nothing to forget.
    if (tails == nullptr || tails->Find(tag) == nullptr) return;
    uint32_t length = 0;
    static_cast<void>(tails->Set(tag, {}, length));  // an empty value only removes the entry, which cannot fail
}

}  // namespace vlk::attr_codec
