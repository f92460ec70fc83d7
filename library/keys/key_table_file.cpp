/*
 * Converts between the bytes of a key-table file and a list of key records. The file is a 128-byte
 * header block, a block that starts with the record count, and then the records, each a fixed part
 * followed by its NUL-ended texts. ReadKeyTable checks the header before it trusts any offset
 * behind it and gives either all the records or none. WriteKeyTable has to put out exactly what
 * the reader expects, so the two must change together.
 */
#include "library/keys/key_table_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"

namespace klib {
namespace {

using Reader = plat::ByteReader<plat::ByteOrder::kLittle>;
using Appender = plat::ByteAppender<plat::ByteOrder::kLittle>;

constexpr size_t kHeaderBlock = 128;
constexpr size_t kVersionOffset = 18;
constexpr size_t kFormatOffset = 20;
constexpr size_t kDescriptionOffset = 64;
constexpr std::array<uint8_t, 4> kStampBytes{0x19, 0x89, 0x02, 0x22};
constexpr size_t kStampOffset = 60;
constexpr size_t kZeroOffset = 28;
constexpr size_t kZeroBytes = 3;
// Four 16-bit fields and three 32-bit text lengths: 4 * 2 + 3 * 4 = 20.
constexpr size_t kRecordFixedBytes = 20;

// Nothing is checked against the end of `header`; the caller passes the whole 128-byte block.
bool KeyTableBytesAt(std::span<const uint8_t> header, size_t offset, std::string_view text) {
    return std::memcmp(header.data() + offset, text.data(), text.size()) == 0;
}

std::array<uint8_t, kHeaderBlock> DefaultHeaderBlock() {
    // The block starts zeroed, and bytes 28 to 30 must stay so, because CheckKeyTableHeader
    // refuses a file where they are not.
    std::array<uint8_t, kHeaderBlock> block{};
    std::memcpy(block.data(), "KEY", 3);
    std::memcpy(block.data() + 8, "KEBO_STK", 8);
    plat::StoreLittle<uint16_t>(block.data() + kVersionOffset, kKeyTableVersion);
    block[kFormatOffset] = 1;
    block[21] = 0x97;
    block[22] = 2;
    block[23] = 0x28;
    block[31] = 1;
    std::memcpy(block.data() + kStampOffset, kStampBytes.data(), kStampBytes.size());
    const std::string description = plat::Utf16ToCp932(u"Keltoキー割付登録ファイル").value_or("");
    // At most 128 - 64 - 1 = 63 bytes are copied, which leaves the last byte of the block as the
    // ending NUL.
    std::memcpy(block.data() + kDescriptionOffset, description.data(),
                std::min(description.size(), kHeaderBlock - kDescriptionOffset - 1));
    return block;
}

// 0 when the header may be read on, else the status it gives.
int32_t CheckKeyTableHeader(std::span<const uint8_t> header) {
    // The marks are tested before the version, so kWrongVersion is given only for a file that is
    // otherwise recognised as a key table.
    if (!KeyTableBytesAt(header, 0, "KEY") || !KeyTableBytesAt(header, 8, "KEBO_STK") ||
        std::memcmp(header.data() + kStampOffset, kStampBytes.data(), kStampBytes.size()) != 0) {
        return key_table_status::kNotKeyTable;
    }
    for (size_t at = kZeroOffset; at < kZeroOffset + kZeroBytes; ++at) {
        if (header[at] != 0) return key_table_status::kNotKeyTable;
    }
    if (plat::LoadLittle<uint16_t>(header.data() + kVersionOffset) != kKeyTableVersion ||
        header[kFormatOffset] != 1) {
        return key_table_status::kWrongVersion;
    }
    return key_table_status::kDone;
}

// A text of `length` units and its NUL; false when the bytes end first.
template <class Unit>
bool ReadKeyText(Reader& reader, uint32_t length, std::basic_string<Unit>& text) {
    // The text needs length + 1 units. With 10 bytes left, a 16-bit text may have 4 units but not
    // 5. Dividing the remainder avoids an overflow of the length, and testing first keeps a
    // damaged length from causing a huge resize.
    if (length >= reader.Remaining() / sizeof(Unit)) return false;
    text.resize(length);
    for (Unit& unit : text) unit = reader.Read<std::make_unsigned_t<Unit>>();
    (void)reader.Read<std::make_unsigned_t<Unit>>();  // the end mark
    // A text with a NUL inside ends there, as every reader of the NUL-ended text sees it.
    const size_t end = text.find(Unit{0});
    // The cut comes after all units have been read, so the reader already stands at the next text.
    if (end != std::basic_string<Unit>::npos) text.resize(end);
    return reader.Ok();
}

bool ReadKeyRecord(Reader& reader, KeyRecord& record) {
    if (reader.Remaining() < kRecordFixedBytes) return false;
    record.mode = reader.U16();
    record.keyCode = reader.U16();
    record.shift = reader.U16();
    record.kind = reader.U16();
    const uint32_t nameLength = reader.U32();
    const uint32_t scriptLength = reader.U32();
    const uint32_t captionLength = reader.U32();
    if (!ReadKeyText(reader, nameLength, record.name) || !ReadKeyText(reader, scriptLength, record.script)) {
        return false;
    }
    // A length of 0 means no caption, and then there is no end mark either, unlike the name and
    // the script, whose NUL is there even when they are empty.
    if (captionLength != 0) {
        std::u16string caption;
        if (!ReadKeyText(reader, captionLength, caption)) return false;
        record.caption = std::move(caption);
    }
    return true;
}

template <class Unit>
void AppendKeyText(Appender& out, const std::basic_string<Unit>& text) {
    for (const Unit unit : text) out.Append(static_cast<std::make_unsigned_t<Unit>>(unit));
    out.Append(std::make_unsigned_t<Unit>{0});
}

}  // namespace

KeyTableContents ReadKeyTable(std::span<const uint8_t> bytes) {
    KeyTableContents contents;
    // This check comes first because the header tests and the count below read at fixed offsets.
    if (bytes.size() < kKeyTableHeaderBytes) {
        contents.status = key_table_status::kNotKeyTable;
        return contents;
    }
    contents.status = CheckKeyTableHeader(bytes.first(kHeaderBlock));
    if (contents.status != key_table_status::kDone) return contents;
    contents.version = plat::LoadLittle<uint16_t>(bytes.data() + kVersionOffset);
    // The count is signed; a negative one makes the loop run zero times and gives an empty table
    // with status kDone.
    const auto count = plat::LoadLittle<int16_t>(bytes.data() + kHeaderBlock);
    Reader reader(bytes.subspan(kKeyTableHeaderBytes));
    for (int16_t index = 0; index < count; ++index) {
        KeyRecord record;
        if (!ReadKeyRecord(reader, record)) {
            // The records read so far are dropped, so a caller never sees part of a file. Bytes
            // after the last counted record are ignored.
            contents.records.clear();
            contents.status = key_table_status::kEndedEarly;
            return contents;
        }
        contents.records.push_back(std::move(record));
    }
    return contents;
}

std::vector<uint8_t> WriteKeyTable(std::span<const KeyRecord> records) {
    std::vector<uint8_t> bytes;
    Appender out(bytes);
    const std::array<uint8_t, kHeaderBlock> header = DefaultHeaderBlock();
    out.AppendBytes(header);
    std::array<uint8_t, kHeaderBlock> counts{};
    // The cast needs at most 32767 records; CKeyAssigns::Save refuses an oversized table before it
    // calls this.
    plat::StoreLittle<int16_t>(counts.data(), static_cast<int16_t>(records.size()));
    out.AppendBytes(counts);
    for (const KeyRecord& record : records) {
        out.Append(record.mode);
        out.Append(record.keyCode);
        out.Append(record.shift);
        out.Append(record.kind);
        // An empty caption is written as none. Its end mark would otherwise follow a length of 0,
        // and the reader would take it for the start of the next record.
        const bool captioned = record.caption && !record.caption->empty();
        out.Append(static_cast<uint32_t>(record.name.size()));
        // Lengths count units without the NUL, not bytes: a script of 3 units is written as length
        // 3 and takes 8 bytes.
        out.Append(static_cast<uint32_t>(record.script.size()));
        out.Append(static_cast<uint32_t>(captioned ? record.caption->size() : 0));
        AppendKeyText(out, record.name);
        AppendKeyText(out, record.script);
        if (captioned) AppendKeyText(out, *record.caption);
    }
    return bytes;
}

// Reading and saving both report through this mapping; an error not listed becomes kOtherError.
int32_t KeyTableStatusOfErrno(int error) {
    switch (error) {
        case 0: return key_table_status::kDone;
        case ENOENT: return key_table_status::kNoFile;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EISDIR:
        case EINVAL: return key_table_status::kBadPath;
        case ENOMEM:
        case EFBIG: return key_table_status::kOutOfMemory;
        case ENOSPC:
        case EDQUOT: return key_table_status::kDiskFull;
        case EACCES:
        case EBUSY:
        case ETXTBSY: return key_table_status::kSharingViolation;
        default: return key_table_status::kOtherError;
    }
}

}  // namespace klib
