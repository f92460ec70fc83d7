/*
 * Splits stored text into elements and moves from one to the next. SeekTo checks the position and
 * Decode measures the element there, setting the walker's members only once the whole element is
 * known to fit, so a failed step leaves the walker on its last good element. The searching methods
 * repeat Next and therefore stop on the last element reached when they find nothing. A new walker
 * has length 0 at position 0, so its first Next reads the first element.
 */
#include "control/rtf/conv_text_walker.h"

#include <algorithm>
#include <new>

#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

CConvTextWalker::CConvTextWalker(CTextStore& text, ITextDocument* model) : text_(text), model_(model) {}
CConvTextWalker::~CConvTextWalker() = default;

int32_t CConvTextWalker::SeekTo(int32_t position) {
    if (position < 0 || position >= text_.GetCount() - 1) return 0;
    return Decode(position);
}

int32_t CConvTextWalker::Decode(int32_t position) {
    if (!fields_) {
        try {
            fields_ = std::make_unique<CTextFieldAccess>(&text_, model_);
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    const int32_t textEnd = text_.GetCount() - 1;
    char16_t head[7] = {};
    // Seven units cover the longest header read below. Near the end fewer come back, and a start
    // unit with less than 4 is then taken as a plain unit.
    const int32_t read = text_.GetChars(position, std::min<int32_t>(7, textEnd - position), head);
    if (read <= 0) return 0;
    bool isItem = false;
    int32_t itemType = -1;
    int32_t fieldKind = -1;
    int32_t length = 1;
    int32_t dataLength = 0;
    int32_t itemKind = 255;
    uint32_t itemValue = 0;
    if (head[0] == 28 && read >= 4) {
        isItem = true;
        itemType = head[1];
        length = static_cast<int32_t>(plat::JoinHalves(head[2], head[3]));
        if (itemType == 0) {
            const uint16_t kind = fields_->GetFieldKind(position);
            if (kind == 0xFFFF) return 0;
            fieldKind = kind;
            int32_t end = -1;
            // The pair fields end after their first parameter header, so the walk goes on with
            // what follows it instead of jumping over the whole field.
            if (kind == 65 || kind == 66) {
                const int32_t header = fields_->SkipFieldHeader(position);
                end = header > position ? fields_->SkipParamHeader(header) : -1;
            } else {
                end = fields_->SkipFieldAndParams(position);
            }
            if (end <= position) return 0;
            length = end - position;
            dataLength = std::max(fields_->GetFieldDataLength(position), 0);
        } else if (itemType == kLayoutItemType && read >= 7) {
            itemKind = head[4];
            itemValue = plat::JoinHalves(head[5], head[6]);
            // The data is what remains after 12 units: a length of 20 gives 8, and 12 or less
            // gives 0.
            dataLength = length > 12 ? length - 12 : 0;
        }
    } else if (head[0] == 30 && read >= 4) {
        // An end mark holds its length before its type, the other way round from a start unit.
        isItem = true;
        itemType = head[3];
        length = static_cast<int32_t>(plat::JoinHalves(head[1], head[2]));
    }
    // A length of 0 would make Next return to the same element for ever, and one past the end
    // would leave the text.
    if (length < 1 || length > textEnd - position) return 0;
    position_ = position;
    code_ = head[0];
    isItem_ = isItem;
    itemType_ = itemType;
    fieldKind_ = fieldKind;
    length_ = length;
    dataLength_ = dataLength;
    itemKind_ = itemKind;
    itemValue_ = itemValue;
    return 1;
}

int32_t CConvTextWalker::NextParaEnd() {
    while (Next() != 0) {
        if (IsParaEnd()) return 1;
    }
    return 0;
}

int32_t CConvTextWalker::NextOfInterest() {
    if (IsBreak()) return Next();
    // From a type-32 item the walker goes two elements on, passing whatever directly follows the
    // item.
    if (IsType32()) return Next() != 0 ? Next() : 0;
    while (Next() != 0) {
        if (IsAttrBlock() || IsType32()) return 1;
        if (IsBreak()) return Next();
    }
    return 0;
}

bool CConvTextWalker::StepOverBreak() {
    if (Next() == 0) return false;
    // An end mark right behind the break is passed as well, so the walker lands on the element
    // after it.
    if (IsEndMark()) return Next() != 0;
    return true;
}

int32_t CConvTextWalker::NextLineStart() {
    if (IsBreak()) return StepOverBreak() ? 1 : 0;
    if (IsType32()) return Next() != 0 ? Next() : 0;
    while (Next() != 0) {
        if (IsType32()) return 1;
        if (IsBreak()) return StepOverBreak() ? 1 : 0;
    }
    return 0;
}

int32_t CConvTextWalker::Push() {
    try {
        stack_.push_back(position_);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CConvTextWalker::Pop() {
    if (stack_.empty()) return 0;
    const int32_t position = stack_.back();
    stack_.pop_back();
    // The entry is gone even if this seek fails. The element is decoded afresh, so text changed
    // since Push is read as it now stands.
    return SeekTo(position);
}

}  // namespace vlk
