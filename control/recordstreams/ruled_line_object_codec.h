#pragma once
// A ruled-line object (CKeisenObject: a diagonal line or a brace) as a 16-byte record of the
// stored text, and back. Anchors travel as stored paragraph numbers and x values in half cells;
// the x values in column form (x >= 1 as q = x - 1: the column word q / 2 and the half bit
// q & 1; 0 as 1). Colours become one of eight indexes by the top bits of their red, green and
// blue components; styles 7 and above 11 are stored as 1.
//
// Record words: 0 type (0x9101 diagonal, 0x8102 brace; low 7 bits the kind), 1 start column,
// 2 start paragraph, 3 end column, 4 end paragraph, 5 flags (bits 0/2 half bits of start/end x,
// 1/3 start/end on side 2; 14 a mirrored diagonal, 14-15 a brace's orientation), 6 line style
// (bits 0-3) and colour index (4-7), 7 arrows (diagonal: start bits 0-3, end 4-7) or the brace
// type (bits 14-15) with a free brace's tip value (bits 0-13): for a brace whose anchors lie in
// different paragraphs 2 x (tip paragraph - start paragraph) + the tip's and - the start's side
// bit, else its tip offset / 2.

#include <cstdint>
#include <functional>

#include "control/keisen/keisen_object.h"
#include "control/recordstreams/ruled_line_records.h"

namespace vlk {

class CKeisenManager;

// Stored paragraphs of an object's anchors; tip: the paragraph of a free vertical brace's tip
// (-1 for other objects).
struct RuledLineAnchorParagraphs {
    int32_t start = 0;
    int32_t end = 0;
    int32_t tip = -1;
};

// The document position that the import noted for a stored paragraph; -1 when it has none.
using StoredParagraphPosition = std::function<int32_t(uint32_t paragraph)>;

// 0 black (no top bit, or all three), 1 yellow, 2 cyan, 3 green, 4 magenta, 5 red, 6 blue.
uint16_t RuledLineColourIndex(uint32_t colour);
// The colour of an index; 7 and every index above 7 are black.
uint32_t RuledLineColourOfIndex(uint32_t index);
// The style a record keeps: 7 and every style above 11 become 1, the rest their low 4 bits.
uint16_t StoredRuledLineStyle(int16_t style);

RuledLineRecord RecordFromRuledLineObject(const CKeisenObject& object, const RuledLineAnchorParagraphs& paragraphs);
// The two anchors are the same point: nothing to store.
bool IsDegenerateRuledLineRecord(const RuledLineRecord& record);

// Fills out from a record: false when an anchor's (or a free vertical brace's tip's) paragraph
// has no position, a position lies past textLength, or the start lies after the end.
bool RuledLineObjectFromRecord(const RuledLineRecord& record, const StoredParagraphPosition& positionOf,
                               int32_t textLength, CKeisenObject& out);

// What the export knows of one ruled-line object of its list.
struct RuledLineExportEntry {
    CKeisenObject object;
    RuledLineAnchorParagraphs paragraphs;
};
// Entry j of the export's list; false when it cannot be read.
using RuledLineExportSource = std::function<bool(int32_t j, RuledLineExportEntry& out)>;

// The objects of text textId among count entries into the list's records (the list made anew
// when there is at least one entry), degenerate ones left out; one whose paragraphs do not fit
// 16 bits, or past a full list, is dropped and counted. 1, or 0 when an entry cannot be read or
// a record cannot be kept.
int32_t CollectRuledLineRecords(int32_t count, const RuledLineExportSource& entryAt, uint32_t textId,
                                int32_t list, CRuledLineRecords& records);

// The records of the list become objects of text textId in the manager's list, each where the
// list's order puts it; records that RuledLineObjectFromRecord refuses are left out. The number
// of objects inserted. Raises plat::CException when the manager's list cannot be searched.
int32_t RestoreRuledLineRecords(const CRuledLineRecords& records, int32_t list, uint32_t textId,
                                const StoredParagraphPosition& positionOf, int32_t textLength,
                                CKeisenManager& manager);

}  // namespace vlk
