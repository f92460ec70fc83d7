// The document button at the caret: read, changed member by member, and removed.

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "control/areas/text_area_context.h"
#include "control/editing/char_attr_records.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/caret_fields.h"
#include "control/fieldhandlers/document_button_handler.h"
#include "control/fieldhandlers/field_text.h"
#include "control/records/link_code_client.h"
#include "control/textstore/text_field_access.h"
#include "platform/modules/link_code_library.h"
#include "platform/text/code_page_932.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// The data: the tag type (two units, low first), then the kept tag.
constexpr size_t kTagTypeUnits = 2;
// The attribute bits a button of a set width carries and one whose width follows its caption
// lacks.
constexpr uint32_t kSetWidthBits = 0x18;
constexpr int32_t kWidthScale = 100;
// The most units of a tag read back from its code.
constexpr size_t kMaxDecodedTag = 256;

// The caption's width: its code-page-932 bytes (one a half-width character) at the half pitch
// of its paragraph, in the units of Width; 0 when the pitch cannot be had.
int32_t CaptionWidth(CParaCursor& cursor, int32_t start, const std::u16string& caption) {
    const AreaContextPtr context = char_attr_record::ContextAt(cursor, start);
    if (context == nullptr) return 0;
    // The 64-bit count keeps the product wide until it is divided. Four full-width characters make
    // 8 bytes; at a half pitch of 525 that gives 525 × 8 / 100 = 42.
    const int64_t bytes = static_cast<int64_t>(plat::Utf16ToCp932Lossy(caption).size());
    return static_cast<int32_t>(context->GetHalfPitch() * bytes / kWidthScale);
}

}  // namespace

namespace document_button {

// Reverses TagCode for a code read from the field. The conversion to code page 932 is strict, so a
// unit without a form there gives none, while bytes of the library's answer that do not decode are
// replaced. An answer longer than 256 units is cut, not refused.
std::optional<std::u16string> TagOfCode(std::u16string_view code) {
    const std::optional<std::string> bytes = plat::Utf16ToCp932(code);
    if (!bytes) return std::nullopt;
    const std::optional<std::string> text = CallLinkCodeEntry(plat::kLinkStringCodeToTextEntry, *bytes);
    if (!text) return std::nullopt;
    std::optional<std::u16string> tag = plat::Cp932ToUtf16(*text, plat::Cp932Invalid::kReplace);
    if (tag && tag->size() > kMaxDecodedTag) tag->resize(kMaxDecodedTag);
    return tag;
}

}  // namespace document_button

