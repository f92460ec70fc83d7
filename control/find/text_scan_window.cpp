// The scan window: windows of a text's plain text, the object names of a window and the value
// text shown with a found object.

#include "control/find/text_scan_window.h"

#include <algorithm>
#include <string>

#include "control/links/numbering_link.h"
#include "control/links/numbering_settings.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

constexpr char16_t kExtractedBreak = 10;
constexpr char16_t kRuledLineBreak = 14;
// Offsets counted from an item's first unit: NameItem reads an item's kind at unit 4, and field
// data starts at unit 8, so for a field at 100 the kind is at 104 and the first data unit at 108.
constexpr int32_t kKindUnit = 4;
constexpr int32_t kWordUnit = 5;
constexpr int32_t kDataUnit = 8;
constexpr int32_t kFirstEntryUnit = 4;
// The trailer of a framed item: its length (2 units), type and 0x1F.
constexpr int32_t kTrailerUnits = 4;
// The most units a value text takes.
constexpr size_t kMaxFormText = 190;
// The loops that copy correction texts and side notes stop at this many units. ParamText applies
// it to the stored span instead, so its result can be shorter once left-out units are dropped.
constexpr size_t kMaxValueText = 256;

// 14 is not among the breaks: it ends a window by itself through EndsWindowAtOnce and is never
// remembered as the last break to cut at.
bool IsBreak(char16_t unit) { return (unit >= 10 && unit <= 13) || unit == 16 || unit == 18; }
// Units of the text that yield no plain text. They still count toward a window's block, since
// CountElement adds the length of whatever the walk passes.
bool IsLeftOutUnit(char16_t unit) { return unit == 2 || unit == 4 || unit == 6 || unit == kRuledLineBreak; }

// String ids of the names.
namespace name_id {
inline constexpr int32_t kNone = 221;
inline constexpr int32_t kIndexTable2 = 222;
inline constexpr int32_t kCorrectionInsertion2 = 229;
inline constexpr int32_t kCorrectionDeletion2 = 230;
inline constexpr int32_t kLineStartIndent = 273;
inline constexpr int32_t kLineEndIndent = 274;
inline constexpr int32_t kRecalculation = 275;
inline constexpr int32_t kFirstFrameKind = 276;  // 276-280: frame kinds 0-4
inline constexpr int32_t kParagraphStyle = 281;
inline constexpr int32_t kFirstAlignment = 282;  // 282-285: alignments 0-3
}  // namespace name_id

struct NameOf {
    int32_t id;
    std::u16string_view name;
};

// Searched from front to back by NameOfId. Ids without a row, such as 221 and 242, give an empty
// name, and Append drops an object whose name is empty.
constexpr NameOf kNames[] = {
    {219, u"連番"}, {220, u"連番参照"}, {222, u"索引一覧2"}, {223, u"索引一覧"}, {224, u"目次一覧"},
    {225, u"ﾍﾟｰｼﾞｽﾀｲﾙ"}, {226, u"段組"}, {227, u"子文書"}, {228, u"ｵｰﾊﾞｰﾚｲ"}, {229, u"添削挿入２"},
    {230, u"添削削除２"}, {231, u"ﾙﾋﾞ"}, {232, u"均等"}, {233, u"ｽﾍﾟｰｽ"}, {234, u"ﾍﾟｰｼﾞ参照位置"},
    {235, u"ﾍﾟｰｼﾞ参照"}, {236, u"脚注"}, {237, u"索引項目"}, {238, u"付き位置"}, {239, u"ﾘｰﾀﾞ"},
    {240, u"差込"}, {241, u"文書ﾎﾞﾀﾝ"}, {243, u"文字ﾌｨｰﾙﾄﾞ"}, {244, u"数字ﾌｨｰﾙﾄﾞ"}, {245, u"日付ﾌｨｰﾙﾄﾞ"},
    {246, u"時間ﾌｨｰﾙﾄﾞ"}, {247, u"ﾍﾟｰｼﾞ番号ﾌｨｰﾙﾄﾞ"}, {248, u"文書情報ﾌｨｰﾙﾄﾞ"}, {249, u"SGMLﾀｸﾞ"},
    {250, u"添削挿入"}, {251, u"添削削除"}, {252, u"注釈"}, {253, u"範囲名"}, {254, u"汎用枠"},
    {255, u"ﾊｲﾊﾟｰﾘﾝｸ"}, {260, u"罫線行"}, {261, u"ｻｲﾄﾞﾉｰﾄ"}, {262, u"ｼﾞｬｽﾃｨﾌｨｹｰｼｮﾝ"}, {263, u"改行幅"},
    {264, u"段落間"}, {265, u"目次ﾚﾍﾞﾙ"}, {266, u"行結合"}, {267, u"注釈行"}, {268, u"文字数設定行"},
    {269, u"文字ｻｲｽﾞ設定行"}, {270, u"ﾀﾌﾞ設定行"}, {271, u"ﾗﾝｸ"}, {273, u"行頭ｲﾝﾃﾞﾝﾄ"}, {274, u"行末ｲﾝﾃﾞﾝﾄ"},
    {275, u"再計算情報"}, {276, u"枠あけ"}, {277, u"OLE枠"}, {278, u"ﾚｲｱｳﾄ枠"}, {279, u"差込枠"}, {280, u"図枠"},
    {281, u"段落ｽﾀｲﾙ"}, {282, u"左寄せ"}, {283, u"ｾﾝﾀﾘﾝｸﾞ"}, {284, u"右寄せ"}, {285, u"段落均等"},
    {286, u"ﾍﾞｰｽ位置行上"}, {287, u"ﾍﾞｰｽ位置行中"}, {288, u"ﾍﾞｰｽ位置行下"},
};

