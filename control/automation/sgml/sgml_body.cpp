// The document as one slot of the SGML callback object sees it (see sgml_body.h).

#include "control/automation/sgml/sgml_body.h"

#include "control/automation/sgml/sgml_control.h"
#include "control/automation/sgml/sgml_open.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/linked_field_area.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

using plat::LoadLittle;
using plat::StoreLittle;

}  // namespace

// Gives a callback slot its view of the document and converts the library's character records to
// and from the control's own. CSgmlBody looks up control, document, body store and edit root once
// in its constructor, and any of them may stay null, so the methods test what they use. Cursors
// and field access are made on first use and kept for the object's life. The range checks are
// meant to run before a position from the library reaches the store.
CTextAttrRecord FromSgmlRecord(const plat::SgmlCharRecord& record) {
    const uint8_t* b = record.bytes;
    CTextAttrRecord r{};
    r.StyleFormatId = LoadLittle<uint16_t>(b + 0);
    r.CharSize = LoadLittle<uint16_t>(b + 2);
    r.Font = LoadLittle<uint16_t>(b + 4);
    r.RotateAngle = LoadLittle<uint16_t>(b + 6);
    r.CharHRatio = b[8];
    r.CharVRatio = b[9];
    // The record holds raw bytes, so the cast restores the sign: 0xF6 reads as -10.
    r.SlantHAngle = static_cast<int8_t>(b[10]);
    r.SlantVAngle = static_cast<int8_t>(b[11]);
    r.BoldEdge = b[12];
    r.OpenEdge = b[13];
    r.OpenPattern = b[14];
    r.Pattern = b[15];
    r.LineKinds = LoadLittle<uint16_t>(b + 16);
    r.Shadow = LoadLittle<uint16_t>(b + 18);
    r.CharSpace = LoadLittle<int16_t>(b + 20);
    r.BaseShift = LoadLittle<int16_t>(b + 22);
    r.CharColor = LoadLittle<uint32_t>(b + 24);
    r.DecoColor = LoadLittle<uint32_t>(b + 28);
    r.ShadowColor = LoadLittle<uint32_t>(b + 32);
    r.Flags = LoadLittle<uint32_t>(b + 36);
    return r;
}

// The offsets must stay the same as in FromSgmlRecord; together the fields fill bytes 0 to 39 with
// no gap, in little-endian order whatever the host's.
void ToSgmlRecord(const CTextAttrRecord& r, plat::SgmlCharRecord& out) {
    uint8_t* b = out.bytes;
    StoreLittle<uint16_t>(b + 0, r.StyleFormatId);
    StoreLittle<uint16_t>(b + 2, r.CharSize);
    StoreLittle<uint16_t>(b + 4, r.Font);
    StoreLittle<uint16_t>(b + 6, r.RotateAngle);
    b[8] = r.CharHRatio;
    b[9] = r.CharVRatio;
    b[10] = static_cast<uint8_t>(r.SlantHAngle);
    b[11] = static_cast<uint8_t>(r.SlantVAngle);
    b[12] = r.BoldEdge;
    b[13] = r.OpenEdge;
    b[14] = r.OpenPattern;
    b[15] = r.Pattern;
    StoreLittle<uint16_t>(b + 16, r.LineKinds);
    StoreLittle<uint16_t>(b + 18, r.Shadow);
    StoreLittle<int16_t>(b + 20, r.CharSpace);
    StoreLittle<int16_t>(b + 22, r.BaseShift);
    StoreLittle<uint32_t>(b + 24, r.CharColor);
    StoreLittle<uint32_t>(b + 28, r.DecoColor);
    StoreLittle<uint32_t>(b + 32, r.ShadowColor);
    StoreLittle<uint32_t>(b + 36, r.Flags);
}

CTextAttrRecord SgmlRecordOrDefault(const plat::SgmlCharRecord* record) {
    if (record != nullptr) return FromSgmlRecord(*record);
    CTextAttrRecord blank;
    FillDefaultAttrs(&blank, 1);
    return blank;
}

// The view points into the caller's buffer and lasts no longer than it does. At most 1025 units
// are read: a name of 1024 units with its NUL at index 1024 is accepted, while a unit other than
// NUL there takes n to 1025 and gives an empty view.
std::u16string_view SgmlName(const char16_t* name) {
    constexpr size_t kMaxNameUnits = 1024;
    if (name == nullptr) return {};
    size_t n = 0;
    while (n <= kMaxNameUnits && name[n] != 0) ++n;
    return n <= kMaxNameUnits ? std::u16string_view(name, n) : std::u16string_view{};
}

