/*
 * Turns a CPasteProperty into its stream of units and back. The encoder and decoder mirror each
 * other field by field; the stream has no tags, so a change of order or count on one side must be
 * made on the other and in the unit constants. CUnitWriter grows the byte vector as it goes.
 * CUnitReader checks no bounds, so DecodePasteProperty proves the length before each group of
 * reads.
 */
#include "control/clipboard/paste_property.h"

#include <limits>

#include "control/clipboard/transfer_error.h"
#include "platform/util/byte_order.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

namespace pp = paste_property;

bool IsTextRangeType(uint16_t type) { return type <= 7 && type != pp::kRectangle; }

class CUnitWriter {
public:
    explicit CUnitWriter(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    // Keeps the low 16 bits of the value, high byte first.
    void Put(uint32_t unit) {
        uint8_t two[2];
        plat::StoreBig<uint16_t>(two, static_cast<uint16_t>(unit));
        bytes_.insert(bytes_.end(), two, two + 2);
    }
    // The low half goes first although each half is big-endian: 0x00012345 becomes the bytes 23 45
    // 00 01.
    void PutPair(uint32_t value) {
        Put(plat::LowHalf(value));
        Put(plat::HighHalf(value));
    }

private:
    std::vector<uint8_t>& bytes_;
};

class CUnitReader {
public:
    explicit CUnitReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // Whole units not yet read. Callers compare this with what they need before calling Get, which
    // does not check.
    size_t Left() const { return (bytes_.size() - at_) / 2; }
    uint16_t Get() {
        const uint16_t unit = plat::LoadBig<uint16_t>(bytes_.data() + at_);
        at_ += 2;
        return unit;
    }
    uint32_t GetPair() {
        // Read into a local first: the order in which call arguments are evaluated is unspecified,
        // so two Get calls inside JoinHalves could swap the halves.
        const uint16_t low = Get();
        return plat::JoinHalves(low, Get());
    }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// The five units that follow the range type in all three layouts.
void PutSource(CUnitWriter& out, const CPasteProperty& property) {
    out.PutPair(property.sourceSerial);
    out.PutPair(property.sourceProcess);
    out.Put(static_cast<uint16_t>(property.editState));
}

void GetSource(CUnitReader& in, CPasteProperty& out) {
    out.sourceSerial = in.GetPair();
    out.sourceProcess = in.GetPair();
    // The cast brings the sign back: an edit state of -90 travels as 0xFFA6.
    out.editState = static_cast<int16_t>(in.Get());
}

// Reads ten units a row, the number kBlockRowUnits stands for. The caller must have checked that
// rowCount rows are present.
void DecodeRows(CUnitReader& in, uint16_t rowCount, CPasteProperty& out) {
    out.rows.resize(rowCount);
    for (CPastePropertyRow& row : out.rows) {
        row.width = in.Get();
        row.textUnits = in.Get();
        row.crossesRules = in.Get() != 0;
        row.rightAdjust = static_cast<int16_t>(in.Get());
        row.leftAdjust = static_cast<int16_t>(in.Get());
        row.frameCount = in.Get();
        row.leftEdge = in.Get();
        row.rightEdge = in.Get();
        row.footnoteUnits = in.Get();
        row.onRules = in.Get() != 0;
    }
}

}  // namespace

std::vector<uint8_t> EncodePasteProperty(const CPasteProperty& property) {
    std::vector<uint8_t> bytes;
    CUnitWriter out(bytes);
    out.Put(property.rangeType);
    PutSource(out, property);
    // One unit of type, five of source and these three flags make the 9 units the decoder insists
    // on; the text layout below adds seven to the same six for 13.
    if (property.rangeType == pp::kFrameList) {
        out.Put(property.type2Frames ? 1 : 0);
        out.Put(property.type1Frames ? 1 : 0);
        out.Put(property.otherFrames ? 1 : 0);
        return bytes;
    }
    if (property.rangeType != pp::kRectangle) {
        out.Put(property.paraEnd);
        out.Put(property.tableInLines ? 1 : 0);
        out.Put(property.lineMeasure);
        out.Put(property.columnMeasure);
        out.Put(property.type2Frames ? 1 : 0);
        out.Put(property.type1Frames ? 1 : 0);
        out.Put(property.tablesCopied ? 1 : 0);
        return bytes;
    }
    constexpr size_t kMaxCount = std::numeric_limits<uint16_t>::max();
    size_t framesOfRows = 0;
    for (const CPastePropertyRow& row : property.rows) framesOfRows += row.frameCount;
    // The stream holds no total of frames; the reader adds up the rows' counts to find it, so a
    // mismatch would make a stream it refuses. The units written so far are dropped with the empty
    // result.
    if (property.rows.size() > kMaxCount || framesOfRows != property.rowFrames.size()) return {};
    out.Put(static_cast<uint16_t>(property.rows.size()));
    out.Put(property.widestRow);
    out.Put(property.startParity);
    out.Put(property.tablesCopied ? 1 : 0);
    for (const CPastePropertyRow& row : property.rows) {
        out.Put(row.width);
        out.Put(row.textUnits);
        out.Put(row.crossesRules ? 1 : 0);
        out.Put(static_cast<uint16_t>(row.rightAdjust));
        out.Put(static_cast<uint16_t>(row.leftAdjust));
        out.Put(row.frameCount);
        out.Put(row.leftEdge);
        out.Put(row.rightEdge);
        out.Put(row.footnoteUnits);
        out.Put(row.onRules ? 1 : 0);
    }
    for (const uint32_t frame : property.rowFrames) out.PutPair(frame);
    return bytes;
}

int32_t DecodePasteProperty(std::span<const uint8_t> bytes, CPasteProperty& out) {
    // Resets everything, so fields that the layout read does not carry hold their defaults.
    out = CPasteProperty{};
    // The frame list is the shortest layout, so 18 bytes is the least any stream can have, and the
    // range type can be read after this.
    if (bytes.size() % 2 != 0 || bytes.size() < 2 * pp::kFrameListUnits) return transfer_code::kBadData;
    CUnitReader in(bytes);
    out.rangeType = in.Get();
    if (out.rangeType == pp::kFrameList) {
        if (bytes.size() != 2 * pp::kFrameListUnits) return transfer_code::kBadData;
        GetSource(in, out);
        out.type2Frames = in.Get() != 0;
        out.type1Frames = in.Get() != 0;
        out.otherFrames = in.Get() != 0;
        return transfer_code::kOk;
    }
    if (IsTextRangeType(out.rangeType)) {
        if (bytes.size() != 2 * pp::kTextUnits) return transfer_code::kBadData;
        GetSource(in, out);
        out.paraEnd = in.Get();
        out.tableInLines = in.Get() != 0;
        out.lineMeasure = in.Get();
        out.columnMeasure = in.Get();
        out.type2Frames = in.Get() != 0;
        out.type1Frames = in.Get() != 0;
        out.tablesCopied = in.Get() != 0;
        return transfer_code::kOk;
    }
    if (out.rangeType != pp::kRectangle || bytes.size() < 2 * pp::kBlockHeaderUnits) return transfer_code::kBadData;
    GetSource(in, out);
    const uint16_t rowCount = in.Get();
    out.widestRow = in.Get();
    out.startParity = in.Get();
    out.tablesCopied = in.Get() != 0;
    // The rows must be there before they are read, and then exactly their frames.
    if (in.Left() < size_t{rowCount} * pp::kBlockRowUnits) return transfer_code::kBadData;
    DecodeRows(in, rowCount, out);
    size_t frameCount = 0;
    for (const CPastePropertyRow& row : out.rows) frameCount += row.frameCount;
    // Two rows with 1 and 2 frames need 2 * 3 = 6 units here, which makes 10 + 20 + 6 = 36 units,
    // or 72 bytes, for the whole stream. Both missing and surplus units are refused.
    if (in.Left() != frameCount * pp::kBlockFrameUnits) return transfer_code::kBadData;
    out.rowFrames.resize(frameCount);
    for (uint32_t& frame : out.rowFrames) frame = in.GetPair();
    return transfer_code::kOk;
}

}  // namespace vlk