// The name table: the id of an item of a class whose kind (or key) lies in [first, last]; the
// ids of a run of kinds follow one another when `step` is 1.
struct NameRow {
    // A value of CTextScanWindow::ItemClass: 0 for a field, 16 for an attribute entry, 32 for a
    // paragraph item.
    uint16_t itemClass;
    uint16_t first;
    uint16_t last;
    int32_t id;
    // 0 gives the whole range one id (kinds 14 and 15 are both 236); 1 counts the id up along with
    // the kind.
    int32_t step;
};

// Frame anchors (field kind 48) and the attribute keys 0, 23, 36 and 38 have no row here, because
// NameItem and NameAttributeEntries choose their names from the stored value or by a constant of
// their own.
constexpr NameRow kNameRows[] = {
    {0, 5, 5, 231, 0},     {0, 7, 7, 232, 0},     {0, 9, 9, 233, 0},       {0, 10, 10, 219, 0},
    {0, 11, 11, 220, 0},   {0, 12, 12, 234, 0},   {0, 13, 13, 235, 0},     {0, 14, 15, 236, 0},
    {0, 17, 17, 237, 0},   {0, 20, 20, 238, 0},   {0, 21, 21, 239, 0},     {0, 25, 25, 252, 0},
    {0, 29, 29, 240, 0},   {0, 34, 34, 241, 0},   {0, 49, 54, 243, 1},     {0, 63, 63, 249, 0},
    {0, 65, 65, 250, 0},   {0, 66, 66, 251, 0},   {0, 69, 69, 253, 0},     {0, 70, 70, 254, 0},
    {0, 72, 72, 255, 0},   {32, 0, 0, 226, 0},    {32, 16, 16, 225, 0},    {32, 32, 32, 227, 0},
    {32, 48, 48, 224, 0},  {32, 64, 64, 223, 0},  {32, 80, 80, 228, 0},    {16, 143, 144, 260, 0},
    {16, 128, 134, 261, 0}, {16, 37, 37, 262, 0}, {16, 32, 32, 263, 0},    {16, 34, 34, 264, 0},
    {16, 46, 46, 265, 0},  {16, 44, 44, 266, 0},  {16, 45, 45, 267, 0},    {16, 2, 2, 268, 0},
    {16, 1, 1, 269, 0},    {16, 42, 42, 270, 0},  {16, 80, 80, 271, 0},
};

// The first row that holds the kind wins. Field kind 51 falls in the row 49-54 with id 243 and
// step 1, so it gives 243 + (51 - 49) = 245. A kind without a row gives 221, which has no name, so
// callers can hand the answer to Append unchecked.
int32_t TableNameId(uint16_t itemClass, uint16_t kind) {
    for (const NameRow& row : kNameRows) {
        if (row.itemClass == itemClass && kind >= row.first && kind <= row.last) return row.id + row.step * (kind - row.first);
    }
    return name_id::kNone;
}