CSgmlBody::CSgmlBody(const CSGMLOpen& open) {
    if (open.owner_ == nullptr) return;
    control_ = open.owner_->GetOwner();
    // Set before the control is tested, so that the slots for the mode still reach the document
    // when there is no control.
    document_ = open.owner_->GetDocument();
    if (control_ == nullptr) return;
    CDocumentModel* model = GetDocumentModel(*control_);
    CDocTextStores* stores = model != nullptr ? model->GetTextStores() : nullptr;
    if (stores != nullptr && !stores->FindStore(CDocTextStores::kBodyStoreId, store_)) store_ = nullptr;
    edit_ = FindEditRoot(*control_);
}

CLayoutStyleSheet* CSgmlBody::StyleSheet() const {
    CDocumentModel* model = control_ != nullptr ? GetDocumentModel(*control_) : nullptr;
    return model != nullptr ? model->GetStyleSheet() : nullptr;
}

// The store's count includes the end unit: a count of 11 gives a length of 10.
int32_t CSgmlBody::Length() const { return store_ != nullptr ? store_->GetCount() - 1 : 0; }

bool CSgmlBody::IsReadRange(int32_t pos, int32_t n) const {
    // Comparing n with the units left avoids the sum pos + n, which could overflow for a large n.
    // With a count of 11, one unit at 10 may be read, but IsChangeRange refuses it.
    return store_ != nullptr && pos >= 0 && n >= 1 && pos < store_->GetCount() && n <= store_->GetCount() - pos;
}

bool CSgmlBody::IsChangeRange(int32_t pos, int32_t n) const {
    return store_ != nullptr && pos >= 0 && n >= 1 && pos < Length() && n <= Length() - pos;
}

// pos may equal Length, which inserts just before the end unit. The last test keeps the store's
// count within kMaxCount, again by subtraction.
bool CSgmlBody::IsInsertRange(int32_t pos, int32_t n) const {
    return store_ != nullptr && pos >= 0 && pos <= Length() && n >= 1 &&
           n <= CTextStore::kMaxCount - store_->GetCount();
}

// Calls share one cursor, so a later call moves the cursor that an earlier one returned.
CParaCursor* CSgmlBody::CursorAt(int32_t pos) {
    if (edit_ == nullptr || store_ == nullptr) return nullptr;
    if (!cursor_) {
        cursor_.emplace(edit_->GetLayoutState());
        if (cursor_->SelectText(CDocTextStores::kBodyStoreId) == 0) {
            // Dropping the cursor lets the next call try again rather than use one with no text
            // selected.
            cursor_.reset();
            return nullptr;
        }
    }
    if (cursor_->SeekCharIndex(pos) < 0) return nullptr;
    return &*cursor_;
}

// Selects the caret's text when the cursor is made and does not seek. The cursor stays on that
// text even if the caret later goes to another one.
CParaCursor* CSgmlBody::CaretCursor() {
    if (edit_ == nullptr) return nullptr;
    if (!caretCursor_) {
        caretCursor_.emplace(edit_->GetLayoutState());
        if (caretCursor_->SelectText(static_cast<uint16_t>(edit_->GetCaret().GetTextId())) == 0) {
            caretCursor_.reset();
            return nullptr;
        }
    }
    return &*caretCursor_;
}

CParaCursor* CSgmlBody::CaretCursorAt(int32_t pos) {
    // This call also makes caretCursor_, so a result other than null means that the cursor used
    // below exists.
    CTextFieldAccess* fields = CaretFields();
    if (fields == nullptr || fields->GetStore() == nullptr || pos < 0 || pos >= fields->GetStore()->GetCount()) {
        return nullptr;
    }
    return caretCursor_->SeekCharIndex(pos) >= 0 ? &*caretCursor_ : nullptr;
}

CTextFieldAccess* CSgmlBody::CaretFields() {
    CParaCursor* cursor = CaretCursor();
    return cursor != nullptr ? SelectedTextFields(*cursor) : nullptr;
}

CTextFieldAccess* CSgmlBody::BodyFields() {
    if (store_ == nullptr) return nullptr;
    // A store is found only after the control was, so control_ is set here.
    if (!bodyFields_) bodyFields_.emplace(store_, GetDocumentModel(*control_));
    return &*bodyFields_;
}

void CSgmlBody::KeepCaretInside() {
    // CaretIndex gives -1 without an edit root or with the caret in another text, which returns
    // here, so edit_ is set below.
    if (CaretIndex() <= Length()) return;
    static_cast<void>(edit_->GetCaret().MoveToCharIndexQuiet(Length()));
}

int32_t CSgmlBody::CaretIndex() const {
    if (edit_ == nullptr) return -1;
    const CEditCaret& caret = edit_->GetCaret();
    // An index in another text would mean nothing as a body position.
    if (caret.GetTextId() != CDocTextStores::kBodyStoreId) return -1;
    return caret.GetCharIndex();
}

}  // namespace vlk
