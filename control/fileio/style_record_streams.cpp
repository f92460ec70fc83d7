#include "control/fileio/style_record_streams.h"

#include <new>
#include <span>
#include <vector>

#include "control/fileio/doc_element_creation.h"
#include "control/fileio/storage_calls.h"
#include "control/fileio/stream_values.h"
#include "control/shell/core/engine_result_codes.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

using namespace style_record_tag;

constexpr char kViewStreamName[] = "DocumentViewStyles";
constexpr char kEditStreamName[] = "DocumentEditStyles";
constexpr StreamDescriptor kViewDescriptor{kViewStreamName, {1, 1}};
constexpr StreamDescriptor kEditDescriptor{kEditStreamName, {1, 1}};

constexpr uint32_t kCreateMode = 0x1011;
constexpr uint32_t kReadMode = 0x10;
constexpr uint32_t kRecordHeaderSize = 6;
constexpr uint16_t kFirstWord = 1;
constexpr uint16_t kViewVersion = 2;
constexpr uint16_t kEditVersion = 1;
constexpr uint16_t kFirstRefusedWord = 2;
constexpr uint16_t kValueKey = 0;
constexpr uint16_t kEndItemKey = 0xFFFF;
constexpr uint32_t kItemHeaderSize = 4;
// A save of a range writes no caret settings.
constexpr int32_t kRangeSaveMode = 8;
// The load mode of a formats-only load.
constexpr int32_t kFormatsOnlyMode = 3;
// Bits 0 and 1 of the document state flags are never taken from a stream.
constexpr uint32_t kUnreadStateBits = 0x3;

// The tags one stream walks, in writing order.
struct StreamShape {
    const char* name;
    const StreamDescriptor* descriptor;
    uint16_t version;
    uint16_t firstTag;
    uint16_t lastTag;
    CStyleStreamState::Stream kept;
};

constexpr StreamShape kViewShape{kViewStreamName, &kViewDescriptor, kViewVersion, kDefaultPageLayout, kViewSettings,
                                 CStyleStreamState::kViewStream};
constexpr StreamShape kEditShape{kEditStreamName, &kEditDescriptor, kEditVersion, kCaretSettings, kAutoLayoutFlags,
                                 CStyleStreamState::kEditStream};

StyleRecordContext ContextOf(const CStyleRecordCursor& cursor, int32_t readingKind) {
    return StyleRecordContext{cursor.formatCode, cursor.flags, readingKind};
}

int32_t ModeOf(int32_t flags) { return flags & 0xF; }

[[nodiscard]] bool WriteAll(plat::IStream* stream, std::span<const uint8_t> bytes) {
    uint32_t written = 0;
    return plat::Succeeded(WriteStream(stream, bytes.data(), static_cast<uint32_t>(bytes.size()), &written)) &&
           written == bytes.size();
}

[[nodiscard]] bool SeekTo(plat::IStream* stream, uint64_t position) {
    return plat::Succeeded(SeekStream(stream, static_cast<uint32_t>(position), static_cast<int32_t>(position >> 32),
                                      plat::STREAM_SEEK_SET, nullptr));
}

[[nodiscard]] bool CurrentPosition(plat::IStream* stream, uint64_t& position) {
    return plat::Succeeded(SeekStream(stream, 0, 0, plat::STREAM_SEEK_CUR, &position));
}

// ---- Writing ----

// An item-list record of one value item: {tag, 8 + size}, {key 0, size}, the value, the end item.
[[nodiscard]] bool WriteValueItemRecord(plat::IStream* stream, uint16_t tag, uint32_t value, uint16_t size) {
    CRecordHeader header;
    InitRecordHeader(header, tag, 2 * kItemHeaderSize + size);
    if (WriteRecordHeader(stream, header) != 1 || WriteItemHeader(stream, kValueKey, size) != 1) return false;
    const bool valueWritten = size == 2 ? WriteStreamU16(stream, static_cast<uint16_t>(value)) == 1
                                        : WriteStreamU32(stream, value) == 1;
    return valueWritten && WriteEndItem(stream) == 1;
}