// Keys and kinds whose name follows their value.
constexpr uint16_t kFrameAnchorKind = 48;
// These two kinds also have rows in the name table (250 and 251), so one correction is listed
// under two names.
constexpr uint16_t kCorrectionInsertionKind = 65;
constexpr uint16_t kCorrectionDeletionKind = 66;
constexpr uint16_t kIndexTableStartKind = 64;
constexpr uint16_t kStyleKey = 0;
constexpr uint16_t kAlignmentKey = 36;
constexpr uint16_t kBasePositionKey = 23;
constexpr uint16_t kIndentKey = 38;
constexpr uint16_t kRankKey = 80;
constexpr uint16_t kContentsLevelKey = 46;
constexpr uint16_t kFirstSideNoteKey = 128;
constexpr uint16_t kLastSideNoteKey = 134;
constexpr uint16_t kColumnsKind = 0;
constexpr uint16_t kPageStyleKind = 16;
constexpr uint16_t kSubDocumentKind = 32;
// A ruled-line cell item that carries a text: its flag word and text length.
constexpr int32_t kCellFlagsUnit = 7;
constexpr int32_t kCellTextUnit = 8;

// The ruby's reading, the shown parameter of an entry, a button's caption, a tag's text.
constexpr uint16_t kRubyKind = 5;
constexpr uint16_t kIndexEntryKind = 17;
constexpr uint16_t kButtonKind = 34;
constexpr uint16_t kTagKind = 63;
constexpr uint16_t kNumberingKind = 10;
constexpr uint16_t kNumberingReferenceKind = 11;
// The text of a correction: its data from unit 13 up to the first 0 unit.
constexpr int32_t kCorrectionTextUnit = 13;

// One decimal digit, the last one: 3 gives "3" and 12 gives "2". The added 10 keeps a negative
// remainder in range, so -3 gives "7" and not a character below '0'.
std::u16string Digit(int32_t value) { return std::u16string(1, static_cast<char16_t>(u'0' + ((value % 10) + 10) % 10)); }

}  // namespace

// The view points into the literals of the static table, so it stays valid for the whole run of
// the program.
std::u16string_view CTextScanWindow::NameOfId(int32_t id) {
    for (const NameOf& entry : kNames) {
        if (entry.id == id) return entry.name.substr(0, kMaxNameUnits);
    }
    return {};
}

// The store is kept by reference and the document by pointer, neither of them owned, so both must
// outlive the scan window.
CTextScanWindow::CTextScanWindow(CTextStore& store, ITextDocument* document)
    : store_(store), document_(document), cursor_(store, CStoreUnitCursor::Direction::kForward), fields_(&store, document) {}

// The end limit is exclusive and is at most the index of the end-of-text unit. In a text of 100
// units that unit is 99, so a limit of -1 or 500 becomes 99 and the last unit walked is 98.
void CTextScanWindow::Setup(int32_t start, int32_t endLimit, int32_t blockUnits) {
    backward_ = false;
    steppedKept_ = false;
    startLimit_ = 0;
    const int32_t textEnd = std::max(cursor_.TextLength() - 1, 0);
    endLimit_ = endLimit < 0 || endLimit > textEnd ? textEnd : endLimit;
    nextStart_ = std::max(start, 0);
    windowStart_ = nextStart_;
    // An end one before the start makes the window empty, so GetWindowText yields nothing until
    // the first Step.
    windowEnd_ = nextStart_ - 1;
    SetBlockUnits(blockUnits);
}

// Here the start is inclusive and is the highest unit walked. In a text of 100 units a start of -1
// becomes 98 and endLimit_ becomes 99. A text that holds just its end-of-text unit gives a start
// of -1, below any start limit, so the first Step answers kNothingLeft.
void CTextScanWindow::SetupBackward(int32_t start, int32_t startLimit, int32_t blockUnits) {
    backward_ = true;
    steppedKept_ = false;
    const int32_t last = cursor_.TextLength() - 2;  // the unit before the end-of-text unit
    endLimit_ = std::max(last + 1, 0);
    startLimit_ = std::max(startLimit, 0);
    nextStart_ = start < 0 || start > last ? last : start;
    windowEnd_ = nextStart_;
    windowStart_ = nextStart_ + 1;
    SetBlockUnits(blockUnits);
}

void CTextScanWindow::SetBlockUnits(int32_t blockUnits) { blockUnits_ = std::max(blockUnits, 1); }

