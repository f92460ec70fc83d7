#pragma once
// The working values that the stored-paragraph reader passes between its line measurement, its
// line layout, its page layout blocks and its side frames: the state of one line being measured
// (with the character under classification), the paragraph attributes that a paragraph header
// and its text style give, the position of the reading, and the record of the line being laid
// out. "Columns" count half-width cells; widths and pitches are in stored units.

#include <array>
#include <cstdint>
#include <vector>

#include "control/records/object_table_entries.h"
#include "control/records/stored_size_codes.h"
#include "control/records/stored_text_buffers.h"

namespace vlk {

class CStoredTexts;

// How a line measurement ended.
enum StoredLineEnd : int32_t {
    kLineRunning = 0,    // still measuring
    kLineWrapped = 1,    // the line is full or the paragraph goes on
    kLineEndCode = 2,    // a stored line-end code (0xFE below 80) ended it
    kLineTextEnd = 3,    // the end of the whole text
    kLineDamaged = -1,   // a character or item runs past the text or its window
};

// Character classes of a classified stored character.
inline constexpr uint16_t kCharClassText = 0x100;      // a character of 1 or 2 bytes
inline constexpr uint16_t kCharClassEscape = 0x200;    // a 0x1C sequence
inline constexpr uint16_t kCharClassLineEnd = 0x300;   // 0xFE below 80
inline constexpr uint16_t kCharClassLineCode = 0x400;  // 0xFD
inline constexpr uint16_t kCharClassTab = 0x500;
inline constexpr uint16_t kCharClassControl = 0xF00;   // other bytes below 0x20 and 0xFF
inline constexpr uint16_t kCharClassItem = 0x8000;     // a stored item (0x1E)

// Flags of a classified stored character.
inline constexpr uint32_t kCharTab = 0x0001;
inline constexpr uint32_t kCharSpace = 0x0002;        // a half-width space
inline constexpr uint32_t kCharPunctuation = 0x0004;
inline constexpr uint32_t kCharBlank = 0x0008;        // a full-width space or a blank line code
inline constexpr uint32_t kCharLineCode = 0x0010;     // 0xFD and 0xFE codes
inline constexpr uint32_t kCharEndsLine = 0x0020;     // 0xFE below 80
inline constexpr uint32_t kCharFullWidth = 0x0040;    // measured as a full-width cell
inline constexpr uint32_t kCharHiddenResult = 0x0080; // an item whose result is hidden
inline constexpr uint32_t kCharAlignToGrid = 0x0100;  // an item that starts on the pitch grid
inline constexpr uint32_t kCharMarksLine = 0x0200;    // an item that marks its line
inline constexpr uint32_t kCharIndexEntry = 0x0400;   // an item of an index entry (kinds 14, 15)

// The stored character at a line's position, as classification found it.
struct StoredCharState {
    std::array<uint8_t, 3> bytes{};  // the character's own bytes (0 for replaced control bytes)
    uint8_t charBytes = 0;           // bytes of the character itself
    uint16_t byteCount = 0;          // bytes taken, attribute prefixes and a whole item included
    uint16_t prefixBytes = 0;        // bytes of 0x11 and 0x12 prefixes before the character
    uint16_t columns = 0;
    int32_t advance = 0;             // internal units
    uint16_t charClass = 0;          // kCharClass*
    uint32_t flags = 0;              // kChar*
    uint32_t attrWord = 0;           // the character's stored attribute word
    uint16_t fontCode = 0;           // from a 0x11 prefix (0: none)
    uint16_t sizeCode = 0;           // from a 0x12 prefix
    uint8_t hasSizeCode = 0;
    int32_t ownSize = 0;             // the size the character carries itself (0: none)
    uint8_t widthRatio = 0;          // 0 none, 1 halves, n > 1 multiplies
    uint8_t smallChars = 0;          // two-thirds characters
    // Items (class kCharClassItem).
    uint16_t itemKind = 0;
    uint16_t itemWidth = 0;          // display width of the item header
    uint32_t itemFlags = 0;
};

// One candidate break of a line: where the line could end and the character after it.
struct StoredBreakEntry {
    int32_t position = -1;  // -1: empty
    int32_t width = 0;
    uint16_t columns = 0;
    std::array<uint8_t, 4> nextChar{};
    uint8_t nextBytes = 0;
};

// The line state of one measured line; the caller keeps it between calls.
struct StoredLineState {
    uint32_t paragraphStart = 0;     // stored position of the paragraph
    int32_t paragraphLength = -1;    // bytes; -1: to the end of the stored text
    uint32_t position = 0;           // bytes into the paragraph
    uint32_t lineStart = 0;          // bytes into the paragraph where this line began
    uint16_t columns = 0;            // columns of the line so far
    int32_t width = 0;               // width of the line so far, internal units
    uint16_t maxColumns = 0;
    uint16_t startColumn = 0;        // columns of the left indent
    uint16_t rightColumns = 0;       // columns of the right indent
    int32_t startOffset = 0;         // internal units before the first character
    int32_t columnPitch = 0;         // the advance of one column (line width / columns)
    int32_t halfPitch = 0;           // half the line pitch, for line codes of half-pitch text
    int32_t linePitch = 0;           // the line pitch
    int32_t lineLength = 0;          // internal units
    int32_t pendingSpacing = 0;      // spacing added before the current character
    uint8_t previousWidthClass = 0;  // StoredWidthClass of the last character taken on the line
    int32_t overhang = 0;            // how far hanging characters may pass the line length
    // The size of the item result being measured over the character size (0: none): its
    // characters' advances are scaled by it.
    std::array<uint16_t, 2> runSize{};
    StoredCharState current;
    int32_t endState = kLineRunning;
    int32_t rubyHeight = 0;          // maxima over the line
    int32_t emphasisHeight = 0;
    std::array<uint8_t, 2> rubySizes{};
    int32_t extraHeight = 0;         // above the pitch: ruby and emphasis
    int32_t charHeight = 0;
    std::array<int32_t, 2> linkTargets{-1, -1};  // items of kinds 23 and 24
    std::array<StoredBreakEntry, 4> breaks{};    // recent break candidates, newest last
    StoredBreakEntry wordStart;      // where the ASCII word being measured began
    uint8_t breakCount = 0;
    uint32_t paragraphFlags = 0;     // kParagraph*
    uint32_t flags = 0;              // kLine*
    uint8_t lineKind = 0;            // 0 the paragraph goes on; other values end it
    uint8_t depth = 0;               // nesting of item results being measured
    uint32_t lineBytes = 0;          // stored bytes of the measured line
};

// Bits of the line state's paragraph flag word.
inline constexpr uint32_t kParagraphMargins = 0x0040;      // not all four margins are 8
inline constexpr uint32_t kParagraphNoWrap = 0x0001;       // lines end only at line-end codes
inline constexpr uint32_t kParagraphWordWrap = 0x0002;     // ASCII words are kept whole
inline constexpr uint32_t kParagraphNoBreakRules = 0x0004; // the line-break lists are off
inline constexpr uint32_t kParagraphHalfPitch = 0x0008;    // line codes use the half pitch
inline constexpr uint32_t kParagraphProportional = 0x0010; // proportional text
inline constexpr uint32_t kParagraphLimitOverhang = 0x0020; // hanging stays within overhang
inline constexpr uint32_t kParagraphGridAlign = 0x0080;    // characters start on the pitch grid
inline constexpr uint32_t kParagraphWidthSpacing = 0x0100; // half a pitch between width classes
inline constexpr uint32_t kParagraphFrameText = 0x0200;
inline constexpr uint32_t kParagraphMarked = 0x0400;       // an item marked the paragraph

// Bits of the line state's flag word.
inline constexpr uint32_t kLineIndexEntry = 0x0010;     // the line holds an index entry
inline constexpr uint32_t kLineMarked = 0x0020;         // an item marked the line
inline constexpr uint32_t kLineNoRemeasure = 0x0080;    // a table row is not measured wider
inline constexpr uint32_t kLineRightFrameArea = 0x0200; // a right area frame shifts the start
inline constexpr uint32_t kLineWide = 0x0400;           // measured again with 512 columns

// Width classes of the spacing between full- and half-width characters: 0 none (spaces, tabs,
// line codes, items, control bytes), 1 a printable half-width character, 2 a full-width one.
uint8_t StoredWidthClass(const StoredCharState& c);

// The position of one reading (18 bytes in the stored form).
struct StoredHeaderState {
    uint16_t lineNumber = 0;       // the paragraph-table entry that the next line fills
    uint32_t position = 0;         // stored position of the next line's first byte
    uint16_t lineInParagraph = 0;  // 0 on a stored paragraph's first line
    uint8_t columnMode = 0;        // 0, 1 or 2
    uint16_t pageStyle = 0;        // 0 none; kPageStyleFrame in frame texts
    int16_t pending = -1;
    uint32_t flags = 0;            // kHeader*
};

inline constexpr uint16_t kPageStyleFrame = 0x80;   // a frame text: the frame's own layout
inline constexpr uint32_t kHeaderFailed = 0x01;
inline constexpr uint32_t kHeaderNoFrameFill = 0x02;

// What a paragraph header's layout entries and its text style give (40 bytes in the stored
// form). Reset: no object, no style, margins -1, all else 0.
struct StoredAttrState {
    uint8_t tableState = 0;                 // code 1
    uint8_t objectNumber = 255;             // code 3 (255: none)
    uint8_t objectValue = 0;
    uint16_t gapWrapped = 0;                // code 4: wrapped lines
    uint16_t gapLast = 0;                   // code 4: the paragraph's last line
    uint8_t leftFirst = 0;                  // code 5
    uint8_t leftOther = 0;
    uint8_t rightFirst = 0;                 // code 6
    uint8_t rightOther = 0;
    uint8_t code7 = 0;                      // index of the settings' indent table
    uint8_t code12 = 0;
    uint8_t styleNumber = 255;              // code 0 (255: none)
    uint8_t charsPerLine = 0;               // code 13 byte 0 (0: none)
    uint8_t hasPitch = 0;                   // code 13 was given
    SizeCodeParts pitch;                    // code 13's pitch word
    std::array<int16_t, 4> margins{-1, -1, -1, -1};
    uint32_t code2Position = 0;             // stored position of the code-2 entry (0: none)
    uint32_t flags = 0;                     // kAttr*

