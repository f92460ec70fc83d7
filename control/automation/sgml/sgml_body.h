#pragma once
// What one slot of the SGML callback object works on, found anew for every call: the control,
// its body text (store 0), its edit root with the caret, and a paragraph cursor on the body.
// Also the checks of the positions and counts the library passes, and the conversion of the
// library's character records.

#include <cstdint>
#include <optional>
#include <string_view>

#include "control/editing/para_cursor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_attr_record.h"
#include "platform/com/sgml_library.h"

namespace vlk {

class CEditPublic;
class CLayoutStyleSheet;
class CSGMLOpen;
class CTextStore;
class CVireonControl;
class ISgmlDocumentSite;

// A character record of the library, field by field.
CTextAttrRecord FromSgmlRecord(const plat::SgmlCharRecord& record);
void ToSgmlRecord(const CTextAttrRecord& record, plat::SgmlCharRecord& out);
// The library's record, or the default record for null.
CTextAttrRecord SgmlRecordOrDefault(const plat::SgmlCharRecord* record);
// The NUL-terminated name the library passes; empty when it is null or longer than 1024 units.
std::u16string_view SgmlName(const char16_t* name);

class CSgmlBody {
public:
    explicit CSgmlBody(const CSGMLOpen& open);
    CSgmlBody(const CSgmlBody&) = delete;
    CSgmlBody& operator=(const CSgmlBody&) = delete;

    CVireonControl* Control() const { return control_; }
    ISgmlDocumentSite* Document() const { return document_; }
    // The body text; null when the control has none.
    CTextStore* Store() const { return store_; }
    CEditPublic* Edit() const { return edit_; }
    // The document's style sheet; null without a document.
    CLayoutStyleSheet* StyleSheet() const;
    // The text length: every unit but the end unit; 0 without a body.
    int32_t Length() const;

    // A read of n units at pos that stays inside the text (the end unit may be read).
    bool IsReadRange(int32_t pos, int32_t n) const;
    // n units at pos that may be changed or deleted: never the end unit.
    bool IsChangeRange(int32_t pos, int32_t n) const;
    // An insertion of n units at pos (0 .. Length) that the text can take.
    bool IsInsertRange(int32_t pos, int32_t n) const;

    // A paragraph cursor on the body, at the line of pos; null without an edit root or a body.
    CParaCursor* CursorAt(int32_t pos);
    // The caret's index in the body; -1 when the caret is not in the body or there is none.
    int32_t CaretIndex() const;
    // After units of the body went: a caret in the body past its end goes to the end (the
    // body's own changes do not move the caret).
    void KeepCaretInside();
    // A paragraph cursor on the text the caret is in, at the line of pos; null when there is
    // none or pos lies outside that text.
    CParaCursor* CaretCursorAt(int32_t pos);
    // The field access of the text the caret is in; null when there is none.
    CTextFieldAccess* CaretFields();
    // The field access of the body, where the appending slots put their items.
    CTextFieldAccess* BodyFields();

private:
    CParaCursor* CaretCursor();

    CVireonControl* control_ = nullptr;
    ISgmlDocumentSite* document_ = nullptr;
    CTextStore* store_ = nullptr;
    CEditPublic* edit_ = nullptr;
    std::optional<CParaCursor> cursor_;
    std::optional<CParaCursor> caretCursor_;  // on the caret's text
    std::optional<CTextFieldAccess> bodyFields_;
};

}  // namespace vlk