// Reduces the item kinds of item_scan to what the walks need: a unit of text, a run to skip, or a
// cell item that stops the window. Each length returned for a damaged or unclosed item is 1, so
// the walk goes on with the unit behind it.
CTextScanWindow::Element CTextScanWindow::ReadElement(int32_t pos) {
    const item_scan::Element element = item_scan::ReadElement(cursor_, pos);
    switch (element.kind) {
        case item_scan::ElementKind::kOrdinary: {
            // The end-of-text unit stands only at the text's end; one inside it is a loose unit.
            const char16_t unit = cursor_.UnitAt(pos);
            return {unit == item_unit::kEndOfText ? Element::kLeftOut : Element::kUnit, 1, unit};
        }
        case item_scan::ElementKind::kDamaged: return {Element::kLeftOut, 1, 0};
        case item_scan::ElementKind::kField: return {Element::kLeftOut, element.length, 0};  // its shown texts follow
        case item_scan::ElementKind::kParamItem: {
            // A header that does not close where its length says is a loose unit.
            if (cursor_.UnitAt(pos + kParamItemLength - 1) != item_unit::kParamItemEnd ||
                pos + kParamItemLength >= cursor_.TextLength()) {
                return {Element::kLeftOut, 1, 0};
            }
            // For a visible parameter just the header is skipped, so the walk reads the
            // parameter's text next as ordinary elements and drops its end mark when it gets
            // there.
            if ((cursor_.UnitAt(pos + kWordUnit) & CTextFieldAccess::kVisibleParam) != 0) {
                return {Element::kLeftOut, kParamItemLength, 0};
            }
            // A hidden parameter is skipped together with its text. If its length cannot be had or
            // is no longer than the header, the header alone is skipped.
            const int32_t length = fields_.GetParamLength(pos);
            return {Element::kLeftOut, length > kParamItemLength ? length : kParamItemLength, 0};
        }
        case item_scan::ElementKind::kEndMark:
            if (cursor_.UnitAt(pos + kEndMarkLength - 1) != item_unit::kItemEnd || pos + kEndMarkLength >= cursor_.TextLength()) {
                return {Element::kLeftOut, 1, 0};
            }
            return {Element::kLeftOut, kEndMarkLength, 0};
        case item_scan::ElementKind::kOtherItem:
            // Kept apart from the other items because EndsWindowAtOnce must see it: a window may
            // not run across a ruled-line cell item.
            if (cursor_.UnitAt(pos + 1) == item_type::kCode48) return {Element::kCellItem, element.length, 0};
            return {Element::kLeftOut, element.length, 0};
    }
    return {Element::kLeftOut, 1, 0};
}

bool CTextScanWindow::EndsWindowAtOnce(const Element& element) {
    return element.kind == Element::kCellItem || (element.kind == Element::kUnit && element.unit == kRuledLineBreak);
}

// Left-out runs count with their full length, so a long item can fill a block without adding any
// text. lastBreak is overwritten at each break, which leaves the highest break when walking
// forward and the lowest when walking backward; both are the one farthest from the walk's start.
void CTextScanWindow::CountElement(const Element& element, int32_t pos, int64_t& count, int32_t& lastBreak) {
    if (element.kind == Element::kUnit && IsBreak(element.unit)) {
        ++count;
        lastBreak = pos;
    } else {
        count += element.length;
    }
}

// Guesses the element's start from its closing unit, then reads forward from there and accepts the
// guess only if that element ends exactly at pos. This keeps the backward walk on the same element
// borders as the forward one.
CTextScanWindow::Element CTextScanWindow::ReadElementBefore(int32_t pos) {
    Element element;
    // Whether the element read forward from `first` ends at pos.
    const auto closes = [&](int32_t first) {
        // A start below the limit is refused, so an item that reaches across the start limit is
        // taken apart into loose units instead of pulling the walk out of its range.
        if (first < startLimit_ || first > pos) return false;
        element = ReadElement(first);
        return int64_t{first} + element.length - 1 == pos;
    };
    const char16_t unit = cursor_.UnitAt(pos);
    if (unit == item_unit::kItemEnd) {
        // An end mark closes a parameter: a hidden one goes whole with its text.
        if (item_scan::IsEndMarkEnd(cursor_, pos)) {
            // Reading from the parameter's start ends at pos only when the parameter is hidden.
            // For a visible one ReadElement returns just the header, the check fails, and the end
            // mark is taken alone so that the text before it is still walked.
            const int32_t param = fields_.ParamStartFromEndMark(pos, startLimit_);
            if (param >= 0 && closes(param)) return element;
            if (closes(pos - kEndMarkLength + 1)) return element;
        }
        // The trailer stores the item's length: a length of 20 read at pos 119 puts the start at
        // 100, and the forward read must then also give 20.
        const int32_t length = item_scan::CheckedTrailerLength(cursor_, pos);
        if (length > 0 && closes(pos - length + 1)) return element;
    } else if (unit == item_unit::kParamItemEnd) {
        if (closes(pos - kParamItemLength + 1)) return element;
    } else if (closes(pos)) {
        return element;
    }
    return {Element::kLeftOut, 1, 0};
}