    void Reset() {
        const uint32_t keep = flags & kAttrCallerBit;
        *this = StoredAttrState{};
        flags = keep;
    }
    static constexpr uint32_t kAttrCallerBit = 0x10;
};

inline constexpr uint32_t kAttrCode8 = 0x01;
inline constexpr uint32_t kAttrCode9 = 0x02;
inline constexpr uint32_t kAttrCode10 = 0x04;
inline constexpr uint32_t kAttrHeaderRead = 0x08;   // a frame text ended inside the paragraph
inline constexpr uint32_t kAttrNoFrameFill = StoredAttrState::kAttrCallerBit;

// The record of the line being laid out (the reader's paragraph-header temporary).
struct StoredLineRecord {
    uint32_t position = 0;          // stored position of the line
    uint16_t gapCode = 0;
    uint16_t gapValue = 0;          // pitch plus extra height, set by the measurement
    uint32_t flags = 0;             // kRecord*
    uint8_t usableColumns = 0;      // of this measurement
    uint8_t paragraphColumns = 0;   // of the paragraph
    int32_t columnWidth = 0;        // document units
    int32_t widthRemainder = 0;
    int32_t allColumnsWidth = 0;
    uint16_t frameHeightUsed = 0;   // frame texts
    uint16_t frameHeightUsable = 0;
    uint16_t lengthBytes = 0;
    uint16_t pageStyle = 0;
    uint8_t objectNumber = 0;
    int32_t lineHeight = 0;
    int32_t lineHeightDoc = 0;      // document units
    int32_t charHeight = 0;
    int32_t heightLessExtra = 0;
    uint32_t layoutFlags = 0;       // bits 0-3 line kind, 8-10 code 7, 11 code 8, 12-13 column mode
    uint16_t lineInParagraph = 0;
    int16_t leftIndentOffset = 0;
    int16_t rightIndentOffset = 0;
    int32_t lineWidth = 0;          // stored units, from the paragraph values
    int32_t pitch = 0;              // the line pitch
    std::vector<int32_t> frames;    // frames created on this line
    std::vector<uint32_t> indexEntries;  // stored positions of index-entry items (kind 14)
};

inline constexpr uint32_t kRecordTableState = 0x07;
inline constexpr uint32_t kRecordCode12Shift = 4;
inline constexpr uint32_t kRecordStyle = 0x40;
inline constexpr uint32_t kRecordCharsPerLine = 0x80;
inline constexpr uint32_t kRecordFramesOverlap = 1u << 23;
inline constexpr uint32_t kRecordLastRemeasure = 1u << 25;

inline constexpr uint32_t kLayoutLineKind = 0x0F;
inline constexpr uint32_t kLayoutCode7Shift = 8;
inline constexpr uint32_t kLayoutCode8 = 1u << 11;
inline constexpr uint32_t kLayoutColumnModeShift = 12;
inline constexpr uint32_t kLayoutColumnMode = 0x3u << kLayoutColumnModeShift;

// Four linked values ("margins") with their kinds, as page layout blocks and text styles give
// them (kinds: -1 the value itself, 2 none, 3 and 4 copies of another value): the stored font
// numbers of the four scripts, not lengths.
struct StoredMargins {
    std::array<int16_t, 4> values{};
    std::array<int16_t, 4> kinds{-1, -1, -1, -1};
};

// What a line's page layout block gives its measurement.
struct StoredPageLayout {
    int32_t textWidth = 0;           // stored units
    int32_t lineEndMargin = 0;       // the page (or frame) margin at the line's end, stored units
    StoredMargins margins;           // links resolved
    std::array<uint16_t, 3> columnsPerMode{};  // characters per line of column modes 0-2
    int32_t twoColumnGap = 0;        // gap of the settings' two-column set-up
    uint8_t twoColumnSet = 0;        // the settings carry the two-column values
    uint8_t twoColumnOff = 0;        // their flag: the set-up is not in force
    int32_t gutter = 0;              // between the columns of column modes 1 and 2
    uint32_t lineDirection = 0;      // which extent of a frame follows its lines: 1 width, 0 height
};

// The values of the paragraph being measured, set before its first line.
struct StoredParagraphValues {
    int32_t lineLength = 0;          // stored units
    int32_t linePitch = 0;
    StoredMargins margins;
    uint32_t paragraphFlags = 0;     // kParagraph*
    int32_t overhang = 0;            // of kParagraphLimitOverhang, stored units
};

// One of the two frame slots of the line layout: slot 0 left and centre frames, slot 1 right.
struct StoredFrameSlot {
    uint16_t state = 0;              // 0 empty, 1 side frame, 2 centre frame
    FrameTableEntry entry;
    int32_t frameNumber = -1;
    uint16_t startLine = 0;
    uint16_t columns = 0;
    uint32_t areaFlag = 0;           // the entry's type is 3 or 4
    uint16_t lines = 0;
    int32_t height = 0;
};

// The columns that frames and indents take from a line.
struct StoredIndents {
    int32_t leftFrame = 0;
    int32_t rightFrame = 0;
    int32_t settingsIndent = 0;
    int32_t leftIndent = 0;
    int32_t rightIndent = 0;
    int32_t object = 255;            // the line's paragraph object (255: none)
};

// What one reading is over; the reading's caller sets it before ReadParagraphs.
struct StoredReadingScope {
    int32_t direction = 0;           // 0 import, 1 export
    int32_t areaKind = 0;            // 0 body, 1 footnote text, 3 frame text
    int32_t frameIndex = -1;
    uint32_t start = 0;              // stored position where the reading starts
    uint32_t textLength = 0;         // stored bytes of the text
    uint8_t cells = 0;               // a ruled-line cell of the export is measured
    const StoredTextBuffers* cellText = nullptr;  // the export's own bytes and words, while cells
    const CStoredTexts* frameSource = nullptr;    // frame text export: the main pass's texts
};

// The footnote text takes the page style in force where its mark stands.
struct StoredFootnotePageStyle {
    uint16_t key = 0;
    uint16_t pageStyle = 0;
};

// Stored units to document units.
inline constexpr int32_t DocUnits(int32_t stored) { return stored * 5 / 2; }

}  // namespace vlk