// Fills a local button and moves it to the caller's settings as the last step, so each return of 0
// leaves them as they were.
int32_t CDocumentButtonHandler::GetInfoAtCaret(CButtonSettings& out) {
    try {
        const int32_t start = CaretFieldOfKind(*this, document_button::kFieldKind, CaretFieldReach::kInnermost);
        if (start < 0) return 0;
        CParaCursor& cursor = *GetCursor();
        CTextFieldAccess& fields = *FieldsOf(cursor);
        std::vector<char16_t> data;
        std::optional<std::u16string> caption = fields.ReadParamText(start, 0);
        // The tag may be empty, but the two units of the tag type must be there, since the next
        // lines index both.
        if (!ReadFieldData(fields, start, data) || data.size() < kTagTypeUnits || !caption) return 0;
        CButtonSettings button;
        button.tagType = static_cast<int32_t>(plat::JoinHalves(data[0], data[1]));
        button.tag.assign(data.begin() + kTagTypeUnits, data.end());
        // The tag ends at its terminator, when it has one.
        if (const size_t end = button.tag.find(u'\0'); end != std::u16string::npos) button.tag.resize(end);
        // Decoding follows the cut at the terminator, so only the code itself goes to the library.
        // A code that yields no tag fails the whole read.
        if (button.tagType == document_button::kCodedTagType) {
            std::optional<std::u16string> tag = document_button::TagOfCode(button.tag);
            if (!tag) return 0;
            button.tag = std::move(*tag);
        }
        button.caption = std::move(*caption);
        // The integer division drops the remainder: a word of 1250 reads as 12. A result of 0
        // marks a button sized by its caption, whose width is worked out instead.
        button.width = fields.GetFieldWord(start) / kWidthScale;
        if (button.width == 0) {
            button.variable = true;
            button.width = CaptionWidth(cursor, start, button.caption);
        }
        out = std::move(button);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CDocumentButtonHandler::SetInfoAtCaret(const CButtonSettings& settings, uint32_t mask) {
    // The width counts only when the mask selects it. Past this test its product with 100 fits the
    // 16-bit word: the largest accepted width, 655, gives 65500.
    if ((mask & kSetWidth) != 0 && (settings.width < 0 || settings.width > document_button::kMaxWidth)) return 0;
    try {
        const int32_t start = CaretFieldOfKind(*this, document_button::kFieldKind, CaretFieldReach::kInnermost);
        if (start < 0) return 0;
        CParaCursor& cursor = *GetCursor();
        CTextFieldAccess& fields = *FieldsOf(cursor);
        std::vector<char16_t> data;
        uint32_t attributes = 0;
        // Data and attributes are read whatever the mask selects, because the changes below start
        // from the stored values and keep the parts they do not replace.
        if (!ReadFieldData(fields, start, data) || data.size() < kTagTypeUnits ||
            fields.GetFieldFlags(start, attributes) == 0) {
            return 0;
        }
        CCaretBesideField caret(*GetEdit(), fields, start);
        if ((mask & kSetTag) != 0) {
            const int32_t tagType = static_cast<int32_t>(plat::JoinHalves(data[0], data[1]));
            std::u16string tag = settings.tag;
            if (tagType == document_button::kCodedTagType) {
                // The code is made before the first write to the field, so a tag that cannot be
                // coded ends the call with nothing changed.
                std::optional<std::u16string> code = document_button::TagCode(settings.tag);
                if (!code) return 0;
                tag = std::move(*code);
            }
            // Keeps the two tag type units and replaces what follows: 3, 0, A, B with the new tag
            // X becomes 3, 0, X.
            data.resize(kTagTypeUnits);
            data.insert(data.end(), tag.begin(), tag.end());
        }
        if ((mask & kSetTagType) != 0) {
            const auto tagType = static_cast<uint32_t>(settings.tagType);
            data[0] = plat::LowHalf(tagType);
            data[1] = plat::HighHalf(tagType);
        }
        bool written = false;
        if ((mask & kSetCaption) != 0) {
            int32_t change = 0;
            // The call's own result is dropped and success is read from the cursor's error state,
            // so an error left by earlier work must be cleared first.
            cursor.ClearError();
            static_cast<void>(cursor.SetFieldParamText(start, settings.caption.data(),
                                                       static_cast<int32_t>(settings.caption.size()), 0,
                                                       CTextFieldAccess::kVisibleParam, change, true));
            written = cursor.GetError() == 0;
        }
        if ((mask & kSetWidth) != 0) {
            // The other attribute bits are kept: a button inserted with 0x110417 gets 0x11041F
            // once it is given a width.
            const uint32_t flags = settings.width != 0 ? attributes | kSetWidthBits : attributes & ~kSetWidthBits;
            if (fields.SetFieldWord(start, static_cast<uint16_t>(settings.width * kWidthScale)) != 0 &&
                fields.SetFieldFlags(start, flags) != 0) {
                RelayoutFieldPara(cursor, start);
                written = true;
            }
        }
        // Tag and tag type share the data units, so both changes go out in one write. An earlier
        // success still counts if this one fails.
        if ((mask & (kSetTag | kSetTagType)) != 0) {
            cursor.ClearError();
            static_cast<void>(cursor.SetFieldData(start, static_cast<int32_t>(data.size()), data.data(), true));
            written = written || cursor.GetError() == 0;
        }
        if (written) {
            RedrawFrom(cursor, start, 1);
            caret.Restore();
        }
        return written ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CDocumentButtonHandler::DeleteAtCaret() {
    try {
        const int32_t start = CaretFieldOfKind(*this, document_button::kFieldKind, CaretFieldReach::kInnermost);
        if (start < 0) return 0;
        CParaCursor& cursor = *GetCursor();
        const int32_t length = FieldsOf(cursor)->GetFieldCodeLength(start);
        // A deletion that took another number of units than the field code's length counts as
        // failed, and then neither the redraw nor the caret placement follows.
        if (length <= 0 || cursor.DeleteChars(start, length, true) != length) return 0;
        RedrawFrom(cursor, start, 1);
        ReplaceCaret(*GetEdit());
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