// The body first, then the header rewritten with the real length once the body is there.
[[nodiscard]] int32_t WriteRecordInTwoPasses(plat::IStream* stream, uint16_t tag, std::span<const uint8_t> body) {
    uint64_t start = 0;
    if (!CurrentPosition(stream, start)) return engine_result::kCannotCreate;
    CRecordHeader header;
    InitRecordHeader(header, tag);
    if (WriteRecordHeader(stream, header) != 1 || !WriteAll(stream, body)) return engine_result::kWriteFailed;
    header.length = static_cast<uint32_t>(body.size());
    if (!SeekTo(stream, start)) return engine_result::kCannotCreate;
    if (WriteRecordHeader(stream, header) != 1) return engine_result::kWriteFailed;
    if (!SeekTo(stream, start + kRecordHeaderSize + body.size())) return engine_result::kCannotCreate;
    return engine_result::kOk;
}

[[nodiscard]] int32_t WriteOwnedRecord(const CStyleRecordCursor& cursor, plat::IStream* stream, uint16_t tag) {
    IStyleRecordOwner* owner = cursor.control->StyleStreams().GetOwner(tag);
    if (owner == nullptr || !owner->HasRecordData(tag)) return engine_result::kOk;
    std::vector<uint8_t> body;
    int32_t result = engine_result::kOk;
    try {
        result = owner->WriteRecordBody(tag, ContextOf(cursor, 0), body);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    if (result != engine_result::kOk || body.empty()) return result;
    if (body.size() > UINT32_MAX) return engine_result::kOtherFailure;
    if (tag == kViewSettings) return WriteRecordInTwoPasses(stream, tag, body);
    CRecordHeader header;
    InitRecordHeader(header, tag, static_cast<uint32_t>(body.size()));
    return WriteRecordHeader(stream, header) == 1 && WriteAll(stream, body) ? engine_result::kOk
                                                                            : engine_result::kWriteFailed;
}

[[nodiscard]] int32_t WriteRecordOfTag(const CStyleRecordCursor& cursor, plat::IStream* stream, uint16_t tag) {
    CVireonControl& control = *cursor.control;
    switch (tag) {
        case kCaretSettings:
            if (ModeOf(cursor.flags) == kRangeSaveMode) return engine_result::kOk;
            return WriteOwnedRecord(cursor, stream, tag);
        case kReserved:
            return engine_result::kOk;
        case kDocumentStateFlags:
            return WriteValueItemRecord(stream, tag, control.GetDocumentStateFlags() & 0xFFFF, 4)
                       ? engine_result::kOk
                       : engine_result::kOtherFailure;
        case kEditValue:
            return WriteValueItemRecord(stream, tag, kEditStylesValue, 2) ? engine_result::kOk : engine_result::kWriteFailed;
        case kAutoLayoutFlags:
            if (cursor.formatCode == kFormatWithoutAutoLayout || control.GetDocumentModel() == nullptr) {
                return engine_result::kOk;
            }
            return WriteValueItemRecord(stream, tag, control.StyleStreams().autoLayoutFlags, 4) ? engine_result::kOk
                                                                                                : engine_result::kWriteFailed;
        default:
            return WriteOwnedRecord(cursor, stream, tag);
    }
}

[[nodiscard]] int32_t WriteRecords(const CStyleRecordCursor& cursor, plat::IStream* stream, const StreamShape& shape) {
    if (!SeekTo(stream, 0) || WriteStreamU16(stream, kFirstWord) != 1 || WriteStreamU16(stream, shape.version) != 1) {
        return engine_result::kWriteFailed;
    }
    for (uint32_t tag = shape.firstTag; tag <= shape.lastTag; ++tag) {
        const int32_t result = WriteRecordOfTag(cursor, stream, static_cast<uint16_t>(tag));
        if (result != engine_result::kOk) return result;
    }
    for (const CKeptStyleRecord& kept : cursor.control->StyleStreams().KeptRecords(shape.kept)) {
        if (kept.bytes.empty()) continue;
        if (!WriteAll(stream, kept.bytes)) return engine_result::kWriteFailed;
    }
    return engine_result::kOk;
}

[[nodiscard]] int32_t SaveStyleStream(CVireonControl& control, plat::IStorage* storage, int32_t formatCode, int32_t flags,
                                      const CDocElementInfo* elementInfo, const StreamShape& shape) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(CreateDocStream(elementInfo, storage, *shape.descriptor, kCreateMode, false, stream.Out()))) {
        return engine_result::kCannotCreate;
    }
    CStyleRecordCursor cursor;
    cursor.formatCode = formatCode;
    cursor.flags = flags;
    cursor.direction = CStyleRecordCursor::kWrite;
    cursor.control = &control;
    cursor.firstWord = kFirstWord;
    cursor.version = shape.version;
    int32_t result = WriteRecords(cursor, stream.Get(), shape);
    if (result == engine_result::kOk && plat::Failed(CommitStream(stream.Get(), 0))) result = engine_result::kWriteFailed;
    stream.Reset();
    // A half-written stream never stays in the document.
    if (result != engine_result::kOk) static_cast<void>(DestroyStorageElement(storage, shape.name));
    return result;
}