// Counterpart of Step for backward scans: windowEnd_ is fixed first and windowStart_ is found by
// walking down. It keeps no text, so GetWindowText reads the finished window again in forward
// order.
int16_t CTextScanWindow::StepBackward(int32_t start) {
    const int32_t s = start == kContinue ? nextStart_ : std::min(start, endLimit_ - 1);
    if (s < startLimit_) return kNothingLeft;
    windowEnd_ = s;
    int64_t count = 0;
    int32_t lastBreak = -1;
    // Each step moves down by at least one unit: the walk ends at the start limit.
    for (int32_t p = s;;) {
        if (p < startLimit_) {
            windowStart_ = startLimit_;
            // One below the limit, so that the next continuing Step finds nothing left.
            nextStart_ = startLimit_ - 1;
            return kLastWindow;
        }
        const Element element = ReadElementBefore(p);
        const int32_t first = std::max(p - element.length + 1, startLimit_);
        // The stopping element belongs to this window. kLastWindow does not end the scan here:
        // nextStart_ lies just before the element, and a further Step goes on from there as long
        // as that is not below the start limit.
        if (EndsWindowAtOnce(element)) {
            windowStart_ = first;
            nextStart_ = first - 1;
            return kLastWindow;
        }
        CountElement(element, p, count, lastBreak);
        p = first - 1;
        // When the walk has passed the start limit the window is not reported as full; the top of
        // the loop then closes it as the last one.
        if (count >= blockUnits_ && p >= startLimit_) {
            // With a block of 10, a start of 98, single units and a break at 91, the count is
            // reached at 89. The window becomes 91 to 98 and the next starts at 90, so units 90
            // and 89 are read a second time.
            windowStart_ = lastBreak >= 0 ? lastBreak : first;
            nextStart_ = windowStart_ - 1;
            return kFullWindow;
        }
    }
}

// Walks elements from the start until the block is full, the end limit is reached or an element
// ends the window, and collects the plain text on the way. The block size is a threshold checked
// after each element, so one long item can carry a window well past it.
int16_t CTextScanWindow::Step(int32_t start) {
    steppedKept_ = false;
    if (backward_) return StepBackward(start);
    const int32_t s = start == kContinue ? nextStart_ : std::max(start, 0);
    if (s >= endLimit_) return kNothingLeft;
    windowStart_ = s;
    stepped_.units.clear();
    stepped_.positions.clear();
    // The window's text as ExtractPlainText gives it: the units read past the window's end go.
    const auto ending = [&](int16_t code) {
        // Positions rise through the walk, so the surplus sits at the back. windowEnd_ has to be
        // set before ending is called, because the cut is made against it.
        while (!stepped_.positions.empty() && stepped_.positions.back() > windowEnd_) {
            stepped_.positions.pop_back();
            stepped_.units.pop_back();
        }
        steppedKept_ = true;
        return code;
    };
    int64_t count = 0;
    int32_t lastBreak = -1;
    for (int32_t p = s;;) {
        if (p >= endLimit_) {
            windowEnd_ = endLimit_ - 1;
            nextStart_ = endLimit_;
            return ending(kLastWindow);
        }
        const Element element = ReadElement(p);
        if (element.kind == Element::kUnit && !IsLeftOutUnit(element.unit)) {
            stepped_.units.push_back(IsBreak(element.unit) ? kExtractedBreak : element.unit);
            stepped_.positions.push_back(p);
        }
        // An item reaching past the limit ends at it.
        const int32_t next = static_cast<int32_t>(std::min<int64_t>(int64_t{p} + element.length, endLimit_));
        // The stopping element is inside this window and nextStart_ is behind it. A caller that
        // wants the text beyond a cell item or ruled-line break calls Step again after
        // kLastWindow, until it gets kNothingLeft.
        if (EndsWindowAtOnce(element)) {
            windowEnd_ = next - 1;
            nextStart_ = next;
            return ending(kLastWindow);
        }
        CountElement(element, p, count, lastBreak);
        p = next;
        // At the end limit a filled block is left to the top of the loop, so the answer is
        // kLastWindow and no empty window follows.
        if (count >= blockUnits_ && p < endLimit_) {
            // With a block of 10 from 0 and a break at 7, the count is reached after unit 9. The
            // window ends at 7, the next starts at 8, and ending drops units 8 and 9 from the kept
            // text. Without a break the window ends at 9.
            windowEnd_ = lastBreak >= 0 ? lastBreak : p - 1;
            nextStart_ = windowEnd_ + 1;
            return ending(kFullWindow);
        }
    }
}

