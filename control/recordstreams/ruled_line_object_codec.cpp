/*
 * Converts diagonals and braces between ruled-line objects and records of eight 16-bit words. On
 * export, CollectRuledLineRecords takes entries from a callback, converts those of the wanted text
 * and appends them to a record list. On load, RestoreRuledLineRecords converts each record back
 * and inserts the object into the manager. Records hold paragraph numbers where objects hold text
 * positions, so the export source supplies the paragraphs and a callback maps them back.
 */
#include "control/recordstreams/ruled_line_object_codec.h"

#include <algorithm>
#include <array>

#include "control/keisen/keisen_manager.h"
#include "platform/base/exceptions.h"
#include "platform/gfx/colour.h"

namespace vlk {
namespace {

constexpr uint16_t kDiagonalType = 0x9101;
constexpr uint16_t kBraceType = 0x8102;
// Leaves 1 of 0x9101 and 2 of 0x8102 as the object's kind on reading.
constexpr uint16_t kKindMask = 0x7F;

// Flag word bits.
constexpr uint16_t kStartHalf = 0x0001;
constexpr uint16_t kStartOnBottom = 0x0002;
constexpr uint16_t kEndHalf = 0x0004;
constexpr uint16_t kEndOnBottom = 0x0008;
constexpr uint16_t kAnchorBits = 0x000F;
constexpr int kShapeShift = 14;
// The low bit of the two-bit shape field at kShapeShift, so a mirrored diagonal reads back as
// shape 1.
constexpr uint16_t kMirrored = 0x4000;

constexpr uint16_t kTipValueMask = 0x3FFF;
constexpr int kBraceTypeShift = 14;
constexpr int kColourShift = 4;
constexpr uint16_t kNibble = 0xF;
constexpr uint16_t kMaxColumnWord = 0xFFFF;

// Indexes into the record's words; the order is the stored layout and must not change.
enum Word { kType, kStartColumn, kStartParagraph, kEndColumn, kEndParagraph, kFlags, kLook, kMarks };

// Index 7 repeats black. RuledLineColourIndex yields only 0 to 6, so 7 matters only for records
// being read.
constexpr std::array<plat::gfx::Colour, 8> kIndexColours = {
    plat::gfx::MakeColour(0, 0, 0),     plat::gfx::MakeColour(255, 255, 0), plat::gfx::MakeColour(0, 255, 255),
    plat::gfx::MakeColour(0, 255, 0),   plat::gfx::MakeColour(255, 0, 255), plat::gfx::MakeColour(255, 0, 0),
    plat::gfx::MakeColour(0, 0, 255),   plat::gfx::MakeColour(0, 0, 0)};

struct ColumnForm {
    uint16_t word = 0;
    uint16_t half = 0;
};

// Splits an x that counts half columns from 1 into a whole column and a half flag; XOf is the
// inverse. An x of 6 gives q 5, word 2 and half 1, and XOf returns 2 * 2 + 1 + 1 = 6. An x below 1
// counts as 1, and a column too large for the word is held at 0xFFFF.
ColumnForm ColumnOf(int32_t x) {
    const int32_t q = std::max(x, 1) - 1;
    return {static_cast<uint16_t>(std::min(q / 2, int32_t{kMaxColumnWord})), static_cast<uint16_t>(q & 1)};
}

int32_t XOf(uint16_t word, bool half) { return 2 * int32_t{word} + (half ? 1 : 0) + 1; }

int16_t SideOf(bool bottom) { return bottom ? CKeisenObject::kBottomSide : CKeisenObject::kTopSide; }
int32_t OnBottom(int16_t side) { return side == CKeisenObject::kBottomSide ? 1 : 0; }

uint16_t TipValue(const CKeisenObject& object, const RuledLineAnchorParagraphs& paragraphs) {
    int32_t value = 0;
    // A brace is vertical when its anchors lie at different positions (its tip then counts
    // positions), whatever its orientation says, as everywhere the object is drawn or moved.
    if (object.IsVerticalBrace()) {
        int32_t offset = 0;
        int16_t tipSide = CKeisenObject::kTopSide;
        object.GetTip(offset, tipSide);
        // Counts half steps of a paragraph from the start's side. With start paragraph 4 on top
        // and tip paragraph 7 on the bottom, the value is 2 * 3 + 1 - 0 = 7.
        value = 2 * (paragraphs.tip - paragraphs.start) + OnBottom(tipSide) - OnBottom(object.GetStartSide());
    } else {
        // A horizontal tip is stored in units of two, so an odd offset loses one: 9 is stored as 4
        // and comes back as 8.
        value = object.GetTipOffset() / 2;
    }
    // A tip before the start has no stored form; the field keeps its 14 bits.
    return static_cast<uint16_t>(std::clamp(value, 0, int32_t{kTipValueMask}));
}

// Stored paragraphs are 16-bit words.
bool FitsRecord(const RuledLineAnchorParagraphs& paragraphs) {
    const auto fits = [](int32_t paragraph) { return paragraph >= 0 && paragraph <= 0xFFFF; };
    // A negative tip paragraph does not refuse the object; only a tip that is given must fit the
    // word.
    return fits(paragraphs.start) && fits(paragraphs.end) && (paragraphs.tip < 0 || fits(paragraphs.tip));
}

}  // namespace

// Reduces each channel to its top bit, so 128 and above counts as on. (200, 100, 30) has only red
// on and gives index 5, which reads back as full red. White and black both give 0.
uint16_t RuledLineColourIndex(uint32_t colour) {
    const bool red = (plat::gfx::RedOf(colour) & 0x80) != 0;
    const bool green = (plat::gfx::GreenOf(colour) & 0x80) != 0;
    const bool blue = (plat::gfx::BlueOf(colour) & 0x80) != 0;
    if (red && green) return blue ? 0 : 1;
    if (green) return blue ? 2 : 3;
    if (red) return blue ? 4 : 5;
    return blue ? 6 : 0;
}

uint32_t RuledLineColourOfIndex(uint32_t index) {
    // The stored field has four bits, so a record can carry 8 to 15; these read as black.
    return index < kIndexColours.size() ? kIndexColours[index] : plat::gfx::kBlack;
}

uint16_t StoredRuledLineStyle(int16_t style) {
    // Style 7 and styles above 11 are written as style 1, so a 12 comes back as 1.
    if (style == 7 || style > 11) return 1;
    return static_cast<uint16_t>(style) & kNibble;
}

// The paragraphs are cut to 16 bits here, so the caller must have checked them with FitsRecord
// first.
RuledLineRecord RecordFromRuledLineObject(const CKeisenObject& object, const RuledLineAnchorParagraphs& paragraphs) {
    const KeisenAnchor start = object.GetStart();
    const KeisenAnchor end = object.GetEnd();
    // The columns are stored left to right, whichever anchor they belong to, while paragraphs and
    // sides stay with their own anchor. With start.X 9 and end.X 4, the start column word is 1
    // with its half flag set and the end column word is 4 without one.
    const ColumnForm startColumn = ColumnOf(std::min(start.X, end.X));
    const ColumnForm endColumn = ColumnOf(std::max(start.X, end.X));

    RuledLineRecord record;
    std::array<uint16_t, 8>& w = record.words;
    w[kStartColumn] = startColumn.word;
    w[kStartParagraph] = static_cast<uint16_t>(paragraphs.start);
    w[kEndColumn] = endColumn.word;
    w[kEndParagraph] = static_cast<uint16_t>(paragraphs.end);
    w[kFlags] = static_cast<uint16_t>((startColumn.half != 0 ? kStartHalf : 0) | (start.Side == 2 ? kStartOnBottom : 0) |
                                      (endColumn.half != 0 ? kEndHalf : 0) | (end.Side == 2 ? kEndOnBottom : 0));
    // The style takes the low four bits and the colour the next four: style 3 in red gives 0x53.
    w[kLook] = static_cast<uint16_t>(StoredRuledLineStyle(object.GetLineStyle()) |
                                     RuledLineColourIndex(object.GetLineColor()) << kColourShift);
    const uint8_t shape = object.GetShape();
    if (object.GetKind() == CKeisenObject::kBrace) {
        w[kType] = kBraceType;
        w[kFlags] |= static_cast<uint16_t>((shape & 3) << kShapeShift);
        w[kMarks] = static_cast<uint16_t>((object.GetSubType() & 3) << kBraceTypeShift);
        // The tip value fills the 14 bits below the brace type; for other braces they stay zero.
        if (object.IsFreeBrace()) w[kMarks] |= TipValue(object, paragraphs);
    } else {
        w[kType] = kDiagonalType;
        if ((shape & CKeisenObject::kMirrorBit) != 0) w[kFlags] |= kMirrored;
        // Shapes 2 and 3 are drawn from the lower end: the record keeps shape 0 or 1.
        const bool fromLowerEnd = (shape & 2) != 0;
        const uint16_t first = object.GetStartArrow() != 0 ? 1 : 0;
        const uint16_t second = object.GetEndArrow() != 0 ? 1 : 0;
        // Dropping the lower-end shape swaps the arrows' places. A shape 2 diagonal with only a
        // start arrow stores 0x10, which reads back as an end arrow on shape 0.
        w[kMarks] = fromLowerEnd ? static_cast<uint16_t>(second | first << 4) : static_cast<uint16_t>(first | second << 4);
    }
    return record;
}

// True when both anchors share column, half, paragraph and side, so that the line has no extent.
// The export leaves such records out.
bool IsDegenerateRuledLineRecord(const RuledLineRecord& record) {
    const std::array<uint16_t, 8>& w = record.words;
    const uint16_t flags = w[kFlags];
    return w[kStartColumn] == w[kEndColumn] && w[kStartParagraph] == w[kEndParagraph] &&
           ((flags & kStartHalf) != 0) == ((flags & kEndHalf) != 0) &&
           ((flags & kStartOnBottom) != 0) == ((flags & kEndOnBottom) != 0);
}

bool RuledLineObjectFromRecord(const RuledLineRecord& record, const StoredParagraphPosition& positionOf,
                               int32_t textLength, CKeisenObject& out) {
    const std::array<uint16_t, 8>& w = record.words;
    // Any position outside 0 to textLength becomes -1, so the callers below need only test for a
    // negative value. The end of the text itself is allowed.
    const auto noted = [&](uint32_t paragraph) {
        const int32_t position = positionOf(paragraph);
        return position >= 0 && position <= textLength ? position : -1;
    };
    const int32_t startPosition = noted(w[kStartParagraph]);
    const int32_t endPosition = noted(w[kEndParagraph]);
    // Since the start is not negative here, the second test also refuses an end that was not
    // found.
    if (startPosition < 0 || endPosition < startPosition) return false;

    CKeisenObject object;
    object.SetKind(static_cast<uint16_t>(w[kType] & kKindMask));
    const uint16_t flags = w[kFlags];
    const int16_t startSide = SideOf((flags & kStartOnBottom) != 0);
    object.SetStart(startPosition, startSide, XOf(w[kStartColumn], (flags & kStartHalf) != 0));
    object.SetEnd(endPosition, SideOf((flags & kEndOnBottom) != 0), XOf(w[kEndColumn], (flags & kEndHalf) != 0));
    const uint8_t shape = static_cast<uint8_t>(flags >> kShapeShift);
    object.SetShape(shape);
    if (object.GetKind() == CKeisenObject::kDiagonal) {
        // Any nonzero nibble counts as an arrow and is set as 1.
        object.SetStartArrow((w[kMarks] & kNibble) != 0 ? 1 : 0);
        object.SetEndArrow((w[kMarks] >> 4 & kNibble) != 0 ? 1 : 0);
    } else {
        // Brace types run 0-2; the unused fourth value reads as a plain brace.
        const uint8_t braceType = static_cast<uint8_t>(w[kMarks] >> kBraceTypeShift);
        object.SetSubType(braceType <= CKeisenObject::kFreeBrace ? braceType : 0);
        if (object.IsFreeBrace()) {
            const int32_t value = w[kMarks] & kTipValueMask;
            // Anchors at different positions make the brace vertical, and the value then counts
            // half steps, undoing TipValue. From start paragraph 4 on top, a value of 7 gives 7 /
            // 2 = 3 paragraphs, so paragraph 7, and the odd remainder puts the tip on the bottom.
            if (startPosition != endPosition) {
                const int32_t steps = value + OnBottom(startSide);
                // The sum is 32 bits wide, so a tip past paragraph 0xFFFF does not wrap round to
                // an early one.
                const int32_t tipPosition = noted(uint32_t{w[kStartParagraph]} + static_cast<uint32_t>(steps / 2));
                if (tipPosition < 0) return false;
                object.SetTipOffset(tipPosition - startPosition);
                object.SetEndMark(static_cast<uint16_t>(SideOf(steps % 2 != 0)));
            } else {
                object.SetTipOffset(2 * value);
                object.SetEndMark(static_cast<uint16_t>(startSide));
            }
        }
    }
    object.SetLineStyle(static_cast<int16_t>(w[kLook] & kNibble));
    object.SetLineColor(RuledLineColourOfIndex(w[kLook] >> kColourShift & kNibble));
    // Assigned only once the whole record has been accepted, so a refused record leaves out
    // unchanged.
    out = object;
    return true;
}

// Returns 1 on success and 0 when the list, an entry or an append fails. A count of zero or less
// succeeds without creating a list.
int32_t CollectRuledLineRecords(int32_t count, const RuledLineExportSource& entryAt, uint32_t textId, int32_t list,
                                CRuledLineRecords& records) {
    if (count <= 0) return 1;
    if (records.CreateList(list) == 0) return 0;
    int32_t kept = 0;
    for (int32_t j = 0; j < count; ++j) {
        RuledLineExportEntry entry;
        if (!entryAt(j, entry)) return 0;
        if (entry.object.GetTextId() != textId) continue;
        // Objects that do not fit or exceed the limit are counted as dropped, and the export goes
        // on. Entries of another text and lines without extent are passed over uncounted.
        if (!FitsRecord(entry.paragraphs) || kept >= CRuledLineRecords::kMaxRecords) {
            records.NoteDropped();
            continue;
        }
        const RuledLineRecord record = RecordFromRuledLineObject(entry.object, entry.paragraphs);
        if (IsDegenerateRuledLineRecord(record)) continue;
        // Appending at kept rather than j leaves no gaps for skipped entries.
        if (records.AppendRecord(list, record, kept) == 0) return 0;
        ++kept;
    }
    return 1;
}

// Returns how many objects were inserted. An unreadable or refused record is skipped and the rest
// still load, but a failed lookup in the manager throws.
int32_t RestoreRuledLineRecords(const CRuledLineRecords& records, int32_t list, uint32_t textId,
                                const StoredParagraphPosition& positionOf, int32_t textLength,
                                CKeisenManager& manager) {
    const int32_t count = records.Count(list);
    if (count == 0 || manager.GetList() == nullptr) return 0;
    int32_t first = 0;
    if (manager.FindFirstOfText(textId, first) < 0) throw plat::CException();
    int32_t inserted = 0;
    for (int32_t i = 0; i < count; ++i) {
        RuledLineRecord record;
        CKeisenObject object;
        if (records.GetRecord(list, record, i) == 0 || !RuledLineObjectFromRecord(record, positionOf, textLength, object)) {
            continue;
        }
        // The record holds no text id, so the object takes the one of the text being loaded.
        object.SetTextId(textId);
        // Records of a sound file come by start position; any other order still keeps the list's.
        int32_t at = first + inserted;
        if (manager.FindInsertIndex(object, at) == 0) throw plat::CException();
        // Only a successful insertion moves the starting index for the next record.
        if (manager.InsertObject(at, object) != 0) ++inserted;
    }
    return inserted;
}

}  // namespace vlk
