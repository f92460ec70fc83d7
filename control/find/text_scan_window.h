#pragma once
// The scan window of the search: one text walked forward in windows of about a block of units,
// each window ending at a break so that a match rarely crosses two, turned into plain text with
// the character index of each unit, and into the names of the in-text objects it holds ("ﾙﾋﾞ",
// "脚注", "段組" ...) for the expressions that ask for objects.
//
// What the plain text holds: ordinary units as they are; the breaks 10-13, 16 and 18 as 10; the
// control units 2, 4 and 6 and the ruled-line break 14 not at all. A field shows the texts of its
// visible parameters (bit 0 of the parameter's value: its result), nested fields alike; a hidden
// parameter with its text, the field item, an end mark and every other item are left out whole.
// A window never crosses unit 14 or a ruled-line cell item.
//
// Every length read from the text is checked against the text: an item whose stored lengths
// cannot be right counts as one loose unit (left out of the text), so a damaged text is walked
// to its end in steps of at least one unit.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

class CTextStore;
class ITextDocument;

class CTextScanWindow {
public:
    static constexpr int32_t kBlockUnits = 1024;
    // A start that continues from where the last window ended.
    static constexpr int32_t kContinue = -169;
    // Object names hold at most this many units.
    static constexpr size_t kMaxNameUnits = 20;
    // Step's answers.
    enum StepCode : int16_t {
        kFullWindow = 0,   // a window of a block; more text follows
        kNothingLeft = 1,  // no window: the walk has ended
        kLastWindow = 2,   // the window ends at the end limit, a ruled-line break or a cell item
    };
    // The classes of the named items.
    enum ItemClass : uint16_t {
        kFieldItem = 0,
        kAttributeEntry = 16,  // an entry of a paragraph-attribute item (kind = its key)
        kParagraphItem = 32,
    };
    struct ItemName {
        std::u16string name;
        uint16_t itemClass = kFieldItem;
        uint16_t kind = 0;
        int32_t position = 0;        // the item's (or entry's) character index; -1 for a recalculation entry
        int32_t selectPosition = 0;  // where the search selects the item
    };
    struct WindowText {
        std::vector<char16_t> units;
        std::vector<int32_t> positions;  // the character index of each unit
        std::vector<CTextAttrRecord> records;  // filled by GetWindowTextAndAttrs only
    };

    // A scan of the store; the document gives the names of styles and numbering forms (null:
    // those value texts are empty).
    CTextScanWindow(CTextStore& store, ITextDocument* document);
    CTextScanWindow(const CTextScanWindow&) = delete;
    CTextScanWindow& operator=(const CTextScanWindow&) = delete;

    // Starts a scan at `start` (negative: 0) that ends before `endLimit` (negative, or past the
    // text: the text's end-of-text unit); windows hold about blockUnits units (at least 1).
    void Setup(int32_t start, int32_t endLimit, int32_t blockUnits = kBlockUnits);
    // Starts a scan backwards from `start` (its last unit; negative or past the text: the text's
    // last unit) down to `startLimit` (negative: 0). Each window runs down from where the last
    // ended; a full one ends at the last break it met (which it holds) and the next goes on
    // before it. Elements are those of the forward walk (an item whole, a field's code part, a
    // hidden parameter with its text), found from their last unit and read forward again: a
    // last unit that does not close the element it names is one loose unit.
    void SetupBackward(int32_t start, int32_t startLimit, int32_t blockUnits = kBlockUnits);
    bool IsBackward() const { return backward_; }
    // The block size of the windows that follow.
    void SetBlockUnits(int32_t blockUnits);
    // The next window from `start` (kContinue: where the last one ended) in the scan's direction,
    // as StepCode says.
    [[nodiscard]] int16_t Step(int32_t start = kContinue);
    int32_t WindowStart() const { return windowStart_; }
    int32_t WindowEnd() const { return windowEnd_; }  // inclusive
    int32_t NextStart() const { return nextStart_; }
    int32_t EndLimit() const { return endLimit_; }
    // The position behind the element (a unit, an item whole, a field's code part) at pos.
    int32_t NextElementStart(int32_t pos) { return pos + std::max(ReadElement(pos).length, 1); }

    // The plain text of the window: the count of units. GetWindowTextAndAttrs adds each unit's
    // character-attribute record (a break gets the default record); -1 when the records cannot
    // be read.
    int32_t GetWindowText(WindowText& out);
    [[nodiscard]] int32_t GetWindowTextAndAttrs(WindowText& out);
    // The plain text of [start, end] of the text (end cut at the text's end) appended to units
    // and positions: the count appended.
    int32_t ExtractPlainText(int32_t start, int32_t end, std::vector<char16_t>& units, std::vector<int32_t>& positions);

    // The names of the objects in the window, in text order, replacing names' contents: the
    // count.
    int32_t CollectItemNames(std::vector<ItemName>& names);
    // The text shown with a found object's name: a ruby's reading; the word of an index entry,
    // the caption of a document button, the text of a tag; the form text of a numbering and a
    // numbering reference; the text of a correction; the name of a paragraph or page style;
    // a rank or contents level; a side note; the number of columns. Empty for other objects.
    std::u16string GetItemValueText(uint16_t itemClass, uint16_t kind, int32_t position);

    // The name of a string id of the name table; empty for 221 (no name) and unknown ids.
    static std::u16string_view NameOfId(int32_t id);

private:
    // One step of the walk: a unit of the text, a run left out or a ruled-line cell item.
    struct Element {
        enum Kind { kUnit, kLeftOut, kCellItem } kind = kUnit;
        int32_t length = 1;
        char16_t unit = 0;
    };
    Element ReadElement(int32_t pos);
    // Whether the element ends a window with itself: a ruled-line break or a cell item.
    static bool EndsWindowAtOnce(const Element& element);
    // The element at pos counted toward a window's block: a break as one unit (and remembered as
    // the last break), any other element by its length.
    static void CountElement(const Element& element, int32_t pos, int64_t& count, int32_t& lastBreak);
    // The element whose last unit is at pos, as ReadElement reads it from its start.
    Element ReadElementBefore(int32_t pos);
    int16_t StepBackward(int32_t start);
    // The names of one item starting at pos (its stored length `length`), appended.
    void NameItem(int32_t pos, int32_t length, uint16_t type, std::vector<ItemName>& names);
    void NameAttributeEntries(int32_t pos, int32_t length, std::vector<ItemName>& names);
    void Append(std::vector<ItemName>& names, int32_t id, uint16_t itemClass, uint16_t kind, int32_t position,
                int32_t selectPosition);
    // The plain text of the field's parameter with the key (at most a value text's length).
    std::u16string ParamText(int32_t field, uint16_t key);
    // The units of an attribute-block entry at pos: its key, count and data; false when the
    // entry is cut by the block's end.
    bool ReadEntry(int32_t pos, int32_t blockEnd, uint16_t& key, uint16_t& count);

    CTextStore& store_;
    ITextDocument* document_;
    CStoreUnitCursor cursor_;
    CTextFieldAccess fields_;
    int32_t blockUnits_ = kBlockUnits;
    bool backward_ = false;
    int32_t startLimit_ = 0;
    int32_t endLimit_ = 0;
    int32_t windowStart_ = 0;
    int32_t windowEnd_ = -1;
    int32_t nextStart_ = 0;
    // The plain text of the forward window as its Step read it, so that GetWindowText need not
    // read the window again; not kept for backward windows.
    WindowText stepped_;
    bool steppedKept_ = false;
};

}  // namespace vlk