// The start should be the first unit of an element, since reading goes forward from it. The
// vectors are appended to and not cleared, and units and positions grow together, so each index in
// one fits the other.
int32_t CTextScanWindow::ExtractPlainText(int32_t start, int32_t end, std::vector<char16_t>& units,
                                          std::vector<int32_t>& positions) {
    const size_t before = units.size();
    // The end-of-text unit is no text.
    const auto stop = static_cast<int32_t>(std::min<int64_t>(int64_t{end} + 1, cursor_.TextLength() - 1));
    for (int32_t p = std::max(start, 0); p < stop;) {
        const Element element = ReadElement(p);
        if (element.kind == Element::kUnit && !IsLeftOutUnit(element.unit)) {
            units.push_back(IsBreak(element.unit) ? kExtractedBreak : element.unit);
            positions.push_back(p);
        }
        p = static_cast<int32_t>(std::min<int64_t>(int64_t{p} + element.length, stop));
    }
    return static_cast<int32_t>(units.size() - before);
}

// The kept text is copied and not moved out, so the call can be repeated for the same window. Both
// ways give ascending positions, for backward windows too.
int32_t CTextScanWindow::GetWindowText(WindowText& out) {
    out.records.clear();
    if (steppedKept_) {
        out.units.assign(stepped_.units.begin(), stepped_.units.end());
        out.positions.assign(stepped_.positions.begin(), stepped_.positions.end());
        return static_cast<int32_t>(out.units.size());
    }
    out.units.clear();
    out.positions.clear();
    return ExtractPlainText(windowStart_, windowEnd_, out.units, out.positions);
}

// Records are read one unit at a time because neighbouring units of the plain text need not be
// neighbours in the store. When a read fails, out keeps the window's text with the records filled
// so far.
int32_t CTextScanWindow::GetWindowTextAndAttrs(WindowText& out) {
    const int32_t count = GetWindowText(out);
    out.records.assign(out.units.size(), CTextAttrRecord{});
    for (size_t at = 0; at < out.units.size(); ++at) {
        if (out.units[at] == kExtractedBreak) continue;  // a break keeps the default record
        if (store_.GetCharAttrs(out.positions[at], 1, &out.records[at]) != 1) return -1;
    }
    return count;
}

void CTextScanWindow::Append(std::vector<ItemName>& names, int32_t id, uint16_t itemClass, uint16_t kind,
                             int32_t position, int32_t selectPosition) {
    const std::u16string_view name = NameOfId(id);
    if (name.empty()) return;
    names.push_back({std::u16string(name), itemClass, kind, position, selectPosition});
}

// An entry is a key, a count and that many data units, so one at 110 with count 3 needs a blockEnd
// of at least 115. The end key is accepted whatever its count says, as no data is read for it.
bool CTextScanWindow::ReadEntry(int32_t pos, int32_t blockEnd, uint16_t& key, uint16_t& count) {
    if (pos + 1 >= blockEnd) return false;
    key = cursor_.UnitAt(pos);
    count = cursor_.UnitAt(pos + 1);
    return key == CAttrBlock::kEndKey || int64_t{pos} + 2 + count <= blockEnd;
}

// Entries lie between the 4 leading units and the 4-unit trailer: in an item of 20 units at 100
// they fill 104 to 115. Naming stops at the end key or at the first entry that does not fit; names
// found before that stay.
void CTextScanWindow::NameAttributeEntries(int32_t pos, int32_t length, std::vector<ItemName>& names) {
    const int32_t blockEnd = pos + length - kTrailerUnits;
    for (int32_t entry = pos + kFirstEntryUnit; entry < blockEnd;) {
        uint16_t key = 0;
        uint16_t count = 0;
        if (!ReadEntry(entry, blockEnd, key, count) || key == CAttrBlock::kEndKey) return;
        // An entry without data reads as 0, which is also a valid alignment and base position, so
        // those cases test count as well.
        const char16_t first = count > 0 ? cursor_.UnitAt(entry + 2) : 0;
        switch (key) {
            case kStyleKey: Append(names, name_id::kParagraphStyle, kAttributeEntry, key, entry, entry); break;
            case kAlignmentKey:
                if (count > 0 && first <= 3) Append(names, name_id::kFirstAlignment + first, kAttributeEntry, key, entry, entry);
                break;
            case kBasePositionKey:
                // 0 below the line, 1 in its middle, 2 above it.
                if (count > 0 && first <= 2) Append(names, 288 - first, kAttributeEntry, key, entry, entry);
                break;
            case kIndentKey: {
                // The second and third data units decide the two names, so one indent entry can
                // give both, one or none.
                const bool head = count > 1 && cursor_.UnitAt(entry + 3) != 0;
                const bool tail = count > 2 && cursor_.UnitAt(entry + 4) != 0;
                if (head) Append(names, name_id::kLineStartIndent, kAttributeEntry, key, entry, entry);
                if (tail) Append(names, name_id::kLineEndIndent, kAttributeEntry, key, entry, entry);
                break;
            }
            default: Append(names, TableNameId(kAttributeEntry, key), kAttributeEntry, key, entry, entry); break;
        }
        entry += 2 + count;
    }
}