// ---- Reading ----

// What a reader does with a record.
enum class RecordAction { kSkip, kOwner, kKeep, kFixed };

// A record that nothing here reads: kept in a whole load, unless it is a formats-only load.
RecordAction UnreadRecordAction(const CStyleRecordCursor& cursor, int32_t kind) {
    const bool wholeLoad = kind == kViewStylesStream || kind == kEditStylesStream;
    return wholeLoad && ModeOf(cursor.flags) != kFormatsOnlyMode ? RecordAction::kKeep : RecordAction::kSkip;
}

// An owned record goes to its owner when one is registered; without one it is kept like an
// unknown record, so that a save writes it back.
RecordAction OwnedRecordAction(const CStyleRecordCursor& cursor, int32_t kind, uint16_t tag) {
    return cursor.control->StyleStreams().GetOwner(tag) != nullptr ? RecordAction::kOwner
                                                                    : UnreadRecordAction(cursor, kind);
}

RecordAction ActionOf(const CStyleRecordCursor& cursor, int32_t kind, uint16_t tag) {
    const bool formatsOnlyMode = ModeOf(cursor.flags) == kFormatsOnlyMode;
    if (kind != kEditStylesStream) {
        switch (tag) {
            case kDefaultPageLayout:
                return OwnedRecordAction(cursor, kind, tag);
            case kFootnoteAreaFormat:
                return kind == kViewStylesForFormats ? RecordAction::kSkip : OwnedRecordAction(cursor, kind, tag);
            case kViewSettings:
                return kind != kViewStylesStream || formatsOnlyMode ? RecordAction::kSkip
                                                                    : OwnedRecordAction(cursor, kind, tag);
            default:
                return UnreadRecordAction(cursor, kind);
        }
    }
    switch (tag) {
        case kCaretSettings:
            return formatsOnlyMode ? RecordAction::kSkip : OwnedRecordAction(cursor, kind, tag);
        case kNumberingSettings:
        case kFootnoteSettings:
        case kPageReferenceSettings:
            return OwnedRecordAction(cursor, kind, tag);
        case kReserved:
            return RecordAction::kSkip;
        case kDocumentStateFlags:
            return formatsOnlyMode ? RecordAction::kSkip : RecordAction::kFixed;
        case kEditValue:
            return RecordAction::kFixed;
        case kAutoLayoutFlags:
            return cursor.formatCode == kFormatWithoutAutoLayout ? RecordAction::kSkip : RecordAction::kFixed;
        default:
            return UnreadRecordAction(cursor, kind);
    }
}

// 0x2005: the items are walked while they lie inside the body; key 0 carries the state flags.
[[nodiscard]] int32_t ReadStateFlagsRecord(CVireonControl& control, std::span<const uint8_t> body) {
    plat::BigEndianReader reader(body);
    while (reader.Remaining() > 0) {
        const uint16_t key = reader.U16();
        const uint16_t length = reader.U16();
        if (!reader.Ok()) return engine_result::kOtherFailure;
        if (key == kEndItemKey) break;
        if (key == kValueKey) {
            if (length < 4) return engine_result::kOtherFailure;
            const uint32_t value = reader.U32() & 0xFFFF & ~kUnreadStateBits;
            control.SetDocumentStateFlags((control.GetDocumentStateFlags() & 0xFFFF0000u) | value);
            if (!reader.Skip(length - 4u)) return engine_result::kOtherFailure;
        } else if (!reader.Skip(length)) {
            return engine_result::kOtherFailure;
        }
    }
    return engine_result::kOk;
}

