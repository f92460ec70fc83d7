/*
 * Converts ruled-line records to and from their byte form in a text's position segment. Writer and
 * reader handle the fields in the same order, so a change to one needs the same change in the
 * other and in the size constants. A record's length depends on its kind, so reading goes in two
 * steps: the fixed lead, then the rest that the kind calls for. The caller takes the kind word off
 * the stream before ReadHeader, and can test the count with CountFits before it reads records.
 */
#include "control/keisen/keisen_segment_block.h"

#include <array>
#include <cstddef>

#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"
#include "platform/util/byte_order.h"
#include "platform/util/word_packing.h"

namespace vlk::keisen_block {

namespace {

// Bytes of a record up to and including its kind.
constexpr uint32_t kLeadBytes = 15;

[[nodiscard]] bool ReadExactly(CBufStreamBase& reader, uint8_t* into, uint32_t n) { return reader.ReadBytes(into, n) == n; }

}  // namespace

void WriteHeader(CBufStreamWriter& writer, uint32_t count) {
    // Eight bytes go out here, but kHeaderBytes is 6, because it leaves out the two bytes of the
    // marker.
    writer.WriteU16(kMarker).WriteU32(count).WriteU16(kRecordSize);
}

void WriteRecord(CBufStreamWriter& writer, const KeisenTransferRecord& record) {
    writer.WriteU32(static_cast<uint32_t>(record.StartPos)).WriteU32(static_cast<uint32_t>(record.EndPos));
    writer.WriteByte(record.StartSide).WriteByte(record.EndSide).WriteU16(record.StartX).WriteU16(record.EndX);
    writer.WriteByte(record.Kind).WriteByte(record.Shape).WriteByte(record.Mark);
    // The end mark is the one field whose width varies: after the 15 lead bytes a diagonal has 14
    // more, any other kind 15.
    if (record.Kind == KeisenTransferRecord::kDiagonal) {
        writer.WriteByte(plat::LowByte(record.EndMark));
    } else {
        writer.WriteU16(record.EndMark);
    }
    writer.WriteU32(static_cast<uint32_t>(record.TipOffset)).WriteU16(static_cast<uint16_t>(record.LineStyle));
    writer.WriteU32(record.LineColor).WriteByte(static_cast<uint8_t>(record.BackColor & 0xFF));
}

bool ReadHeader(CBufStreamBase& reader, uint32_t& count) {
    std::array<uint8_t, kHeaderBytes> bytes{};
    if (!ReadExactly(reader, bytes.data(), kHeaderBytes)) return false;
    count = plat::BigEndianReader(bytes).U32();  // the record size that follows is not needed
    return true;
}

bool ReadRecord(CBufStreamBase& reader, uint32_t textId, KeisenTransferRecord& record) {
    // Sized for the longer form; a diagonal leaves the last byte zero and unread.
    std::array<uint8_t, kBraceBytes> bytes{};
    if (!ReadExactly(reader, bytes.data(), kLeadBytes)) return false;
    // The kind is the last lead byte, at index 14. Every kind but the diagonal is read in the
    // longer form, just as WriteRecord writes it.
    const bool diagonal = bytes[kLeadBytes - 1] == KeisenTransferRecord::kDiagonal;
    const uint32_t rest = (diagonal ? kDiagonalBytes : kBraceBytes) - kLeadBytes;
    if (!ReadExactly(reader, bytes.data() + kLeadBytes, rest)) return false;
    plat::BigEndianReader in(bytes);
    record = KeisenTransferRecord{};
    record.TextId = textId;
    record.StartPos = static_cast<int32_t>(in.U32());
    record.EndPos = static_cast<int32_t>(in.U32());
    record.StartSide = in.U8();
    record.EndSide = in.U8();
    record.StartX = in.U16();
    record.EndX = in.U16();
    record.Kind = in.U8();
    record.Shape = in.U8();
    record.Mark = in.U8();
    record.EndMark = diagonal ? in.U8() : in.U16();
    record.TipOffset = static_cast<int32_t>(in.U32());
    record.LineStyle = static_cast<int16_t>(in.U16());
    record.LineColor = in.U32();
    record.BackColor = in.U8();
    return true;
}

// The product is taken in 64 bits so that a huge count cannot wrap. This is a lower bound only: 3
// records pass with 87 bytes left, though 3 braces need 90, so ReadRecord still checks for short
// reads.
bool CountFits(uint32_t count, uint64_t bytesLeft) { return uint64_t{count} * kDiagonalBytes <= bytesLeft; }

}  // namespace vlk::keisen_block