// Appends from zero to several names for one item. The kind is read before the type is known, and
// means something only for the types that use it below.
void CTextScanWindow::NameItem(int32_t pos, int32_t length, uint16_t type, std::vector<ItemName>& names) {
    const uint16_t kind = cursor_.UnitAt(pos + kKindUnit);
    switch (type) {
        case item_type::kField: {
            if (kind == kFrameAnchorKind) {
                uint32_t frameKind = 0;
                // The frame kind takes two data units, so the item must be long enough to hold
                // them; a kind above 4 gets no name. Frame kind 2 gives 276 + 2 = 278.
                const bool read = length >= kFieldItemBaseLength + 2 && cursor_.JoinedAt(pos + kDataUnit, frameKind);
                if (read && frameKind <= 4) {
                    Append(names, name_id::kFirstFrameKind + static_cast<int32_t>(frameKind), kFieldItem, kind, pos, pos);
                }
                return;
            }
            if (kind == kCorrectionInsertionKind) Append(names, name_id::kCorrectionInsertion2, kFieldItem, kind, pos, pos);
            if (kind == kCorrectionDeletionKind) Append(names, name_id::kCorrectionDeletion2, kFieldItem, kind, pos, pos);
            Append(names, TableNameId(kFieldItem, kind), kFieldItem, kind, pos, pos);
            return;
        }
        case item_type::kAttrBlock: NameAttributeEntries(pos, length, names); return;
        case item_type::kCode32:
            if (kind == kIndexTableStartKind) Append(names, name_id::kIndexTable2, kParagraphItem, kind, pos, pos);
            Append(names, TableNameId(kParagraphItem, kind), kParagraphItem, kind, pos, pos);
            return;
        case item_type::kCode48:
            if (length > kCellTextUnit && (cursor_.UnitAt(pos + kCellFlagsUnit) & 1) != 0 &&
                cursor_.UnitAt(pos + kCellTextUnit) != 0) {
                // The entry has no position of its own: -1 makes GetItemValueText return an empty
                // text for it, and the search selects the place right behind the cell item.
                Append(names, name_id::kRecalculation, kFieldItem, type, -1, pos + length);
            }
            return;
        default: return;
    }
}

// Walks with item_scan directly, because this class's own ReadElement no longer tells a field from
// other left-out runs. An item counts when it starts in the window, and is named by its full
// stored length even if the window ends inside it.
int32_t CTextScanWindow::CollectItemNames(std::vector<ItemName>& names) {
    names.clear();
    const int32_t stop = std::min(windowEnd_ + 1, cursor_.TextLength());
    for (int32_t p = std::max(windowStart_, 0); p < stop;) {
        const item_scan::Element element = item_scan::ReadElement(cursor_, p);
        int32_t step = std::max(element.length, 1);
        if (element.kind == item_scan::ElementKind::kField || element.kind == item_scan::ElementKind::kOtherItem) {
            NameItem(p, element.length, cursor_.UnitAt(p + 1), names);
        }
        p = static_cast<int32_t>(std::min<int64_t>(int64_t{p} + step, stop));
    }
    return static_cast<int32_t>(names.size());
}

// Empty when the field lacks the parameter or its length is too short for header and end mark. The
// text runs from behind the header to the unit before the end mark, and goes through
// ExtractPlainText, so nested items are left out as in a window.
std::u16string CTextScanWindow::ParamText(int32_t field, uint16_t key) {
    const int32_t param = fields_.FindParam(field, key);
    const int32_t length = param >= 0 ? fields_.GetParamLength(param) : -1;
    if (length < kParamFrameLength) return {};
    std::vector<char16_t> units;
    std::vector<int32_t> positions;
    const int32_t textEnd = param + length - kEndMarkLength - 1;
    ExtractPlainText(param + kParamItemLength, std::min(textEnd, param + kParamItemLength + int32_t{kMaxValueText} - 1),
                     units, positions);
    return {units.begin(), units.end()};
}

