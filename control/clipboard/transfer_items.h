#pragma once
// The copy walk of a transfer: copies spans of a source text into the transfer text, plain
// runs in chunks of 128 units with their records and in-text items one at a time, collects the
// plain text (a table row's line grid as a line of box-drawing units), and notes what the
// copied items refer to (footnotes, frames) and which fonts the copied records use. Every failure throws CpErrorCode (transfer_error.h):
//   -1  a section item that cannot be transferred, or a structure pair opened or closed twice
//   -7  the source or the transfer text cannot be read or written, an unknown item type
//   -90 a loose item unit, an item cut by the span's end, a stray code in a parameter text,
//       fields nested too deep, a section item in correction mode
//   -91 a parameter item standing alone
//   -93 a field (other than a frame anchor) in correction mode

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "control/textstore/text_attr_record.h"

namespace vlk {

class CFontTable;
class CTextStore;

// What the walk met, for the document streams and "PasteProperty".
struct CTransferWalkNotes {
    std::vector<uint16_t> footnoteIds;     // footnote references copied, in text order, once each
    std::vector<uint32_t> frameIndexes;    // frames whose anchors were copied, in text order
    bool endsWithParaEnd = false;          // the main span ends with a paragraph end
    bool containsLineEnd = false;          // a line feed or carriage return was copied
};

class CTransferCopier {
public:
    struct Options {
        bool writing = true;          // the units go into the transfer text
        bool collecting = true;       // the plain text is collected
        bool deleting = false;        // the operation removes what it copies
        bool correctionMode = false;  // the document records edits as correction marks
        bool copyFrameAnchors = true; // false: frame anchors are passed over, their frames stay
        // The copy of a summary's sentences: fields give way to their shown parameter texts,
        // frame anchors, section items and column items are passed over, and a span may begin
        // inside a parameter text (its end mark and the parameters after it are taken as
        // those of a dropped field) or end inside one.
        bool summary = false;
        // Whether the frame of an anchor of the selected range travels with the copy (else the
        // anchor is passed over, and stays where the range is deleted); null: every frame does.
        std::function<bool(uint32_t)> frameTravels;
    };

    // target: the transfer text (unused unless writing); fonts: the source document's font
    // table, whose used marks the copied records set (null: none).
    CTransferCopier(CTextStore* target, CFontTable* fonts, Options options);

    // Copies the units [start, end) of source. mainSpan: the selected range itself, as opposed
    // to the texts of footnotes and frames it refers to.
    void CopySpan(CTextStore& source, int32_t start, int32_t end, bool mainSpan);
    // While set, line ends are noted and a carriage return is copied as a line feed.
    void SetTrackLineEnds(bool track) { trackLineEnds_ = track; }
    // A line feed at the end of the transfer text, unless it ends with one already.
    void EndTargetLine();
    // A line feed at the end of the plain text, unless it is empty or ends with one already.
    void EndPlainTextLine();
    // A line feed at the end of the plain text unless what came after `rowStart` (a length of
    // the plain text) ends with one: each row of a block keeps a line, an empty row too.
    void EndPlainTextRow(size_t rowStart);
    // Units with default records at the end of the transfer text (before its end mark), when
    // writing; the plain text does not get them.
    void AppendToTarget(std::u16string_view units);

    const std::u16string& PlainText() const { return plain_; }
    const CTransferWalkNotes& Notes() const { return notes_; }

private:
    static constexpr int32_t kChunkUnits = 128;

    char16_t UnitAt(int32_t pos);
    // n units at pos (all inside the span), or -7.
    std::vector<char16_t> ReadUnits(int32_t pos, int32_t n);
    // The stored length of the item of `type` at the walk position, checked against its least
    // length and the span's end (-90).
    int32_t ItemLength(uint16_t type);

    void CopyRun();
    void CopyItem(char16_t unit);
    void CopyField();
    void CopyParameters(uint16_t kind, bool copy);
    void CopyParameterText(bool copy);
    // The parameter end mark at the walk position, checked (-90); SkipEndMark passes over it.
    void CheckEndMark();
    void SkipEndMark();
    void CopyAttrBlock();
    // The line grid of a table row (the grid item of the block at blockPos) as one line of
    // box-drawing units in the plain text, before the row's own text; the columns after its last
    // line are left out, and a grid without lines adds nothing.
    void AppendGridText(int32_t blockPos);
    void CopySection();
    // n units from the walk position into the transfer text (when copy and writing), or passed
    // over; the walk advances by n either way.
    void CopyUnits(int32_t n, bool copy);
    void InsertIntoTarget(const char16_t* units, CTextAttrRecord* records, int32_t n);
    void AppendPlainText(const char16_t* units, int32_t n);

    CTextStore* target_;
    CFontTable* fonts_;
    Options options_;
    bool trackLineEnds_ = true;
    CTextStore* source_ = nullptr;
    int32_t at_ = 0;
    int32_t end_ = 0;
    bool mainSpan_ = false;
    bool markFieldSeen_ = false;  // a field of kind 65 or 66 in the main span
    int32_t nesting_ = 0;
    // The structure pairs 48/49 and 64/65: 0 not met, 1 opened, 2 closed.
    std::array<int32_t, 2> pairs_{};
    std::u16string plain_;
    CTransferWalkNotes notes_;
};

// The entries of a footnote text by footnote id, in one pass: an entry runs from its anchor (a
// field of kind 15 whose first data unit is the id) to the next anchor; the text's closing
// anchor (id 0xFFFF) has none.
using CFootnoteEntries = std::unordered_map<uint16_t, std::pair<int32_t, int32_t>>;
[[nodiscard]] CFootnoteEntries FindFootnoteEntries(CTextStore& footnotes);

}  // namespace vlk
