/*
 * Saves and loads two document streams that share one layout: two 16-bit words, then records made
 * of a 16-bit tag, a 32-bit body length and the body, with words, tags and lengths big-endian. A
 * StyleStreamShape selects the stream, and a CStyleRecordCursor carries the control, format code
 * and flags through the helpers. Saving walks the shape's tag range, takes the values from
 * registered owners, the control or a constant, and then appends the kept records. Loading reads
 * record after record and lets StyleRecordActionOf decide whether each is skipped, handed to its
 * owner, decoded here or kept for a later save.
 */
#include "control/fileio/style_record_streams.h"

#include <new>
#include <span>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/doc_element_creation.h"
#include "control/fileio/engine_code_map.h"
#include "control/fileio/storage_calls.h"
#include "control/fileio/stream_values.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"
#include "platform/util/word_packing.h"

namespace vlk {
namespace {

using namespace style_record_tag;

constexpr char kViewStylesName[] = "DocumentViewStyles";
constexpr char kEditStylesName[] = "DocumentEditStyles";
constexpr StreamDescriptor kViewStylesDescriptor{kViewStylesName, {1, 1}};
constexpr StreamDescriptor kEditStylesDescriptor{kEditStylesName, {1, 1}};

constexpr uint32_t kStyleStreamCreateMode = 0x1011;
constexpr uint32_t kStyleStreamReadMode = 0x10;
// Tag (2 bytes) and body length (4 bytes); the length does not count the header itself.
constexpr uint32_t kStyleRecordHeaderSize = 6;
constexpr uint16_t kStyleStreamFirstWord = 1;
constexpr uint16_t kViewStylesVersion = 2;
constexpr uint16_t kEditStylesVersion = 1;
// The first word must be below this for a load to go on; the second word, the version, is read
// into the cursor but not compared.
constexpr uint16_t kFirstRefusedStyleWord = 2;
constexpr uint16_t kStyleValueItemKey = 0;
constexpr uint16_t kStyleEndItemKey = 0xFFFF;
constexpr uint32_t kStyleItemHeaderSize = 4;
// A save of a range writes no caret settings.
constexpr int32_t kRangeSaveStyleMode = 8;
// The load mode of a formats-only load.
constexpr int32_t kFormatsOnlyStyleMode = 3;
// Bits 0 and 1 of the document state flags are never taken from a stream.
constexpr uint32_t kUnreadStateFlagBits = 0x3;

// The tags one stream walks, in writing order.
struct StyleStreamShape {
    const char* name;
    const StreamDescriptor* descriptor;
    uint16_t version;
    // Both ends belong to the range. A number inside it without its own case in
    // WriteStyleRecordOfTag is treated as an owned record.
    uint16_t firstTag;
    uint16_t lastTag;
    CStyleStreamState::Stream kept;
};

constexpr StyleStreamShape kViewStylesShape{kViewStylesName,    &kViewStylesDescriptor, kViewStylesVersion,
                                            kDefaultPageLayout, kViewSettings,          CStyleStreamState::kViewStream};
constexpr StyleStreamShape kEditStylesShape{kEditStylesName, &kEditStylesDescriptor, kEditStylesVersion,
                                            kCaretSettings,  kAutoLayoutFlags,       CStyleStreamState::kEditStream};

// Writers pass 0 as readingKind; readers pass the kind of the load.
StyleRecordContext OwnerContextOf(const CStyleRecordCursor& cursor, int32_t readingKind) {
    return StyleRecordContext{cursor.formatCode, cursor.flags, readingKind};
}

// The mode is the low four bits, whatever the higher bits hold: flags 0x13 gives 3, a formats-only
// load.
int32_t StyleLoadModeOf(int32_t flags) { return flags & 0xF; }

[[nodiscard]] bool WriteStyleBytes(plat::IStream* stream, std::span<const uint8_t> bytes) {
    uint32_t written = 0;
    return plat::Succeeded(WriteStream(stream, bytes.data(), static_cast<uint32_t>(bytes.size()), &written)) &&
           written == bytes.size();
}

// SeekStream takes the offset in halves: position 0x100000006 goes out as low 6 and high 1.
[[nodiscard]] bool SeekStyleStream(plat::IStream* stream, uint64_t position) {
    const auto high = static_cast<int32_t>(plat::HighHalf64(position));
    return plat::Succeeded(SeekStream(stream, plat::LowHalf64(position), high, plat::STREAM_SEEK_SET, nullptr));
}

[[nodiscard]] bool StyleStreamPosition(plat::IStream* stream, uint64_t& position) {
    return plat::Succeeded(SeekStream(stream, 0, 0, plat::STREAM_SEEK_CUR, &position));
}

// ---- Writing ----

// An item-list record of one value item: {tag, 8 + size}, {key 0, size}, the value, the end item.
[[nodiscard]] bool WriteStyleValueItemRecord(plat::IStream* stream, uint16_t tag, uint32_t value, uint16_t size) {
    CRecordHeader header;
    // A 2-byte value gives length 10, so the whole record is 16 bytes: 6 for the header, 4 for the
    // item header, 2 for the value, 4 for the end item.
    InitRecordHeader(header, tag, 2 * kStyleItemHeaderSize + size);
    if (WriteRecordHeader(stream, header) != 1 || WriteItemHeader(stream, kStyleValueItemKey, size) != 1) return false;
    const bool valueWritten =
        size == 2 ? WriteStreamU16(stream, static_cast<uint16_t>(value)) == 1 : WriteStreamU32(stream, value) == 1;
    return valueWritten && WriteEndItem(stream) == 1;
}

// The body first, then the header rewritten with the real length once the body is there.
[[nodiscard]] int32_t WriteStyleRecordInTwoPasses(plat::IStream* stream, uint16_t tag, std::span<const uint8_t> body) {
    // The start is remembered because both later seeks are counted from it. With start 40 and a
    // body of 10 bytes, the header lies at 40, the body at 46, and the next record begins at 56.
    uint64_t start = 0;
    if (!StyleStreamPosition(stream, start)) return engine_result::kCannotCreate;
    CRecordHeader header;
    InitRecordHeader(header, tag);
    if (WriteRecordHeader(stream, header) != 1 || !WriteStyleBytes(stream, body)) return engine_result::kWriteFailed;
    header.length = static_cast<uint32_t>(body.size());
    if (!SeekStyleStream(stream, start)) return engine_result::kCannotCreate;
    if (WriteRecordHeader(stream, header) != 1) return engine_result::kWriteFailed;
    // Without this the stream would stand right after the header, and the next record would
    // overwrite the body.
    if (!SeekStyleStream(stream, start + kStyleRecordHeaderSize + body.size())) return engine_result::kCannotCreate;
    return engine_result::kOk;
}

// Writes a record only when its owner is registered and has data; otherwise, and for an empty
// body, the record is left out and the save goes on. The owner fills a vector rather than the
// stream, so an owner that fails leaves no part of its record behind.
[[nodiscard]] int32_t WriteOwnedStyleRecord(const CStyleRecordCursor& cursor, plat::IStream* stream, uint16_t tag) {
    IStyleRecordOwner* owner = cursor.control->StyleStreams().GetOwner(tag);
    if (owner == nullptr || !owner->HasRecordData(tag)) return engine_result::kOk;
    std::vector<uint8_t> body;
    int32_t result = engine_result::kOk;
    try {
        result = owner->WriteRecordBody(tag, OwnerContextOf(cursor, 0), body);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    } catch (const plat::CMemoryException&) {
        return engine_result::kNoMemory;
    }
    if (result != engine_result::kOk || body.empty()) return result;
    if (body.size() > UINT32_MAX) return engine_result::kOtherFailure;
    if (tag == kViewSettings) return WriteStyleRecordInTwoPasses(stream, tag, body);
    CRecordHeader header;
    InitRecordHeader(header, tag, static_cast<uint32_t>(body.size()));
    return WriteRecordHeader(stream, header) == 1 && WriteStyleBytes(stream, body) ? engine_result::kOk
                                                                                   : engine_result::kWriteFailed;
}

// Chooses where the value of one tag comes from: an owner, the control or a constant. kOk also
// covers tags that are left out on purpose, so WriteStyleRecords goes on to the next one.
[[nodiscard]] int32_t WriteStyleRecordOfTag(const CStyleRecordCursor& cursor, plat::IStream* stream, uint16_t tag) {
    CVireonControl& control = *cursor.control;
    switch (tag) {
        case kCaretSettings:
            if (StyleLoadModeOf(cursor.flags) == kRangeSaveStyleMode) return engine_result::kOk;
            return WriteOwnedStyleRecord(cursor, stream, tag);
        case kReserved:
            return engine_result::kOk;
        case kDocumentStateFlags:
            // Only the low half of the flags is stored, in a 4-byte value whose upper two bytes
            // are zero: flags 0x00050017 are written as 0x00000017.
            return WriteStyleValueItemRecord(stream, tag, plat::LowHalf(control.GetDocumentStateFlags()), 4)
                       ? engine_result::kOk
                       : engine_result::kOtherFailure;
        case kEditValue:
            return WriteStyleValueItemRecord(stream, tag, kEditStylesValue, 2) ? engine_result::kOk
                                                                               : engine_result::kWriteFailed;
        case kAutoLayoutFlags:
            // StyleRecordActionOf skips this tag for the same format code, so both directions
            // agree.
            if (cursor.formatCode == kFormatWithoutAutoLayout || control.GetDocumentModel() == nullptr) {
                return engine_result::kOk;
            }
            return WriteStyleValueItemRecord(stream, tag, control.StyleStreams().autoLayoutFlags, 4)
                       ? engine_result::kOk
                       : engine_result::kWriteFailed;
        default:
            return WriteOwnedStyleRecord(cursor, stream, tag);
    }
}

[[nodiscard]] int32_t WriteStyleRecords(const CStyleRecordCursor& cursor, plat::IStream* stream,
                                        const StyleStreamShape& shape) {
    // Writing starts at the beginning: the two words take bytes 0 to 3 and the first record starts
    // at 4, where ReadStyleRecords begins.
    if (!SeekStyleStream(stream, 0) || WriteStreamU16(stream, kStyleStreamFirstWord) != 1 ||
        WriteStreamU16(stream, shape.version) != 1) {
        return engine_result::kWriteFailed;
    }
    // The counter is wider than a tag, so the inclusive test would end even with a lastTag of
    // 0xFFFF.
    for (uint32_t tag = shape.firstTag; tag <= shape.lastTag; ++tag) {
        const int32_t result = WriteStyleRecordOfTag(cursor, stream, static_cast<uint16_t>(tag));
        if (result != engine_result::kOk) return result;
    }
    // Kept bytes include their own 6-byte header, so they go back exactly as they were read. They
    // follow the known records, wherever they stood in the loaded stream.
    for (const CKeptStyleRecord& kept : cursor.control->StyleStreams().KeptRecords(shape.kept)) {
        if (kept.bytes.empty()) continue;
        if (!WriteStyleBytes(stream, kept.bytes)) return engine_result::kWriteFailed;
    }
    return engine_result::kOk;
}

[[nodiscard]] int32_t SaveStyleRecordStream(CVireonControl& control, plat::IStorage* storage, int32_t formatCode,
                                            int32_t flags, const CDocElementInfo* elementInfo,
                                            const StyleStreamShape& shape) {
    plat::ComPtr<plat::IStream> stream;
    int32_t result = engine_result::kCannotCreate;
    if (plat::Succeeded(
            CreateDocStream(elementInfo, storage, *shape.descriptor, kStyleStreamCreateMode, false, stream.Out()))) {
        CStyleRecordCursor cursor;
        cursor.formatCode = formatCode;
        cursor.flags = flags;
        cursor.control = &control;
        cursor.firstWord = kStyleStreamFirstWord;
        cursor.version = shape.version;
        result = WriteStyleRecords(cursor, stream.Get(), shape);
        // A failed commit counts as a failed save, so the stream is removed below as well.
        if (result == engine_result::kOk && plat::Failed(CommitStream(stream.Get(), 0))) {
            result = engine_result::kWriteFailed;
        }
        stream.Reset();
    }
    // A half-written stream never stays in the document.
    if (result != engine_result::kOk) static_cast<void>(DestroyStorageElement(storage, shape.name));
    return result;
}

// ---- Reading ----

// What a reader does with a record.
enum class StyleRecordAction { kSkip, kOwner, kKeep, kFixed };

// A record that nothing here reads: kept in a whole load, unless it is a formats-only load.
StyleRecordAction UnreadStyleRecordAction(const CStyleRecordCursor& cursor, int32_t kind) {
    // The partial kinds pick out single records and drop the rest. LoadStyleRecordStream does not
    // clear the kept list for them, so keeping records here would add them to the document's own.
    const bool wholeLoad = kind == kViewStylesStream || kind == kEditStylesStream;
    return wholeLoad && StyleLoadModeOf(cursor.flags) != kFormatsOnlyStyleMode ? StyleRecordAction::kKeep
                                                                               : StyleRecordAction::kSkip;
}

// An owned record goes to its owner when one is registered; without one it is kept like an
// unknown record, so that a save writes it back.
StyleRecordAction OwnedStyleRecordAction(const CStyleRecordCursor& cursor, int32_t kind, uint16_t tag) {
    return cursor.control->StyleStreams().GetOwner(tag) != nullptr ? StyleRecordAction::kOwner
                                                                   : UnreadStyleRecordAction(cursor, kind);
}

// Decides by kind first and then by tag, so a tag of the edit stream found in the view stream is
// treated as unknown, and the reverse. Formats-only mode narrows the choice further: caret
// settings, state flags, view settings and unknown records are then skipped.
StyleRecordAction StyleRecordActionOf(const CStyleRecordCursor& cursor, int32_t kind, uint16_t tag) {
    const bool formatsOnlyMode = StyleLoadModeOf(cursor.flags) == kFormatsOnlyStyleMode;
    if (kind != kEditStylesStream) {
        switch (tag) {
            case kDefaultPageLayout:
                return OwnedStyleRecordAction(cursor, kind, tag);
            case kFootnoteAreaFormat:
                // With kViewStylesForFormats only the owner of kDefaultPageLayout is reached;
                // everything else in the stream is skipped.
                return kind == kViewStylesForFormats ? StyleRecordAction::kSkip
                                                     : OwnedStyleRecordAction(cursor, kind, tag);
            case kViewSettings:
                return kind != kViewStylesStream || formatsOnlyMode ? StyleRecordAction::kSkip
                                                                    : OwnedStyleRecordAction(cursor, kind, tag);
            default:
                return UnreadStyleRecordAction(cursor, kind);
        }
    }
    switch (tag) {
        case kCaretSettings:
            return formatsOnlyMode ? StyleRecordAction::kSkip : OwnedStyleRecordAction(cursor, kind, tag);
        case kNumberingSettings:
        case kFootnoteSettings:
        case kPageReferenceSettings:
            return OwnedStyleRecordAction(cursor, kind, tag);
        case kReserved:
            return StyleRecordAction::kSkip;
        case kDocumentStateFlags:
            return formatsOnlyMode ? StyleRecordAction::kSkip : StyleRecordAction::kFixed;
        case kEditValue:
            // Read even in a formats-only load, as kAutoLayoutFlags is when the format code allows
            // it.
            return StyleRecordAction::kFixed;
        case kAutoLayoutFlags:
            return cursor.formatCode == kFormatWithoutAutoLayout ? StyleRecordAction::kSkip : StyleRecordAction::kFixed;
        default:
            return UnreadStyleRecordAction(cursor, kind);
    }
}

// 0x2005: the items are walked while they lie inside the body; key 0 carries the state flags.
[[nodiscard]] int32_t ReadStateFlagsStyleRecord(CVireonControl& control, std::span<const uint8_t> body) {
    plat::BigEndianReader reader(body);
    while (reader.Remaining() > 0) {
        const uint16_t key = reader.U16();
        const uint16_t length = reader.U16();
        // One check covers both reads: a body that ends inside an item header is refused here.
        if (!reader.Ok()) return engine_result::kOtherFailure;
        // Whatever follows the end item is ignored, and a body that ends without one is accepted
        // as well.
        if (key == kStyleEndItemKey) break;
        if (key == kStyleValueItemKey) {
            // The flags change only when the whole item is there.
            if (length < 4 || reader.Remaining() < length) return engine_result::kOtherFailure;
            // The upper half of the stored value is dropped and bits 0 and 1 are cleared:
            // 0x00000017 becomes 0x0014. The control's own high half is joined back, so a load
            // does not change it.
            const auto value = static_cast<uint16_t>(plat::LowHalf(reader.U32()) & ~kUnreadStateFlagBits);
            control.SetDocumentStateFlags(plat::JoinHalves(value, plat::HighHalf(control.GetDocumentStateFlags())));
            // A longer item is allowed; the bytes after the first four are passed over so that the
            // next key is read from the right place.
            if (!reader.Skip(length - 4u)) return engine_result::kOtherFailure;
        } else if (!reader.Skip(length)) {
            return engine_result::kOtherFailure;
        }
    }
    return engine_result::kOk;
}

// 0x2006 and 0x2007: key, length, the value, the end item.
template <class Value>
[[nodiscard]] int32_t ReadStyleValueItem(std::span<const uint8_t> body, Value& out) {
    // Keys and lengths are passed over without being compared, so the size of the body decides: a
    // 2-byte value needs 10 bytes, a 4-byte one 12. A longer body is accepted.
    plat::BigEndianReader reader(body);
    reader.U16();
    reader.U16();
    const Value value = reader.Read<Value>();
    reader.U16();
    reader.U16();
    // out changes only when all five fields were there. ReadFixedStyleRecord has already set it to
    // 0, so a short body leaves 0, not the earlier value.
    if (!reader.Ok()) return engine_result::kBadData;
    out = value;
    return engine_result::kOk;
}

[[nodiscard]] int32_t ReadFixedStyleRecord(CVireonControl& control, uint16_t tag, std::span<const uint8_t> body) {
    CStyleStreamState& state = control.StyleStreams();
    switch (tag) {
        case kDocumentStateFlags:
            return ReadStateFlagsStyleRecord(control, body);
        case kEditValue:
            state.editValue = 0;
            return ReadStyleValueItem(body, state.editValue);
        default:
            state.autoLayoutFlags = 0;
            return ReadStyleValueItem(body, state.autoLayoutFlags);
    }
}

[[nodiscard]] int32_t ReadOwnedStyleRecord(const CStyleRecordCursor& cursor, int32_t kind, uint16_t tag,
                                           std::span<const uint8_t> body) {
    // Not null here: kOwner is chosen only when GetOwner returned an owner for this tag.
    IStyleRecordOwner* owner = cursor.control->StyleStreams().GetOwner(tag);
    const StyleRecordContext context = OwnerContextOf(cursor, kind);
    try {
        owner->ResetRecord(tag, context);
        return owner->ReadRecordBody(tag, context, body);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    } catch (const plat::CMemoryException&) {
        return engine_result::kNoMemory;
    }
}

// The whole record at hand: its header (read already) and its body, read now.
[[nodiscard]] int32_t ReadStyleRecordBody(plat::IStream* stream, std::span<const uint8_t, kStyleRecordHeaderSize> header,
                                          uint32_t bodyLength, std::vector<uint8_t>& record) {
    try {
        record.reserve(kStyleRecordHeaderSize + bodyLength);
        // The header bytes are put back in front, since a kept record is saved again from this
        // buffer alone.
        record.assign(header.begin(), header.end());
        record.resize(kStyleRecordHeaderSize + bodyLength);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    uint32_t read = 0;
    // A short body is bad data, not the end of the stream; only a short header ends the reading
    // normally.
    if (plat::Failed(ReadStream(stream, record.data() + kStyleRecordHeaderSize, bodyLength, &read)) ||
        read != bodyLength) {
        return engine_result::kBadData;
    }
    return engine_result::kOk;
}

// Whenever this returns kOk the stream stands at the first byte after the record, which
// ReadStyleRecords relies on.
[[nodiscard]] int32_t HandleStyleRecord(CStyleRecordCursor& cursor, int32_t kind, const StyleStreamShape& shape,
                                        plat::IStream* stream, uint64_t recordStart,
                                        std::span<const uint8_t, kStyleRecordHeaderSize> header) {
    const uint16_t tag = static_cast<uint16_t>(cursor.tag);
    const StyleRecordAction action = StyleRecordActionOf(cursor, kind, tag);
    if (action == StyleRecordAction::kSkip) {
        // Counted from recordStart: a record at 4 with a body of 10 bytes leads to 20.
        return SeekStyleStream(stream, recordStart + kStyleRecordHeaderSize + cursor.bodyLength)
                   ? engine_result::kOk
                   : engine_result::kOtherFailure;
    }
    std::vector<uint8_t> record;
    const int32_t read = ReadStyleRecordBody(stream, header, cursor.bodyLength, record);
    if (read != engine_result::kOk) return read;
    const std::span<const uint8_t> body = std::span<const uint8_t>(record).subspan(kStyleRecordHeaderSize);
    switch (action) {
        case StyleRecordAction::kOwner:
            return ReadOwnedStyleRecord(cursor, kind, tag, body);
        case StyleRecordAction::kFixed:
            return ReadFixedStyleRecord(*cursor.control, tag, body);
        default:
            break;
    }
    try {
        cursor.control->StyleStreams()
            .KeptRecords(shape.kept)
            .push_back(CKeptStyleRecord{tag, cursor.bodyLength, std::move(record)});
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

// Reads records until fewer than 6 bytes are left for a header, which is the normal end. A stream
// of just the two opening words therefore loads as kOk, and up to 5 stray bytes at the end are
// ignored.
[[nodiscard]] int32_t ReadStyleRecords(CStyleRecordCursor& cursor, int32_t kind, const StyleStreamShape& shape,
                                       plat::IStream* stream) {
    uint64_t end = 0;
    if (plat::Failed(SeekStream(stream, 0, 0, plat::STREAM_SEEK_END, &end)) || !SeekStyleStream(stream, 4)) {
        return engine_result::kOtherFailure;
    }
    uint64_t position = 4;
    for (;;) {
        uint8_t header[kStyleRecordHeaderSize] = {};
        uint32_t read = 0;
        if (plat::Failed(ReadStream(stream, header, kStyleRecordHeaderSize, &read))) return engine_result::kBadData;
        if (read < kStyleRecordHeaderSize) return engine_result::kOk;
        plat::BigEndianReader fields(header);
        cursor.tag = fields.U16();
        cursor.bodyLength = fields.U32();
        // With end 30 and position 4 a body may have up to 20 bytes. A larger length is refused
        // before ReadStyleRecordBody would allocate memory for it.
        const uint64_t bodyRoom = end > position + kStyleRecordHeaderSize ? end - position - kStyleRecordHeaderSize : 0;
        if (cursor.bodyLength > bodyRoom) return engine_result::kBadData;
        const int32_t result = HandleStyleRecord(cursor, kind, shape, stream, position, header);
        if (result != engine_result::kOk) return result;
        position += kStyleRecordHeaderSize + cursor.bodyLength;
    }
}

[[nodiscard]] int32_t LoadStyleRecordStream(CVireonControl& control, plat::IStorage* storage, int32_t formatCode,
                                            int32_t flags, int32_t kind) {
    if (kind < kViewStylesStream || kind > kViewStylesForFormats) return engine_result::kInvalidArgument;
    const StyleStreamShape& shape = kind == kEditStylesStream ? kEditStylesShape : kViewStylesShape;
    CStyleStreamState& state = control.StyleStreams();
    // A whole load replaces the records kept from the stream; a formats-only load keeps none of
    // the other file's, so the document's own stay.
    const bool formatsOnly = StyleLoadModeOf(flags) == kFormatsOnlyStyleMode;
    // Cleared before the stream is opened, so loading a document without this stream leaves no
    // kept records from the one before.
    if ((kind == kViewStylesStream || kind == kEditStylesStream) && !formatsOnly) state.KeptRecords(shape.kept).clear();

    plat::ComPtr<plat::IStream> stream;
    const plat::HRESULT opened = OpenStorageStream(storage, shape.name, kStyleStreamReadMode, stream.Out());
    // A missing stream is no error; the owners are not reset in this case.
    if (opened == plat::STG_E_FILENOTFOUND) return engine_result::kOk;
    // A memory shortage is reported as such, not as a stream that cannot be opened.
    if (MapStreamResult(opened) == engine_result::kNoMemory) return engine_result::kNoMemory;
    if (plat::Failed(opened)) return engine_result::kRequiredStreamAbsent;

    CStyleRecordCursor cursor;
    cursor.formatCode = formatCode;
    cursor.flags = flags;
    cursor.control = &control;
    if (!SeekStyleStream(stream.Get(), 0) || ReadStreamU16(stream.Get(), &cursor.firstWord) != 1 ||
        ReadStreamU16(stream.Get(), &cursor.version) != 1) {
        return engine_result::kBadData;
    }
    if (cursor.firstWord >= kFirstRefusedStyleWord) return engine_result::kUnsupportedVersion;

    if (kind == kEditStylesStream && formatsOnly) {
        // A formats-only load takes the link settings from this stream alone.
        for (const uint16_t tag : {kNumberingSettings, kFootnoteSettings, kPageReferenceSettings}) {
            // The reset also reaches owners whose record the stream lacks; for a record that is
            // present, ReadOwnedStyleRecord resets again.
            if (IStyleRecordOwner* owner = state.GetOwner(tag)) owner->ResetRecord(tag, OwnerContextOf(cursor, kind));
        }
    }
    return ReadStyleRecords(cursor, kind, shape, stream.Get());
}

}  // namespace

void InitRecordHeader(CRecordHeader& header, uint16_t tag, uint32_t length) {
    header.tag = tag;
    header.length = length;
}

void InitRecordHeader(CRecordHeader& header, uint16_t tag) { InitRecordHeader(header, tag, 0); }

// Tag 0x2006 with length 10 becomes the bytes 20 06 00 00 00 0A. When the answer is 0, part of the
// header may already be in the stream.
int32_t WriteRecordHeader(plat::IStream* stream, const CRecordHeader& header) {
    return WriteStreamU16(stream, header.tag) == 1 && WriteStreamU32(stream, header.length) == 1 ? 1 : 0;
}

int32_t WriteItemHeader(plat::IStream* stream, uint16_t key, uint16_t length) {
    return WriteStreamU16(stream, key) == 1 && WriteStreamU16(stream, length) == 1 ? 1 : 0;
}

// Writes FF FF 00 00, the item at which ReadStateFlagsStyleRecord stops.
int32_t WriteEndItem(plat::IStream* stream) { return WriteItemHeader(stream, kStyleEndItemKey, 0); }

int32_t SaveViewStyles(CVireonControl& control, plat::IStorage* storage, int32_t formatCode, int32_t flags,
                       const CDocElementInfo* elementInfo) {
    return SaveStyleRecordStream(control, storage, formatCode, flags, elementInfo, kViewStylesShape);
}

int32_t SaveEditStyles(CVireonControl& control, plat::IStorage* storage, int32_t formatCode, int32_t flags,
                       const CDocElementInfo* elementInfo) {
    return SaveStyleRecordStream(control, storage, formatCode, flags, elementInfo, kEditStylesShape);
}

// The whole load of this stream: kept records are replaced, unless the mode in flags is
// formats-only.
int32_t LoadViewStyles(CVireonControl& control, plat::IStorage* storage, int32_t formatCode, int32_t flags) {
    return LoadStyleRecordStream(control, storage, formatCode, flags, kViewStylesStream);
}

int32_t LoadEditStyles(CVireonControl& control, plat::IStorage* storage, int32_t formatCode, int32_t flags) {
    return LoadStyleRecordStream(control, storage, formatCode, flags, kEditStylesStream);
}

// Takes only the default page layout, and only when it has an owner; the kept records stay as they
// are.
int32_t LoadViewStylesForFormats(CVireonControl& control, plat::IStorage* storage, int32_t formatCode, int32_t flags) {
    return LoadStyleRecordStream(control, storage, formatCode, flags, kViewStylesForFormats);
}

// Takes the default page layout and the footnote area format, each only when it has an owner; view
// settings and unknown records are skipped.
int32_t LoadViewStylesFromStyleFile(CVireonControl& control, plat::IStorage* storage, int32_t formatCode,
                                    int32_t flags) {
    return LoadStyleRecordStream(control, storage, formatCode, flags, kViewStylesOfStyleFile);
}

}  // namespace vlk
