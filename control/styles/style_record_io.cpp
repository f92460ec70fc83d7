/*
 * Turns style entries into stream segments and back. A segment holds a 16-bit magic, a 16-bit
 * length, the counted name and then the encoded record, with the framing integers and names
 * big-endian. Text and page styles share this framing and differ in magic, capacity and codec.
 * Writers encode the record first and then frame it; readers check the frame, take the name and
 * hand the remaining bytes to the decoder. A size of 0 reports failure in both directions.
 */
#include "control/styles/style_record_io.h"

#include <vector>

#include "control/styles/attr_record_codec.h"
#include "control/styles/section_bytes.h"
#include "platform/util/byte_order.h"

namespace vlk {

// The count includes the closing NUL. "Body" has 5 units and takes 12 bytes: the count at 0, the
// characters at 2 to 9 and the NUL at 10. A result of 0 means that nothing was written.
uint32_t WriteStyleName(std::span<uint8_t> out, std::u16string_view name) {
    const size_t units = name.size() + 1;
    if (units > 0xFFFF || out.size() < 2 + 2 * units) return 0;
    plat::StoreBig(out.data(), static_cast<uint16_t>(units));
    plat::StoreInts<plat::ByteOrder::kBig>(out.data() + 2, std::span<const char16_t>(name.data(), name.size()));
    plat::StoreBig(out.data() + 2 * units, uint16_t{0});
    return static_cast<uint32_t>(2 + 2 * units);
}

uint32_t ReadStyleName(std::span<const uint8_t> data, std::u16string& outName) {
    if (data.size() < 2) return 0;
    const uint32_t units = plat::LoadBig<uint16_t>(data.data());
    const uint32_t size = 2 + 2 * units;
    // A count of zero has no room for the NUL and would make units - 1 wrap below. outName changes
    // only after all checks pass.
    if (units == 0 || units > style_stream_format::kMaxStoredNameUnits || data.size() < size) return 0;
    // The last unit must be the NUL: for a count of 5 the size is 12 and the NUL is read at offset
    // 10.
    if (plat::LoadBig<uint16_t>(data.data() + size - 2) != 0) return 0;
    outName.resize(units - 1);
    plat::LoadInts<plat::ByteOrder::kBig>(data.data() + 2, std::span<char16_t>(outName.data(), outName.size()));
    return size;
}

bool WriteStreamVersion(CSegmentStream& stream, uint16_t version, uint16_t variant) {
    uint8_t bytes[4];
    plat::StoreBig(bytes, version);
    plat::StoreBig(bytes + 2, variant);
    const bool written = stream.CreateSegment(style_stream_format::kVersionSegment) && stream.Write(bytes, sizeof bytes) == sizeof bytes;
    // EndSegment is called even when creating or writing failed, so its result is tested first.
    return stream.EndSegment() && written;
}

bool ReadStreamVersion(CSegmentStream& stream, uint16_t& outVersion, uint16_t& outVariant) {
    outVersion = 0;
    outVariant = 0;
    // A stream without this segment is valid and reads as version 0, variant 0; a segment too
    // short to read fails instead.
    if (!stream.HasSegment(style_stream_format::kVersionSegment)) return true;
    uint8_t bytes[4];
    const bool read = stream.OpenSegment(style_stream_format::kVersionSegment) && stream.Read(bytes, sizeof bytes) == sizeof bytes;
    stream.EndSegment();
    if (!read) return false;
    outVersion = plat::LoadBig<uint16_t>(bytes);
    outVariant = plat::LoadBig<uint16_t>(bytes + 2);
    return true;
}

// Without the extension both retained parts go to the codec as null, so only the record itself is
// supplied.
bool EncodeStyleRecord(std::span<uint8_t> out, const CPageStyleEntry& entry, bool withExtension, uint32_t version,
                       uint16_t& outLength) {
    return EncodePageLayoutStyle(out, entry.record, withExtension ? entry.sections.get() : nullptr,
                                 withExtension ? entry.tails.get() : nullptr, version, outLength, true, true,
                                 true) == kCodecOk;
}

bool EncodeStyleRecord(std::span<uint8_t> out, const CTextStyleEntry& entry, bool withExtension, uint32_t version,
                       uint16_t& outLength) {
    return EncodeTextLayoutStyle(out, entry.record, withExtension ? entry.sections.get() : nullptr,
                                 withExtension ? entry.tails.get() : nullptr, outLength, version) == kCodecOk;
}

bool DecodeStyleRecord(std::span<const uint8_t> data, CPageStyleEntry& entry, uint32_t variant) {
    uint16_t consumed = 0;
    // The consumed count is not compared with the size of the data, so success does not mean that
    // every byte was used.
    return DecodePageLayoutStyle(data, entry.record, &entry.sections, &entry.tails, variant, consumed) == kCodecOk;
}

bool DecodeStyleRecord(std::span<const uint8_t> data, CTextStyleEntry& entry, uint32_t variant) {
    uint16_t consumed = 0;
    return DecodeTextLayoutStyle(data, entry.record, &entry.sections, &entry.tails, variant, consumed) == kCodecOk;
}

uint32_t WriteStyleRecordSegment(CSegmentStream& stream, uint32_t segment, uint16_t magic, std::u16string_view name,
                                 std::span<const uint8_t> encoded, uint32_t capacity) {
    // The capacity must be at least the header size, because the name is written behind the space
    // reserved for the header.
    std::vector<uint8_t> record(capacity);
    const uint32_t nameSize = WriteStyleName(std::span(record).subspan(style_stream_format::kRecordHeaderSize), name);
    // Summed in 64 bits so that the comparison with the capacity cannot wrap.
    const uint64_t total = uint64_t{style_stream_format::kRecordHeaderSize} + nameSize + encoded.size();
    if (nameSize == 0 || total > capacity) return 0;
    std::copy(encoded.begin(), encoded.end(), record.begin() + style_stream_format::kRecordHeaderSize + nameSize);
    plat::StoreBig(record.data(), magic);
    // The stored length leaves out the header: a 12-byte name and 100 encoded bytes store 112,
    // while the returned size adds the header to that.
    plat::StoreBig(record.data() + 2, static_cast<uint16_t>(total - style_stream_format::kRecordHeaderSize));
    const auto size = static_cast<uint32_t>(total);
    // The buffer is complete before the segment is created, so a record that does not fit leaves
    // the stream untouched.
    if (!stream.CreateSegment(segment)) return 0;
    const bool written = stream.Write(record.data(), size) == size;
    if (!written) {
        static_cast<void>(stream.DeleteSegment(segment));  // clean-up after a failed write, which is what is reported
        return 0;
    }
    return stream.EndSegment() ? size : 0;
}

// outEncoded is a view into buffer, so the buffer must stay alive and unchanged until the record
// is decoded. The buffer must hold at least the header.
uint32_t ReadStyleRecordSegment(CSegmentStream& stream, uint32_t segment, uint16_t magic, std::span<uint8_t> buffer,
                                std::u16string& outName, std::span<const uint8_t>& outEncoded) {
    if (!stream.OpenSegment(segment)) return 0;
    uint32_t size = 0;
    if (stream.Read(buffer.data(), style_stream_format::kRecordHeaderSize) == style_stream_format::kRecordHeaderSize &&
        plat::LoadBig<uint16_t>(buffer.data()) == magic) {
        const uint32_t length = plat::LoadBig<uint16_t>(buffer.data() + 2);
        const std::span<uint8_t> body = buffer.subspan(style_stream_format::kRecordHeaderSize);
        // The stored length is checked against the buffer before it sizes the read.
        if (length <= body.size() && stream.Read(body.data(), length) == length) {
            // The name is parsed within the stored length only, so its count cannot reach into
            // buffer bytes beyond the record. With a length of 112 and a name of 12, the encoded
            // part is the last 100 bytes.
            const uint32_t nameSize = ReadStyleName(body.first(length), outName);
            if (nameSize != 0) {
                outEncoded = body.subspan(nameSize, length - nameSize);
                size = style_stream_format::kRecordHeaderSize + length;
            }
        }
    }
    // Reached on success and on each failed check, so an opened segment is always ended; size is
    // still 0 unless all checks passed.
    stream.EndSegment();
    return size;
}

uint32_t WriteTextStyleRecord(CSegmentStream& stream, uint32_t segment, const CTextStyleEntry& entry,
                              std::u16string_view name, uint32_t version) {
    // This buffer is as large as the whole segment may be, so a record can encode here and still
    // be refused once the header and name are added.
    uint8_t encoded[style_stream_format::kTextRecordCapacity];
    uint16_t length = 0;
    if (!EncodeStyleRecord(encoded, entry, true, version, length)) return 0;
    return WriteStyleRecordSegment(stream, segment, style_stream_format::kTextStyleMagic, name, std::span(encoded, length),
                                   style_stream_format::kTextRecordCapacity);
}

uint32_t ReadTextStyleRecord(CSegmentStream& stream, uint32_t segment, CTextStyleEntry& entry, uint32_t variant) {
    uint8_t buffer[style_stream_format::kTextRecordCapacity];
    std::span<const uint8_t> encoded;
    const uint32_t size = ReadStyleRecordSegment(stream, segment, style_stream_format::kTextStyleMagic, buffer, entry.name, encoded);
    // The name is already in the entry when decoding starts, so a result of 0 can leave the entry
    // partly changed.
    return size != 0 && DecodeStyleRecord(encoded, entry, variant) ? size : 0;
}

uint32_t WritePageStyleRecordSegment(CSegmentStream& stream, uint32_t segment, const CPageStyleEntry& entry,
                                     uint32_t version) {
    std::vector<uint8_t> encoded(style_stream_format::kPageRecordCapacity);
    uint16_t length = 0;
    if (!EncodeStyleRecord(encoded, entry, true, version, length)) return 0;
    return WriteStyleRecordSegment(stream, segment, style_stream_format::kPageStyleMagic, entry.name, std::span(encoded).first(length),
                                   style_stream_format::kPageRecordCapacity);
}

uint32_t ReadPageStyleRecordSegment(CSegmentStream& stream, uint32_t segment, CPageStyleEntry& entry,
                                    uint32_t variant) {
    // Must outlive the decoding below, since encoded points into it.
    std::vector<uint8_t> buffer(style_stream_format::kPageRecordCapacity);
    std::span<const uint8_t> encoded;
    const uint32_t size = ReadStyleRecordSegment(stream, segment, style_stream_format::kPageStyleMagic, buffer, entry.name, encoded);
    return size != 0 && DecodeStyleRecord(encoded, entry, variant) ? size : 0;
}

}  // namespace vlk
