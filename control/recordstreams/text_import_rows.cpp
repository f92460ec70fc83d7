// The cells of a ruled-line row on import: the row's measured characters walked in order, each
// stretch of text between two ruled-line cells becoming one cell item with its text, and the
// cell colours that the stored words of a cell's text carry.

#include <algorithm>
#include <array>
#include <utility>

#include "control/records/ruled_row_grid.h"
#include "control/records/stored_attr_words.h"
#include "control/records/stored_item_headers.h"
#include "control/recordstreams/import_conversion_flags.h"
#include "control/recordstreams/text_import_context.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr uint32_t kPatternBits = 7u << 28;
constexpr uint32_t kColourBits = 7u << 19;
constexpr uint32_t kCellWordBits = kPatternBits | kColourBits;
constexpr uint32_t kPatternShift = 28;
constexpr uint32_t kColourShift = 19;
constexpr int32_t kPatternBase = 100;

// More stored bytes than this between two cells without text are items converted first.
constexpr uint32_t kItemGapBytes = 29;

// Cell items: 12 units of code 48.
constexpr char16_t kCellItemCode = 48;
constexpr char16_t kCellItemLength = 12;
constexpr char16_t kCellFill = 255;
constexpr char16_t kCellFlagsAll = 24;
constexpr char16_t kCellNotNumbered = 4;
constexpr char16_t kCellNoFrames = 16;
constexpr char16_t kRowEndUnit = 14;

// Stored item kinds a cell's text may hold.
constexpr uint16_t kNumberedKind = 6;
bool IsFrameKind(uint16_t kind) { return kind == 32 || kind == 33 || kind == 35 || kind == 36; }


// The pattern decides: a word with a colour but no pattern gives 0, that is, no cell colouring.
// 0x00080000 gives 0, while 0x20080000 is kept whole, as pattern 2 and colour 1.
uint32_t CellWordOf(uint32_t word) { return (word & kPatternBits) != 0 ? word & kCellWordBits : 0; }

}  // namespace

// Writes the row's cells and its end unit, leaves the reader at the row's end and returns the
// number of units written. RowColumns has to run before MeasuredChars: it throws through
// CurrentEntry when paragraphs_ is null.
int32_t CTextImportContext::ImportRowCells(uint32_t n) {
    RequireStored(n);
    const uint32_t rowStart = reader_.Tell();
    const uint32_t rowEnd = rowStart + n;
    const int32_t rowColumns = RowColumns();
    const int32_t rowHalves = 2 * rowColumns;
    const int32_t writtenFrom = writer_.Tell();
    const std::span<const MeasuredRowChar> chars = paragraphs_->MeasuredChars();

    // Left edge of the next cell, in half columns like all cell edges here, so column 10 is 20.
    int32_t h = 0;
    // Starts at the row's first byte, so items stored before the first measured character belong
    // to the first cell's text.
    uint32_t t = rowStart;
    uint32_t w = 0;
    bool textSinceCell = false;
    bool wroteCell = false;
    uint32_t previousCellEnd = rowStart;
    const MeasuredRowChar* before = nullptr;
    for (const MeasuredRowChar& c : chars) {
        // Measured characters outside the row's bytes are not the row's.
        if (c.position < rowStart || c.position >= rowEnd) continue;
        // A measurement lists the row in stored order; any other order is damage.
        if (before != nullptr && c.position <= before->position) RaiseDamaged();
        const MeasuredRowChar* previous = std::exchange(before, &c);
        if (c.lineCode == 0) {
            if (!textSinceCell) {
                if (previous != nullptr) t = previous->position + 2;
                w = CellWordOf(c.word);
                textSinceCell = true;
            } else if ((c.word & kCellWordBits) != w) {
                // A cell is coloured as a whole, so one character with other bits than the first
                // takes the colouring away. It stays 0 until the text of the next cell begins.
                w = 0;
            }
            continue;
        }
        // With the last cell ending at 100 and the next one at 130 the gap is 30 bytes, more than
        // the limit, and items standing there are converted before the cell is written. At 129
        // they are not.
        if (!textSinceCell && c.position > previousCellEnd + kItemGapBytes) {
            reader_.Seek(previousCellEnd);
            if (reader_.PeekByte() == kStoredItemLead) ConvertRun(c.position - previousCellEnd);
        }
        const bool rowEndEntry = IsRowEndCode(c.lineCode);
        int32_t half = std::min(2 * std::max<int32_t>(c.column, 0), rowHalves);
        if (rowEndEntry) {
            half = rowHalves;
            // The row may end short of its full width. With 40 columns, an end at column 30 and no
            // text since the last ruled cell, an empty cell from 60 to 80 fills the rest.
            if (c.column >= 0 && c.column < rowColumns && !textSinceCell) {
                h = 2 * c.column;
                t = c.position;
                w = 0;
            }
        }
        // Ruled cells that touch leave no room between them: after a wide one at column 10 the
        // left edge is 24, and one at column 12 also gives 24, so no cell is written.
        if (h < half) {
            // A cell without text of its own since the previous one gets none.
            const uint32_t textStart = textSinceCell ? t : c.position;
            CollectAnchors(textStart, writer_.Tell());
            WriteCellItem(h, half, textStart, c.position, w);
            wroteCell = true;
        }
        if (rowEndEntry) break;
        const bool narrow = IsNarrowRowCell(c.lineCode);
        h = half + (narrow ? 2 : 4);
        previousCellEnd = c.position + (narrow ? 1 : 2);
        textSinceCell = false;
    }
    CollectAnchors(rowEnd, writer_.Tell());
    // A row without any cell still gets one of width 0 with an empty text range, so the row end
    // unit does not stand alone.
    if (!wroteCell) WriteCellItem(0, 0, 0, 0, 0);
    writer_.PutUnitDefault(kRowEndUnit);
    reader_.Seek(rowEnd);
    return writer_.Tell() - writtenFrom;
}

