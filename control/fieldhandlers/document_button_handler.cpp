// Document buttons: inserted at the end of a line with the caret's input attributes.

#include "control/fieldhandlers/document_button_handler.h"

#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "control/editing/attr_kind.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/records/link_code_client.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "platform/modules/link_code_library.h"
#include "platform/text/code_page_932.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// The link-code library's entry that makes a tag's code, and the units of it that are kept.
constexpr std::string_view kTagCodeEntry = "#22";
constexpr size_t kTagCodeUnits = 2;

}  // namespace

namespace document_button {

std::optional<std::u16string> TagCode(std::u16string_view tag) {
    const std::optional<std::string> bytes = plat::Utf16ToCp932(tag);
    if (!bytes || bytes->size() >= plat::kLinkCodeBufferSize) return std::nullopt;
    const std::optional<std::string> answer = CallLinkCodeEntry(kTagCodeEntry, *bytes);
    if (!answer) return std::nullopt;
    std::optional<std::u16string> code = plat::Cp932ToUtf16(*answer, plat::Cp932Invalid::kReplace);
    if (code && code->size() > kTagCodeUnits) code->resize(kTagCodeUnits);
    return code;
}

}  // namespace document_button

namespace {

// The character index at the end of the cursor's current line: before the unit that ends it
// (a paragraph end or a break), else behind its last unit; -1 when the line has no start.
int32_t LineEndIndex(CParaCursor& cursor) {
    const int32_t start = cursor.GetParaStart();
    if (start < 0) return -1;
    const int32_t end = start + cursor.GetParaLength();
    char16_t last = 0;
    int32_t length = 0;
    if (end > start && cursor.ReadChars(end - 1, 1, &last) == 1 &&
        (ClassifyAttrKind(std::u16string_view(&last, 1), length) & attr_kind::kLineEnd) != 0) {
        return end - 1;
    }
    return end;
}

}  // namespace

CDocumentButtonHandler::CDocumentButtonHandler(CEditPublic& edit, const CTextPos& position)
    : CFieldHandler(&edit), position_(position) {}

int32_t CDocumentButtonHandler::Check() { return CheckInsertAt(position_); }

int32_t CDocumentButtonHandler::Insert(const CButtonSettings& button) {
    if (button.width < 0 || button.width > document_button::kMaxWidth) return 0;
    if (!ReachAndCheck(position_, refusal_)) return 0;
    try {
        std::u16string tag = button.tag;
        if (button.tagType == document_button::kCodedTagType) {
            std::optional<std::u16string> code = document_button::TagCode(button.tag);
            if (!code) return 0;
            tag = std::move(*code);
        }
        std::vector<char16_t> data;
        data.reserve(tag.size() + 2);
        const auto tagType = static_cast<uint32_t>(button.tagType);
        data.push_back(plat::LowHalf(tagType));
        data.push_back(plat::HighHalf(tagType));
        data.insert(data.end(), tag.begin(), tag.end());
        CEditPublic& edit = *GetEdit();
        std::vector<CTextAttrRecord> records;
        if (!edit.GetEditCursor().MakeInputRecords(edit.GetCaret(), 1, records)) return 0;
        const int32_t at = LineEndIndex(*GetCursor());
        if (at < 0) return 0;
        CTextPos place = position_;
        place.CharIndex = at;
        const auto widthWord = static_cast<uint16_t>(button.width * 100);
        const uint32_t attributes =
            widthWord != 0 ? document_button::kFixedWidthAttributes : document_button::kVariableWidthAttributes;
        const int32_t inserted = InsertAsTyped(place, [&](CParaCursor& cursor) {
            return cursor.InsertField(at, document_button::kFieldKind, widthWord, attributes, data.data(),
                                      static_cast<int32_t>(data.size()), 0, CTextFieldAccess::kVisibleParam,
                                      static_cast<int32_t>(button.caption.size()), button.caption.data(),
                                      records.data(), true);
        });
        // The caret stands on the button, which the button's readers find there.
        if (inserted != 0) static_cast<void>(edit.GetCaret().MoveToCharIndex(at, 0, 0));
        return inserted;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
