#pragma once
// The converters between the document page layout and the compact page-setting records of the
// record streams, one record kind each. Lengths are 1/40 mm in the records and 1/100 mm in the
// layout. A write converter fills its record and answers kOk or the record's range code; a read
// converter takes a record whose length was checked and changes only the layout fields that the
// record carries.

#include <array>
#include <cstdint>

#include "control/records/doc_serializer.h"
#include "control/settingsrecords/record_bytes.h"
#include "control/styles/doc_page_layout.h"

namespace vlk::settings_records {

inline constexpr size_t kPageFormatSize = 16;
inline constexpr size_t kLineRecordSize = 48;
inline constexpr size_t kPrintRecordSize = 10;
inline constexpr size_t kSplitRecordSize = 12;
inline constexpr size_t kGapRecordSize = 4;
inline constexpr size_t kBaseSizesSize = 6;
inline constexpr size_t kTabColumnsSize = 34;
inline constexpr size_t kTabStopsSize = 13;
inline constexpr size_t kForbiddenCharsSize = 61;

inline bool VerticalWriting(const CDocPageLayout& layout) { return layout.TextFlow == 1; }

// Paper code, orientation, custom flag, the two paper dimensions and the four margins, placed
// by the writing direction. Write: kDocPaperRange when the paper width or height lies outside
// 1000..42000. Read: the dimensions held to 4000..16800, the print value block rebuilt from the
// paper, the orientation and the dimensions (its printer and copies kept).
[[nodiscard]] int32_t WriteDocPageFormat(const CDocPageLayout& layout, Record<kPageFormatSize>& record);
void ReadDocPageFormat(const Record<kPageFormatSize>& record, CDocPageLayout& layout);

// Characters per line and pitch (one, two and three columns), lines per page and line pitch,
// the font record, the column gaps, the font identifiers and the four setting bytes. Write:
// kDocCharsRange for characters per line outside 6..255; kDocRatioDiffer, kDocSizeRange from
// the font record; kMissingLayout from the font identifiers. Read: characters per line held to
// 6..255, the character and line spacing recomputed from the pitches.
[[nodiscard]] int32_t WriteDocLineRecord(const CDocPageLayout& layout, CDocSerializer& serializer,
                                         Record<kLineRecordSize>& record);
void ReadDocLineRecord(const Record<kLineRecordSize>& record, const CDocSerializer& serializer, CDocPageLayout& layout);
// Byte 0 of the font record: 1 for vertical writing. Read before the other records, whose
// placement depends on it.
bool LineRecordVertical(const Record<kLineRecordSize>& record);

// Copies, start and end page, starting page number, the print-net code and the simple-print
// setting (written 0).
Record<kPrintRecordSize> WritePrintRecord(const CDocPageLayout& layout);
void ReadPrintRecord(const Record<kPrintRecordSize>& record, CDocPageLayout& layout);
Record<kPrintRecordSize> DefaultPrintRecord();

// The footnote settings, the split code of a two-pages-on-one-sheet mode and the colour- and
// lock-print settings.
Record<kSplitRecordSize> WriteSplitRecord(const CDocPageLayout& layout);
void ReadSplitRecord(const Record<kSplitRecordSize>& record, CDocPageLayout& layout);

// The gap between the two pages of a sheet; the record's second length is written 0 and not
// read (the layout keeps no such length).
Record<kGapRecordSize> WriteGapRecord(const CDocPageLayout& layout);
void ReadGapRecord(const Record<kGapRecordSize>& record, CDocPageLayout& layout);

// Normal, small and large sizes in 1/40 mm.
inline constexpr std::array<int16_t, 3> kDefaultBaseSizes = {135, 102, 169};
Record<kBaseSizesSize> WriteBaseSizes(const std::array<int16_t, 3>& sizes);
std::array<int16_t, 3> ReadBaseSizes(const Record<kBaseSizesSize>& record);

// The 32 tab columns at the body's tab interval; reading clears the body's tab stops and keeps
// the interval (in characters).
Record<kTabColumnsSize> WriteTabColumns(const CDocPageLayout& layout);
void ReadTabColumns(const Record<kTabColumnsSize>& record, CDocPageLayout& layout);
// Up to 12 indent stops (column - 1 each), completed to 12 at the interval; reading takes the
// stops while they increase.
Record<kTabStopsSize> WriteTabStops(const CDocPageLayout& layout);
void ReadTabStops(const Record<kTabStopsSize>& record, CDocPageLayout& layout);
Record<kTabStopsSize> DefaultTabStops();

// The characters that may not begin (head) or end (tail) a line: 60 bytes of code-page 932
// text and the set's level byte.
Record<kForbiddenCharsSize> WriteForbiddenChars(const CDocPageLayout& layout, bool head);
void ReadForbiddenChars(const Record<kForbiddenCharsSize>& record, bool head, CDocPageLayout& layout);
Record<kForbiddenCharsSize> DefaultForbiddenChars(bool head);

}  // namespace vlk::settings_records