// 0x2006 and 0x2007: key, length, the value, the end item.
template <class Value>
[[nodiscard]] int32_t ReadValueItem(std::span<const uint8_t> body, Value& out) {
    plat::BigEndianReader reader(body);
    reader.U16();
    reader.U16();
    const Value value = reader.Read<Value>();
    reader.U16();
    reader.U16();
    if (!reader.Ok()) return engine_result::kBadData;
    out = value;
    return engine_result::kOk;
}

[[nodiscard]] int32_t ReadFixedRecord(CVireonControl& control, uint16_t tag, std::span<const uint8_t> body) {
    CStyleStreamState& state = control.StyleStreams();
    switch (tag) {
        case kDocumentStateFlags:
            return ReadStateFlagsRecord(control, body);
        case kEditValue:
            state.editValue = 0;
            return ReadValueItem(body, state.editValue);
        default:
            state.autoLayoutFlags = 0;
            return ReadValueItem(body, state.autoLayoutFlags);
    }
}

[[nodiscard]] int32_t ReadOwnedRecord(const CStyleRecordCursor& cursor, int32_t kind, uint16_t tag,
                                      std::span<const uint8_t> body) {
    IStyleRecordOwner* owner = cursor.control->StyleStreams().GetOwner(tag);
    const StyleRecordContext context = ContextOf(cursor, kind);
    try {
        owner->ResetRecord(tag, context);
        return owner->ReadRecordBody(tag, context, body);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

// Reads the body of the record at hand (whose header is read) into record, after the header
// bytes that record already holds.
[[nodiscard]] int32_t ReadBody(plat::IStream* stream, uint32_t bodyLength, std::vector<uint8_t>& record) {
    try {
        record.resize(kRecordHeaderSize + bodyLength);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    uint32_t read = 0;
    if (plat::Failed(ReadStream(stream, record.data() + kRecordHeaderSize, bodyLength, &read)) || read != bodyLength) {
        return engine_result::kBadData;
    }
    return engine_result::kOk;
}

[[nodiscard]] int32_t HandleRecord(CStyleRecordCursor& cursor, int32_t kind, const StreamShape& shape, plat::IStream* stream,
                                   uint64_t recordStart, std::span<const uint8_t, kRecordHeaderSize> header) {
    const uint16_t tag = static_cast<uint16_t>(cursor.tag);
    const RecordAction action = ActionOf(cursor, kind, tag);
    if (action == RecordAction::kSkip) {
        return SeekTo(stream, recordStart + kRecordHeaderSize + cursor.bodyLength) ? engine_result::kOk
                                                                                   : engine_result::kOtherFailure;
    }
    std::vector<uint8_t> record(header.begin(), header.end());
    const int32_t read = ReadBody(stream, cursor.bodyLength, record);
    if (read != engine_result::kOk) return read;
    const std::span<const uint8_t> body = std::span<const uint8_t>(record).subspan(kRecordHeaderSize);
    switch (action) {
        case RecordAction::kOwner:
            return ReadOwnedRecord(cursor, kind, tag, body);
        case RecordAction::kFixed:
            return ReadFixedRecord(*cursor.control, tag, body);
        default:
            break;
    }
    try {
        cursor.control->StyleStreams().KeptRecords(shape.kept).push_back(
            CKeptStyleRecord{tag, cursor.bodyLength, std::move(record)});
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

[[nodiscard]] int32_t ReadRecords(CStyleRecordCursor& cursor, int32_t kind, const StreamShape& shape, plat::IStream* stream) {
    uint64_t end = 0;
    if (plat::Failed(SeekStream(stream, 0, 0, plat::STREAM_SEEK_END, &end)) || !SeekTo(stream, 4)) {
        return engine_result::kOtherFailure;
    }
    uint64_t position = 4;
    for (;;) {
        uint8_t header[kRecordHeaderSize] = {};
        uint32_t read = 0;
        if (plat::Failed(ReadStream(stream, header, kRecordHeaderSize, &read))) return engine_result::kBadData;
        if (read < kRecordHeaderSize) return engine_result::kOk;
        plat::BigEndianReader fields(header);
        cursor.tag = fields.U16();
        cursor.bodyLength = fields.U32();
        if (cursor.bodyLength > end - position - kRecordHeaderSize) return engine_result::kBadData;
        const int32_t result = HandleRecord(cursor, kind, shape, stream, position, header);
        if (result != engine_result::kOk) return result;
        position += kRecordHeaderSize + cursor.bodyLength;
    }
}

[[nodiscard]] int32_t LoadStyleStream(CVireonControl& control, plat::IStorage* storage, int32_t formatCode, int32_t flags,
                                      int32_t kind) {
    if (kind < kViewStylesStream || kind > kViewStylesForFormats) return engine_result::kInvalidArgument;
    const StreamShape& shape = kind == kEditStylesStream ? kEditShape : kViewShape;
    CStyleStreamState& state = control.StyleStreams();
    if (kind == kViewStylesStream || kind == kEditStylesStream) state.KeptRecords(shape.kept).clear();

    plat::ComPtr<plat::IStream> stream;
    const plat::HRESULT opened = OpenStorageStream(storage, shape.name, kReadMode, stream.Out());
    if (opened == plat::STG_E_FILENOTFOUND) return engine_result::kOk;
    if (plat::Failed(opened)) return engine_result::kRequiredStreamAbsent;

    CStyleRecordCursor cursor;
    cursor.formatCode = formatCode;
    cursor.flags = flags;
    cursor.direction = CStyleRecordCursor::kRead;
    cursor.control = &control;
    if (!SeekTo(stream.Get(), 0) || ReadStreamU16(stream.Get(), &cursor.firstWord) != 1 ||
        ReadStreamU16(stream.Get(), &cursor.version) != 1) {
        return engine_result::kBadData;
    }
    if (cursor.firstWord >= kFirstRefusedWord) return engine_result::kUnsupportedVersion;

    if (kind == kEditStylesStream && flags == kFormatsOnlyMode) {
        // A formats-only load takes the link settings from this stream alone.
        for (const uint16_t tag : {kNumberingSettings, kFootnoteSettings, kPageReferenceSettings}) {
            if (IStyleRecordOwner* owner = state.GetOwner(tag)) owner->ResetRecord(tag, ContextOf(cursor, kind));
        }
    }
    return ReadRecords(cursor, kind, shape, stream.Get());
}

}  // namespace

void InitRecordHeader(CRecordHeader& header, uint16_t tag, uint32_t length) {
    header.tag = tag;
    header.length = length;
}

void InitRecordHeader(CRecordHeader& header, uint16_t tag) { InitRecordHeader(header, tag, 0); }

int32_t WriteRecordHeader(plat::IStream* stream, const CRecordHeader& header) {
    return WriteStreamU16(stream, header.tag) == 1 && WriteStreamU32(stream, header.length) == 1 ? 1 : 0;
}

int32_t WriteItemHeader(plat::IStream* stream, uint16_t key, uint16_t length) {
    return WriteStreamU16(stream, key) == 1 && WriteStreamU16(stream, length) == 1 ? 1 : 0;
}

int32_t WriteEndItem(plat::IStream* stream) { return WriteItemHeader(stream, kEndItemKey, 0); }

int32_t SaveViewStyles(CVireonControl& control, plat::IStorage* storage, int32_t formatCode, int32_t flags,
                       const CDocElementInfo* elementInfo) {
    return SaveStyleStream(control, storage, formatCode, flags, elementInfo, kViewShape);
}

int32_t SaveEditStyles(CVireonControl& control, plat::IStorage* storage, int32_t formatCode, int32_t flags,
                       const CDocElementInfo* elementInfo) {
    return SaveStyleStream(control, storage, formatCode, flags, elementInfo, kEditShape);
}

int32_t LoadViewStyles(CVireonControl& control, plat::IStorage* storage, int32_t formatCode, int32_t flags) {
    return LoadStyleStream(control, storage, formatCode, flags, kViewStylesStream);
}

int32_t LoadEditStyles(CVireonControl& control, plat::IStorage* storage, int32_t formatCode, int32_t flags) {
    return LoadStyleStream(control, storage, formatCode, flags, kEditStylesStream);
}

int32_t LoadViewStylesForFormats(CVireonControl& control, plat::IStorage* storage, int32_t formatCode, int32_t flags) {
    return LoadStyleStream(control, storage, formatCode, flags, kViewStylesForFormats);
}

int32_t LoadViewStylesFromStyleFile(CVireonControl& control, plat::IStorage* storage, int32_t formatCode, int32_t flags) {
    return LoadStyleStream(control, storage, formatCode, flags, kViewStylesOfStyleFile);
}

}  // namespace vlk
