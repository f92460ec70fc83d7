/*
 * Packs, unpacks and searches fixed-size paper records held as raw little-endian bytes. A
 * constexpr field table gives the layout: callers pick a PaperField from it and pass it to the
 * text or measure functions, which add its offset to the record's start. SearchPaperTable checks
 * the header first, then copies one record at a time out of the input before comparing it.
 * MakePaperTable writes the same layout back, and no state is kept between calls.
 */
#include "library/startup/paper_table.h"

#include <algorithm>
#include <cstring>

namespace klib {
namespace {

using Kind = PaperFieldKind;

// Each offset is the sum of the sizes before it: DISPCOMPANY starts at 2 + 21 = 23 and TYPENO at
// 23 + 41 = 64. The measures start at 220, which is no multiple of 8, so they are put together
// from bytes and not read in place as doubles.
constexpr PaperField kFields[] = {
    {u"TYPE", 0, 2, Kind::kType},
    {u"COMPANY", 2, 21, Kind::kText},
    {u"DISPCOMPANY", 23, 41, Kind::kText},
    {u"TYPENO", 64, 21, Kind::kText},
    {u"TEMPLATE", 85, 13, Kind::kText},
    {u"TEMPLATEH", 98, 13, Kind::kText},
    {u"IMAGE", 111, 13, Kind::kText},
    {u"POSIMAGE", 124, 13, Kind::kText},
    {u"POSIMAGEY", 137, 13, Kind::kText},
    {u"COMMENT", 150, 65, Kind::kText},
    {u"IMAGEPREFIX", 215, 5, Kind::kText},
    {u"HCOUNT", 220, 8, Kind::kMeasure},
    {u"VCOUNT", 228, 8, Kind::kMeasure},
    {u"HBTWEEN", 236, 8, Kind::kMeasure},
    {u"VBTWEEN", 244, 8, Kind::kMeasure},
    {u"LEFTMARGIN", 252, 8, Kind::kMeasure},
    {u"RIGHTMARGIN", 260, 8, Kind::kMeasure},
    {u"TOPMARGIN", 268, 8, Kind::kMeasure},
    {u"BOTTOMMARGIN", 276, 8, Kind::kMeasure},
};

// The fields tile the record without a gap.
constexpr bool FieldsTileTheRecord() {
    size_t next = 0;
    for (const PaperField& field : kFields) {
        if (field.offset != next) return false;
        next += field.size;
    }
    return next == kPaperRecordSize;
}
// The accessors add offsets without a check at run time, so a size changed without moving the
// later fields has to stop the build here. The last field ends at 276 + 8 = 284.
static_assert(FieldsTileTheRecord());

// Header: "TBL" at 0, the table name at 8, the 16-bit 1 at 18, the four bytes at 20.
constexpr char kSignature[] = "TBL";
constexpr size_t kNameOffset = 8;
constexpr size_t kNameSize = 8;
constexpr size_t kVersionOffset = 18;
constexpr uint8_t kMarks[] = {1, 0x99, 2, 0x12};
constexpr size_t kMarksOffset = 20;
constexpr size_t kTitleOffset = 64;
// "用紙情報テーブル" in code page 932.
constexpr char kTitle[] = "\x97\x70\x8e\x86\x8f\xee\x95\xf1\x83\x65\x81\x5b\x83\x75\x83\x8b";

uint16_t ReadLe16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

}  // namespace

std::span<const PaperField> PaperFields() { return kFields; }

int16_t PaperTypeOf(const PaperRecord& record) { return static_cast<int16_t>(ReadLe16(record.data())); }

void SetPaperType(PaperRecord& record, int16_t type) {
    const auto bits = static_cast<uint16_t>(type);
    record[0] = static_cast<uint8_t>(bits & 0xFF);
    record[1] = static_cast<uint8_t>(bits >> 8);
}

std::string_view PaperTextOf(const PaperRecord& record, const PaperField& field) {
    const auto* begin = reinterpret_cast<const char*>(record.data() + field.offset);
    const std::string_view whole(begin, field.size);
    // With no NUL in the field, find gives npos and substr keeps the full width. The view points
    // into the record, so it lasts only as long as the record stays alive and unchanged.
    return whole.substr(0, whole.find('\0'));
}

void SetPaperText(PaperRecord& record, const PaperField& field, std::string_view bytes) {
    uint8_t* begin = record.data() + field.offset;
    // Clearing the whole field first keeps the tail of a longer earlier text from staying behind
    // the new one.
    std::fill(begin, begin + field.size, uint8_t{0});
    // The cut counts bytes: the 5-byte IMAGEPREFIX takes at most 4.
    const size_t length = std::min<size_t>(bytes.size(), field.size - 1u);
    std::memcpy(begin, bytes.data(), length);
}

double PaperMeasureOf(const PaperRecord& record, const PaperField& field) {
    uint64_t bits = 0;
    // Goes from byte 7 down to byte 0, so that byte 0 ends up lowest whatever the byte order of
    // the machine.
    for (size_t i = 8; i-- > 0;) bits = (bits << 8) | record[field.offset + i];
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void SetPaperMeasure(PaperRecord& record, const PaperField& field, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (size_t i = 0; i < 8; ++i) record[field.offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

bool IsSamePaper(const PaperRecord& a, const PaperRecord& b) {
    for (const PaperField& field : kFields) {
        // The comparison is exact, without tolerance. A NaN equals nothing, itself included, so a
        // record holding one matches no paper, while 0.0 and -0.0 count as equal.
        if (field.kind == Kind::kMeasure && !(PaperMeasureOf(a, field) == PaperMeasureOf(b, field))) return false;
    }
    return true;
}

bool IsPaperTableHeader(std::span<const uint8_t> bytes, std::string_view tableName) {
    // Both lengths are tested first because the comparisons below read at fixed offsets and take 8
    // bytes of the name.
    if (bytes.size() < kPaperTableHeaderSize || tableName.size() != kNameSize) return false;
    if (std::memcmp(bytes.data(), kSignature, 3) != 0) return false;
    if (std::memcmp(bytes.data() + kNameOffset, tableName.data(), kNameSize) != 0) return false;
    if (ReadLe16(bytes.data() + kVersionOffset) != 1) return false;
    return std::equal(std::begin(kMarks), std::end(kMarks), bytes.begin() + kMarksOffset);
}

void SearchPaperTable(std::span<const uint8_t> bytes, std::string_view tableName, PaperSearch search,
                      PaperRecord& record, const std::function<void(const PaperRecord&)>& visitMatch) {
    if (!IsPaperTableHeader(bytes, tableName)) {
        record.fill(0);
        return;
    }
    const int16_t type = PaperTypeOf(record);
    PaperRecord candidate;
    // The subtraction cannot wrap: the header check ensures at least 128 bytes, and offset
    // advances only past a record that was whole. With 512 bytes, offset 128 leaves 384 and is
    // read; offset 412 leaves 100 and ends the loop.
    for (size_t offset = kPaperTableHeaderSize; bytes.size() - offset >= kPaperRecordSize; offset += kPaperRecordSize) {
        std::copy_n(bytes.begin() + offset, kPaperRecordSize, candidate.begin());
        if (search == PaperSearch::kExact) {
            if (IsSamePaper(candidate, record)) {
                record = candidate;
                return;
            }
        } else if (PaperTypeOf(candidate) == type) {
            // The visitor gets a reference to a buffer that the next turn overwrites, so it must
            // copy what it wants to keep.
            visitMatch(candidate);
        }
    }
}

std::vector<uint8_t> MakePaperTable(std::string_view tableName, std::span<const PaperRecord> records) {
    // The zero fill also supplies the high byte of the 16-bit 1 set below.
    std::vector<uint8_t> bytes(kPaperTableHeaderSize + records.size() * kPaperRecordSize, 0);
    std::memcpy(bytes.data(), kSignature, 3);
    std::memcpy(bytes.data() + kNameOffset, tableName.data(), std::min(tableName.size(), kNameSize));
    bytes[kVersionOffset] = 1;
    std::copy(std::begin(kMarks), std::end(kMarks), bytes.begin() + kMarksOffset);
    std::memcpy(bytes.data() + kTitleOffset, kTitle, sizeof kTitle - 1);
    for (size_t i = 0; i < records.size(); ++i) {
        std::copy(records[i].begin(), records[i].end(), bytes.begin() + kPaperTableHeaderSize + i * kPaperRecordSize);
    }
    return bytes;
}

}  // namespace klib