// Writes the 12 units of the cell item and then converts the stored text from textStart to textEnd
// behind them. The flags stand in front of the text, so the text's items are scanned once before
// the conversion.
void CTextImportContext::WriteCellItem(int32_t left, int32_t right, uint32_t textStart, uint32_t textEnd,
                                       uint32_t cellWord) {
    if (textEnd < textStart || textEnd > reader_.Length()) RaiseDamaged();
    // What the cell's text holds: a numbered item, or frames; anything else gives neither.
    bool numbered = false;
    bool frames = false;
    for (uint32_t at = textStart; at < textEnd;) {
        reader_.Seek(at);
        if (reader_.PeekByte() != kStoredItemLead) {
            numbered = frames = false;
            break;
        }
        if (textEnd - at < kStoredItemHeaderSize) RaiseDamaged();
        StoredItemHeader header;
        if (ParseItemHeader(std::span(reader_.PeekByteSpan(kStoredItemHeaderSize), kStoredItemHeaderSize), header) == 0 ||
            header.length < kStoredItemHeaderSize || header.length > textEnd - at) {
            RaiseDamaged();
        }
        at += header.length;
        if (header.kind == kNumberedKind && !frames) {
            numbered = true;
        } else if (IsFrameKind(header.kind) && header.width != 0 && !numbered) {
            frames = true;
        } else if (header.width != 0 || header.kind == kNumberedKind || IsFrameKind(header.kind)) {
            // A second kind of content, such as frames after a numbered item, or another item that
            // has a width, makes the cell an ordinary one. Other items of width 0 do not matter.
            numbered = frames = false;
            break;
        }
    }
    // At most one of the two is set here: a numbered cell gives 24 - 16 = 8, one with frames 24 -
    // 4 = 20, any other 24 - 20 = 4.
    const auto flags = static_cast<char16_t>(kCellFlagsAll - (numbered ? 0 : kCellNotNumbered) -
                                             (frames ? 0 : kCellNoFrames));
    const std::array<char16_t, kCellItemLength> units = {
        0x1C, kCellItemCode, kCellItemLength, 0, static_cast<char16_t>(left), static_cast<char16_t>(right),
        kCellFill, flags, kCellItemLength, 0, kCellItemCode, 0x1F};
    std::array<CTextAttrRecord, kCellItemLength> records;
    records.fill(CTextAttrRecord::Blank());
    // The item's first unit carries the cell's colouring: 0x20080000 sets the colour of index 1
    // and pattern 102.
    if (cellWord != 0 && !pass_.cellColoursOff) {
        CTextAttrRecord& first = records[0];
        const uint32_t colour = (cellWord >> kColourShift) & 7;
        const uint32_t pattern = (cellWord >> kPatternShift) & 7;
        if (colour != 0) first.DecoColor = ColorOfIndex(colour);
        if (pattern != 0) first.Pattern = static_cast<uint8_t>(pattern + kPatternBase);
        first.Flags |= CTextAttrRecord::kNotBlank;
        // Must come before ConvertRun, which would otherwise meet the pattern again on each
        // character of the text.
        ClearCellColourBits(textStart, textEnd);
    }
    writer_.PutUnits(units, records);

    numberedCell_ = numbered;
    if (textEnd > textStart) {
        reader_.Seek(textStart);
        pendingSpaces_ = 0;
        try {
            ConvertRun(textEnd - textStart);
        } catch (...) {
            numberedCell_ = false;
            throw;
        }
        // Forced, so that a run which could go on into key characters of the next cell ends in
        // this one.
        FlushPageIndex(1);
        // Spaces still held back at the cell's end are dropped, not written, but the anchors at
        // that place are still collected.
        if (pendingSpaces_ != 0) CollectAnchors(textEnd, writer_.Tell());
        pendingSpaces_ = 0;
    }
    numberedCell_ = false;
}

// Changes the reader's attribute words in place, one window at a time. PeekWords does not move the
// reader, so ReplaceWords writes over the same words.
void CTextImportContext::ClearCellColourBits(uint32_t start, uint32_t end) {
    if (end < start || end > reader_.Length()) RaiseDamaged();
    std::array<uint32_t, CStoredTextReader::kWindowSize> words{};
    for (uint32_t at = start; at < end;) {
        reader_.Seek(at);
        const uint32_t n = std::min<uint32_t>(end - at, words.size());
        const std::span<uint32_t> chunk(words.data(), n);
        if (reader_.PeekWords(chunk) != n) RaiseDamaged();
        for (uint32_t& word : chunk) {
            word &= ~kPatternBits;
            // The colour bits go when nothing else is left: 0x20080000 becomes 0, but 0x20084000
            // becomes 0x00084000 and keeps its colour.
            if ((word & ~kColourBits) == 0) word = 0;
        }
        reader_.ReplaceWords(chunk);
        at += n;
    }
}

}  // namespace vlk