// Takes the class, kind and position of an ItemName and checks that the text still holds that kind
// there. An entry that no longer fits, like a style or numbering that cannot be found, gives an
// empty text.
std::u16string CTextScanWindow::GetItemValueText(uint16_t itemClass, uint16_t kind, int32_t position) {
    if (position < 0) return {};
    switch (itemClass) {
        case kFieldItem: {
            if (fields_.GetFieldKind(position) != kind) return {};
            if (kind == kRubyKind || kind == kIndexEntryKind || kind == kButtonKind || kind == kTagKind) {
                // The ruby's reading is under parameter key 1, the texts of the other three kinds
                // under key 0.
                return ParamText(position, kind == kRubyKind ? 1 : 0);
            }
            if (kind == kNumberingKind || kind == kNumberingReferenceKind) {
                CNumberingSettings* numbering = document_ != nullptr ? document_->GetNumberingSettings(1) : nullptr;
                if (numbering == nullptr || fields_.GetFieldDataLength(position) < 1) return {};
                auto id = static_cast<int16_t>(cursor_.UnitAt(position + kDataUnit));
                // A reference is resolved first: its id leads to the target numbering, whose link
                // gives the level, and the level selects the form text. A numbering itself starts
                // at the link.
                if (kind == kNumberingReferenceKind) {
                    NumberingReference reference;
                    if (numbering->ReadReference(id, reference) == 0) return {};
                    id = reference.target;
                }
                NumberingLink link;
                std::u16string text;
                if (numbering->ReadLink(id, link) == 0 || numbering->GetFormatText(link.level, text) == 0) return {};
                if (text.size() > kMaxFormText) text.resize(kMaxFormText);
                return text;
            }
            if (kind == kCorrectionInsertionKind || kind == kCorrectionDeletionKind) {
                std::u16string text;
                // The copy ends before the trailer, at a 0 unit or at the value limit, whichever
                // comes first. A negative length counts as 0, which puts the end before the first
                // text unit, so nothing is copied.
                const int32_t end = position + std::max(fields_.GetFieldInt(position), 0) - kTrailerUnits;
                for (int32_t p = position + kCorrectionTextUnit; p < end && text.size() < kMaxValueText; ++p) {
                    const char16_t unit = cursor_.UnitAt(p);
                    if (unit == 0) break;
                    text.push_back(unit);
                }
                return text;
            }
            return {};
        }
        case kAttributeEntry: {
            if (cursor_.UnitAt(position) != kind) return {};
            const int32_t length = cursor_.UnitAt(position + 1);
            const char16_t first = length > 0 ? cursor_.UnitAt(position + 2) : 0;
            if (kind == kStyleKey) {
                CLayoutStyleSheet* sheet = document_ != nullptr ? document_->GetStyleSheet() : nullptr;
                std::u16string name;
                if (sheet == nullptr || length < 1 || sheet->GetTextStyleById(first, nullptr, &name) == 0) return {};
                return name;
            }
            if (kind == kContentsLevelKey || kind == kRankKey) return length > 0 ? Digit(first) : std::u16string();
            if (kind >= kFirstSideNoteKey && kind <= kLastSideNoteKey) {
                std::u16string text;
                for (int32_t at = 0; at < length && text.size() < kMaxValueText; ++at) {
                    text.push_back(cursor_.UnitAt(position + 2 + at));
                }
                return text;
            }
            return {};
        }
        case kParagraphItem: {
            CCode32Item item(&store_);
            Code32Header header;
            if (item.Open(position) == 0 || item.GetHeader(header) == 0 || header.firstWord != kind) {
                return {};
            }
            // The stored value is one less than the number shown: 0 gives "1" and 2 gives "3".
            if (kind == kColumnsKind) return Digit(static_cast<int32_t>(plat::LowHalf(header.value)) + 1);
            // Both kinds keep a page style id in the low half of the header value, and the name of
            // that style is what gets shown.
            if (kind == kPageStyleKind || kind == kSubDocumentKind) {
                CLayoutStyleSheet* sheet = document_ != nullptr ? document_->GetStyleSheet() : nullptr;
                std::u16string name;
                if (sheet == nullptr || sheet->GetPageStyleById(plat::LowHalf(header.value), nullptr, &name) == 0) return {};
                return name;
            }
            return {};
        }
        default: return {};
    }
}

}  // namespace vlk
