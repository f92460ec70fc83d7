#pragma once
// The pagination stored with a document, so that a loaded document knows its lines, papers and
// pages before anything is laid out again: "LineMark" (the main text's lines), "PaperMark" (the
// paper records) and "PageMark" (the page records with the metrics of their first and last
// lines), all numbers big-endian.
//
// The bytes are decoded into CALayoutMarks and checked against each other and against the main
// text before anything of the manager changes: marks that do not fit are dropped whole and the
// document lays out from scratch. Applied marks leave every laid-out line flagged for re-layout
// and the pages after it without objects, so pagination repairs paper after paper on demand.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

class CALayoutManager;
struct CDocElementInfo;

namespace layout_mark_names {
inline constexpr char kLineMark[] = "LineMark";
inline constexpr char kPaperMark[] = "PaperMark";
inline constexpr char kPageMark[] = "PageMark";
}  // namespace layout_mark_names

// The metrics of a line kept with a page; 16-bit fields as stored (low 16 bits of the line's).
struct CALineMetricsMark {
    int32_t Y = 0;
    uint16_t Height = 0;
    int32_t DraftY = 0;
    uint16_t DraftHeight = 0;
    uint16_t Leading = 0;
    uint16_t SpaceBefore = 0;
    uint16_t SpaceAfter = 0;
    uint16_t Ascent = 0;
    uint16_t NativeHeight = 0;
    uint16_t StdHeight = 0;
    uint16_t SpacingMode = 0;
    uint16_t SpacingValue = 0;
};

struct CALineMark {
    uint16_t Length = 0;
    uint16_t Flags = 0;  // the low 16 bits of the line's flags
};

struct CAPaperMark {
    int32_t FirstPage = 0;
    uint16_t PageCount = 0;
    uint16_t Flags = 0;  // bits 1-2 the break state, bit 3 a break value
};

struct CAPageMark {
    int32_t Paper = 0;
    uint16_t Flags = 0;
    uint8_t Style = 0;
    uint8_t ColumnIndex = 0;
    int32_t FirstLine = -1;
    int32_t LastLine = -1;
    // Present when the line has a record in "LineMark" (the last only with the first).
    bool HasFirstMetrics = false;
    bool HasLastMetrics = false;
    CALineMetricsMark FirstMetrics;
    CALineMetricsMark LastMetrics;
};

struct CALayoutMarks {
    static constexpr uint16_t kLineMarkVersion = 0x0802;

    int32_t LastLaidOutLine = -1;
    std::vector<CALineMark> Lines;
    int32_t PaperCount = 0;
    std::vector<CAPaperMark> Papers;
    int32_t PageCount = 0;
    std::vector<CAPageMark> Pages;
};

// ---- the bytes of each stream ----
void EncodeLineMarks(const CALayoutMarks& marks, std::vector<uint8_t>& out);
void EncodePaperMarks(const CALayoutMarks& marks, std::vector<uint8_t>& out);
// The metrics blocks follow the records whose lines have a line record (Lines).
void EncodePageMarks(const CALayoutMarks& marks, std::vector<uint8_t>& out);
// 1, or -2 for bytes that are not such a stream (an unknown version, a count the bytes cannot
// hold, a stream that ends early). Nothing is allocated beyond what the bytes back.
[[nodiscard]] int32_t DecodeLineMarks(std::span<const uint8_t> bytes, CALayoutMarks& marks);
[[nodiscard]] int32_t DecodePaperMarks(std::span<const uint8_t> bytes, CALayoutMarks& marks);
// Reads after DecodeLineMarks (which tells which records carry metrics blocks). A stream cut
// inside a record keeps the papers whose pages were all read before the cut, with the counts
// brought back to them; -2 when not even paper 0 is whole.
[[nodiscard]] int32_t DecodePageMarks(std::span<const uint8_t> bytes, CALayoutMarks& marks);
// 1 when the three parts describe one pagination of a text whose end-of-text unit stands at
// textEnd: lines within the text, papers and pages in order and covering each other, line
// ranges of the pages within the lines and in order; else -2.
[[nodiscard]] int32_t CheckLayoutMarks(const CALayoutMarks& marks, int32_t textEnd);

// ---- the manager's pagination ----
// The marks of the manager's pagination: 1, or 0 when there is none to store (nothing laid
// out, a line hidden in the draft view or too long, a metric above 32767, a missing record).
[[nodiscard]] int32_t CaptureLayoutMarks(CALayoutManager& manager, CALayoutMarks& out);
// Replaces the manager's pagination with the marks (checked before): paper 0 is laid out, then
// the records and lines stand as marked. 1; -2 when page 0 as laid out is not page 0 of the
// marks, -7 when memory ran out; in both cases the pagination is left cleared.
[[nodiscard]] int32_t ApplyLayoutMarks(CALayoutManager& manager, const CALayoutMarks& marks);

// ---- the document's storage ----
// Writes the three streams (document streams stamped with info when given): 1. 0 when they are
// not written, in which case none of them is left in the storage: the document has footnotes,
// there is no pagination to store, or a stream cannot be made or written.
[[nodiscard]] int32_t SaveLayoutMarks(CALayoutManager& manager, plat::IStorage* storage, const CDocElementInfo* info);
// Reads the three streams and applies them: 1; 0 when "LineMark" cannot be opened (nothing
// changes); -2 when the marks are damaged or do not fit the text (the document lays out from
// scratch); -7 when memory ran out.
[[nodiscard]] int32_t LoadLayoutMarks(CALayoutManager& manager, plat::IStorage* storage);

}  // namespace vlk
