#pragma once
// The handler of document buttons (kind 34): a caption shown in the text, with a width, and a
// tag with a tag type that tells the host what a click on the button does. A button always
// goes in as the last element of its line.
//
// The button item: the width word is the width × 100 (0: the width follows the caption); the
// data units are the tag type (32-bit, low word first), then the tag; the caption is the shown
// parameter text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/editing/text_pos.h"
#include "control/fields/field_handler.h"

namespace vlk {

struct CButtonSettings {
    std::u16string caption;
    int32_t width = 0;  // 0: the width follows the caption
    std::u16string tag;
    int32_t tagType = 0;
    bool variable = false;  // read: the width follows the caption (then computed from it)
};

namespace document_button {
inline constexpr uint16_t kFieldKind = 34;
inline constexpr uint32_t kFixedWidthAttributes = 0x11041F;
inline constexpr uint32_t kVariableWidthAttributes = 0x110417;
// The tag type whose tag is stored as the link-code library's code of it.
inline constexpr int32_t kCodedTagType = 10;
// The widest button whose width word (width × 100) fits its 16 bits.
inline constexpr int32_t kMaxWidth = 0xFFFF / 100;
// The code of a coded tag through the link-code library, as the button keeps it, and the tag
// of a kept code; none when the text has no code page 932 form, the library or its entry is
// missing or it gives nothing.
[[nodiscard]] std::optional<std::u16string> TagCode(std::u16string_view tag);
[[nodiscard]] std::optional<std::u16string> TagOfCode(std::u16string_view code);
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

    // Bits of SetInfoAtCaret's mask.
    static constexpr uint32_t kSetCaption = 1u << 0;
    static constexpr uint32_t kSetWidth = 1u << 1;
    static constexpr uint32_t kSetTag = 1u << 2;
    static constexpr uint32_t kSetTagType = 1u << 3;
    // The button that is the innermost field the caret stands for: 1, else 0. A button whose
    // width follows its caption reads variable, with the width of the caption at the half
    // pitch of its paragraph per code-page-932 byte.
    [[nodiscard]] int32_t GetInfoAtCaret(CButtonSettings& out);
    // Writes the members of the mask into that button; its paragraph is laid out again. 1 when
    // anything was written; 0 with nothing changed when there is none, a width does not fit
    // the width word or a coded tag cannot be made.
    [[nodiscard]] int32_t SetInfoAtCaret(const CButtonSettings& settings, uint32_t mask);
    // Removes that button whole: 1 when it went.
    [[nodiscard]] int32_t DeleteAtCaret();

private:
    CTextPos position_;
    int32_t refusal_ = 0;
};

}  // namespace vlk
