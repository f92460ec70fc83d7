#pragma once
// The handler of document buttons (kind 34): a caption shown in the text, with a width, and a
// tag with a tag type that tells the host what a click on the button does. A button always
// goes in as the last element of its line.
//
// The button item: the width word is the width × 100 (0: the width follows the caption); the
// data units are the tag type (32-bit, low word first), then the tag; the caption is the shown
// parameter text.

#include <cstdint>
#include <string>

#include "control/editing/text_pos.h"
#include "control/fields/field_handler.h"

namespace vlk {

struct CButtonSettings {
    std::u16string caption;
    int32_t width = 0;  // 0: the width follows the caption
    std::u16string tag;
    int32_t tagType = 0;
};

namespace document_button {
inline constexpr uint16_t kFieldKind = 34;
inline constexpr uint32_t kFixedWidthAttributes = 0x11041F;
inline constexpr uint32_t kVariableWidthAttributes = 0x110417;
// The tag type whose tag is stored as the link-code library's code of it.
inline constexpr int32_t kCodedTagType = 10;
// The widest button whose width word (width × 100) fits its 16 bits.
inline constexpr int32_t kMaxWidth = 0xFFFF / 100;
}  // namespace document_button

class CDocumentButtonHandler final : public CFieldHandler {
public:
    // At the line of the position, which the handler copies.
    CDocumentButtonHandler(CEditPublic& edit, const CTextPos& position);

    // CheckInsertAt at the position: 0, else the refusal code.
    int32_t Check() override;
    // A button at the end of the position's line, with the caret's input attributes; the caret
    // stands before it. 1 on success; 0 when Check refuses (its code then in GetRefusal), the
    // width is negative or its word does not fit 16 bits, a coded tag cannot be made, the line
    // cannot be had or memory runs out; nothing changes then.
    [[nodiscard]] int32_t Insert(const CButtonSettings& button);
    // The refusal of the last Insert; 0 when it was not refused.
    int32_t GetRefusal() const { return refusal_; }

private:
    CTextPos position_;
    int32_t refusal_ = 0;
};

}  // namespace vlk
