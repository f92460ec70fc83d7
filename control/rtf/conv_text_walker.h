#pragma once
// A walker over the elements of a text store for the converters. An element is one plain code
// unit, one in-text item (from its start unit 28 to its end; a field with its parameters, the
// pair fields 65 and 66 with their first parameter only) or one end mark (unit 30). Positions
// can be saved and restored on a stack. Items whose lengths cannot be right end the walk: the
// walker never steps by a length that does not fit the text.

#include <cstdint>
#include <memory>
#include <vector>

namespace vlk {

class CTextFieldAccess;
class CTextStore;
class ITextDocument;

// The converters' break codes: the plain units 10-14 and 18.
constexpr bool IsConvBreakUnit(char16_t unit) { return (unit >= 10 && unit <= 14) || unit == 18; }

class CConvTextWalker {
public:
    static constexpr uint16_t kAttrBlockType = 16;
    static constexpr uint16_t kLayoutItemType = 32;
    static constexpr uint16_t kCellMarkerType = 48;

    CConvTextWalker(CTextStore& text, ITextDocument* model);
    ~CConvTextWalker();
    CConvTextWalker(const CConvTextWalker&) = delete;
    CConvTextWalker& operator=(const CConvTextWalker&) = delete;

    // 0 when the position lies outside the text or the element there cannot be read.
    [[nodiscard]] int32_t SeekTo(int32_t position);
    [[nodiscard]] int32_t Next() { return SeekTo(position_ + length_); }

    int32_t Position() const { return position_; }
    char16_t Code() const { return code_; }
    int32_t Length() const { return length_; }
    int32_t DataLength() const { return dataLength_; }
    int32_t ItemType() const { return itemType_; }  // -1 for a plain unit
    int32_t FieldKind() const { return fieldKind_; }  // -1 unless a field item
    int32_t ItemKind() const { return itemKind_; }    // 255 unless a type-32 item
    uint32_t ItemValue() const { return itemValue_; }
    bool IsItem() const { return isItem_; }

    bool IsBreak() const { return !isItem_ && IsConvBreakUnit(code_); }
    bool IsParaEnd() const { return !isItem_ && (code_ == 12 || code_ == 14); }
    bool IsAttrBlock() const { return isItem_ && itemType_ == kAttrBlockType; }
    bool IsType32() const { return isItem_ && itemType_ == kLayoutItemType; }
    bool IsCellMarker() const { return isItem_ && itemType_ == kCellMarkerType; }
    bool IsField() const { return isItem_ && itemType_ == 0 && code_ == 28; }
    bool IsEndMark() const { return code_ == 30 && isItem_; }

    [[nodiscard]] int32_t NextParaEnd();
    [[nodiscard]] int32_t NextOfInterest();
    [[nodiscard]] int32_t NextLineStart();

    // 0 when memory runs out.
    [[nodiscard]] int32_t Push();
    // 0 on an empty stack (the walker stays).
    [[nodiscard]] int32_t Pop();

private:
    [[nodiscard]] int32_t Decode(int32_t position);
    [[nodiscard]] bool StepOverBreak();

    CTextStore& text_;
    ITextDocument* model_;
    std::unique_ptr<CTextFieldAccess> fields_;
    int32_t position_ = 0;
    bool isItem_ = false;
    int32_t itemType_ = -1;
    char16_t code_ = 0;
    int32_t fieldKind_ = -1;
    int32_t length_ = 0;
    int32_t dataLength_ = 0;
    int32_t itemKind_ = 255;
    uint32_t itemValue_ = 0;
    std::vector<int32_t> stack_;
};

}  // namespace vlk
