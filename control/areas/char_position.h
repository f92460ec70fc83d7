#pragma once
// The character position of an area context: the elements around the current position, read
// from the store eight at a time, with a one-entry cache of the last code unit read; the
// in-text item queries answered from them; and the nesting of the fields whose result text
// holds the position, followed as the position moves.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/textstore/area_descriptor.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CTextFieldAccess;
class CTextStore;
class ITextDocument;

// One element of a text: its code unit and its record.
struct TextElement {
    int32_t Position = -1;  // -1: none
    char16_t Unit = 0;
    CTextAttrRecord Record = CTextAttrRecord::Blank();
};

class CElementBlock {
public:
    static constexpr int32_t kCapacity = 8;

    void Bind(CTextStore* store);
    // Forgets the current element, the last code unit read and the block.
    void Invalidate();

    // The element at pos: the current element, else the block, refilled from pos when pos lies
    // outside it; false (and the blank record with unit 0) outside the store.
    [[nodiscard]] bool ReadElement(int32_t pos, char16_t& unit, CTextAttrRecord& record);
    // The code unit at pos through the last-code cache; 0 outside the store.
    char16_t CodeAt(int32_t pos);

    // Makes the element at pos current, refilling the block from pos when it lies outside it,
    // then answers the type of the item the unit at pos opens (0x1C) or closes (0x1F); -1 for
    // other units and when nothing can be read at pos.
    int32_t ReadItemTypeAt(int32_t pos);
    // The same without moving the current element; code 0 reads the unit at pos.
    int32_t GetItemTypeAt(int32_t pos, int32_t code);
    // The length of the item that starts at pos (0x1C) or ends at pos (0x1F, or 0x1D for a
    // parameter header); 1 for other units and for a stored length that cannot be right (below
    // the item's least length, or reaching outside the text).
    int32_t GetItemLengthAt(int32_t pos, int32_t code);
    int32_t GetItemLengthEndingAt(int32_t pos, int32_t code);

    const TextElement& Current() const { return current_; }
    int32_t BlockFirst() const { return first_; }
    int32_t BlockLast() const { return last_; }

private:
    bool InBlock(int32_t pos) const { return pos >= first_ && pos < last_; }
    // Reads the block from pos: a run of reads ahead costs one store read per block; false
    // (and an empty block) when nothing can be read at pos.
    bool FillFrom(int32_t pos);
    int32_t ResolveCode(int32_t pos, int32_t code);
    // The 32-bit value in units pos, pos + 1 (low unit first); false when unreadable.
    bool ReadLength(int32_t pos, int32_t& length);

    CTextStore* store_ = nullptr;
    char16_t units_[kCapacity] = {};
    CTextAttrRecord records_[kCapacity] = {};
    int32_t first_ = -1;
    int32_t last_ = -1;
    TextElement current_;
    int32_t lastCodePos_ = -1;
    char16_t lastCode_ = 0;
};

// The fields that enclose the current position, outermost first.
class CFieldNesting {
public:
    static constexpr int32_t kHyperlinkKind = 72;

    int32_t Depth() const { return static_cast<int32_t>(outermostFirst_.size()) + overflow_; }
    // The enclosing fields' records apply (the innermost is not blank, or it is a hyperlink).
    bool RecordsApply() const { return recordsApply_; }
    int32_t InnermostKind() const { return kinds_.empty() ? -1 : kinds_.back(); }
    int32_t InnermostPosition() const { return positions_.empty() ? -1 : positions_.back(); }
    bool InHyperlink() const { return InnermostKind() == kHyperlinkKind; }
    std::span<const CTextAttrRecord> OutermostFirst() const { return outermostFirst_; }
    std::span<const CTextAttrRecord> InnermostFirst() const { return innermostFirst_; }

    // A hyperlink's record is blue and underlined whatever the text says; another field's is
    // the record of its field item. Nesting deeper than the text can hold is counted only.
    void Enter(int32_t kind, int32_t pos, const CTextAttrRecord& record);
    void Leave();
    void LeaveAll();

private:
    std::vector<CTextAttrRecord> outermostFirst_;
    std::vector<CTextAttrRecord> innermostFirst_;
    std::vector<int32_t> kinds_;
    std::vector<int32_t> positions_;
    int32_t overflow_ = 0;
    bool recordsApply_ = false;
};

// The record a hyperlink field gives the characters of its result.
CTextAttrRecord HyperlinkRecord();

// The element block, the field nesting and the field accessor of one area, and the walk that
// keeps the nesting in step with a moving position.
class CCharPosition {
public:
    CCharPosition(ITextDocument& model, const AreaDescriptor& area);
    ~CCharPosition();

    void Bind(CTextStore* store);
    CElementBlock& Elements() { return elements_; }
    const CFieldNesting& Nesting() const { return nesting_; }

    // The area's field accessor, made and bound on first use; null when it cannot be bound
    // (made again on the next call).
    CTextFieldAccess* GetFieldAccess();

    // Enters the field whose item starts at pos; false without a field accessor.
    bool EnterField(int32_t pos);
    void LeaveField() { nesting_.Leave(); }
    void LeaveAll() { nesting_.LeaveAll(); }
    // Enters the fields that enclose pos, at most depth of them, outermost first.
    void NestAt(int32_t pos, int32_t depth);
    // Follows the items between from and to, entering and leaving fields on the way; false when
    // the nesting did not change.
    bool WalkToPosition(int32_t to, int32_t from);

    // The style a field gives its result: the style of the field item's record, else of its
    // first parameter's; 0xFFFF none.
    uint16_t FieldResultStyleId(int32_t pos);

private:
    bool WalkForward(int32_t to, int32_t from);
    bool WalkBackward(int32_t to, int32_t from);
    // The start of the field that owns the parameter whose end mark ends at pos; -1 none.
    int32_t FieldOfEndMark(int32_t pos);
    // The code unit at pos through a window of up to 256 units; a window read for a backward
    // walk ends at pos, one for a forward walk starts there.
    char16_t WalkUnit(int32_t pos, bool backward = false);

    ITextDocument& model_;
    AreaDescriptor area_;
    CTextStore* store_ = nullptr;
    CElementBlock elements_;
    CFieldNesting nesting_;
    std::unique_ptr<CTextFieldAccess> fieldAccess_;
    static constexpr int32_t kWalkWindow = 256;
    char16_t window_[kWalkWindow] = {};
    int32_t windowFirst_ = -1;
    int32_t windowCount_ = 0;
};

}  // namespace vlk
