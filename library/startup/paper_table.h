#pragma once
// The maker's paper information tables (".TBL" files, one per edition): a 128-byte header, then
// records of 284 bytes to the end of the file, little-endian. A record describes one sheet: its
// type (3 manuscript paper), code page 932 texts each NUL-terminated within its field, and eight
// measures (doubles). Two records are the same paper when their eight measures are all equal.
//
// The tables are outside bytes: a header that fails a check is no table, a record is read only
// whole, and every text only within its own field.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace klib {

inline constexpr size_t kPaperTableHeaderSize = 128;
inline constexpr size_t kPaperRecordSize = 284;
// The paper type of manuscript paper.
inline constexpr int16_t kManuscriptPaperType = 3;

using PaperRecord = std::array<uint8_t, kPaperRecordSize>;

// One field of a record: its key in the host's paper array, offset and width in bytes (a text's
// width includes its terminator).
enum class PaperFieldKind { kType, kText, kMeasure };
struct PaperField {
    const char16_t* key;
    uint16_t offset;
    uint16_t size;
    PaperFieldKind kind;
};
// The nineteen fields, in record order.
std::span<const PaperField> PaperFields();

// The record's type field.
int16_t PaperTypeOf(const PaperRecord& record);
void SetPaperType(PaperRecord& record, int16_t type);
// The bytes of a text field up to its terminator, never past the field.
std::string_view PaperTextOf(const PaperRecord& record, const PaperField& field);
// Writes bytes into a text field, cut to leave room for the terminator, the rest zero.
void SetPaperText(PaperRecord& record, const PaperField& field, std::string_view bytes);
double PaperMeasureOf(const PaperRecord& record, const PaperField& field);
void SetPaperMeasure(PaperRecord& record, const PaperField& field, double value);
// The eight measures all exactly equal.
bool IsSamePaper(const PaperRecord& a, const PaperRecord& b);

// Whether the bytes begin with the header of the table named `tableName` (8 characters).
bool IsPaperTableHeader(std::span<const uint8_t> bytes, std::string_view tableName);

// How a table is searched for a given record.
enum class PaperSearch {
    kExact,   // the first whole record that is the same paper replaces the given one
    kByType,  // every whole record of the given record's type is handed to the visitor
};
// Searches the table bytes: a header that fails the check turns `record` into zero bytes; a
// short last record is ignored. The visitor gets the matches of kByType in file order.
void SearchPaperTable(std::span<const uint8_t> bytes, std::string_view tableName, PaperSearch search,
                      PaperRecord& record, const std::function<void(const PaperRecord&)>& visitMatch);

// The bytes of a table of the records (tests, benchmarks, fuzz seeds).
std::vector<uint8_t> MakePaperTable(std::string_view tableName, std::span<const PaperRecord> records);

}  // namespace klib
