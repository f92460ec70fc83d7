#pragma once
// The page-decoration queries that every area context answers: whether a decoration area is
// shown, where it is placed, how it mirrors on facing pages, and the height of the page-number
// text. They read the decoration records of the page style in force, or of the document page
// layout when none is in force.

#include <cstdint>

namespace vlk {

class CLayoutStyleSheet;
class CTextAreaContext;
struct CDocPageLayout;
struct CPageLayoutStyle;

// Where the queries read, and which record index -1 names.
struct DecorationRecords {
    const CDocPageLayout* DocLayout = nullptr;   // required
    const CPageLayoutStyle* PageStyle = nullptr;  // the page style in force; null none
    int32_t OwnIndex = 1;                         // the record a query for index -1 reads
};

// The records a context reads: its page style and document page layout in force; index -1 is
// the area's own record in a decoration context (descriptor word C) and record 1 elsewhere.
DecorationRecords DecorationRecordsOf(const CTextAreaContext& context);

// The indexes 0-8 name the nine records, -1 the own record; any other index names none.

// The record's visible byte through out and 1 when it is non-zero; 0 when it is 0, and 0 with
// out unchanged when the index names no record.
[[nodiscard]] int32_t GetDecorationVisible(const DecorationRecords& records, int32_t index, uint8_t& out);
// The placement byte (0 top, 1 bottom, 2 left, 3 right); record 0 is always the document's.
// While a page style in force writes horizontally, the sides read as bottom (2) and top (3).
// -1 when the index names no record.
int32_t GetDecorationPlacement(const DecorationRecords& records, int32_t index);
// The mirror mode byte (0 none, 1 top and bottom, else the sides); record 0 is always the
// document's. -1 when the index names no record.
int32_t GetDecorationMirror(const DecorationRecords& records, int32_t index);

struct DecorationInfo {
    uint8_t Visible = 0;
    int32_t Placement = 0;
    int32_t Mirror = 0;
    int32_t PageNumberHeight = 0;  // character height of the page-number text, 1/100 mm
};

// The three values above and the character height of the document's page-number record. When
// sheet is given and still waits for its decoration texts, it makes them first. 0 (out
// unchanged) when the index names no record, else 1.
[[nodiscard]] int32_t GetDecorationInfo(const DecorationRecords& records, CLayoutStyleSheet* sheet, int32_t index,
                                        DecorationInfo& out);

}  // namespace vlk
