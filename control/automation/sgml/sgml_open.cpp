// The SGML library's callback object: its identity, the caret, the mode and the result codes
// (see sgml_open.h). The text slots are in sgml_open_text.cpp, the insertions at the caret in
// sgml_open_caret.cpp, the page-style marks in sgml_open_marks.cpp, the field items and the
// moves between tags in sgml_open_fields.cpp.

#include "control/automation/sgml/sgml_open.h"

#include "control/automation/sgml/sgml_body.h"
#include "control/automation/sgml/sgml_control.h"
#include "control/automation/sgml/sgml_document_site.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/fileio/engine_code_map.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

plat::IUnknown* LocateOpen(plat::CCmdTarget& target) {
    return static_cast<plat::ISGMLOpen*>(static_cast<CSGMLOpen*>(&target));
}

// The one slot of a file result kind's message code: codes up to 0xFFFF carry none, and the
// code without a message of its own becomes the write failure.
constexpr uint32_t kNoMessageOfItsOwn = 0x1010001;
constexpr uint32_t kWriteFailure = 0x1010867;

}  // namespace

CSGMLOpen::CSGMLOpen() { EnableAutomation(); }
CSGMLOpen::~CSGMLOpen() = default;

const plat::InterfaceMap& CSGMLOpen::GetInterfaceMap() const {
    static const plat::InterfaceMapEntry entries[] = {{&plat::IID_ISGMLOpen, &LocateOpen}};
    static const plat::InterfaceMap map{&plat::CCmdTarget::BaseInterfaceMap(), entries};
    return map;
}

plat::HRESULT CSGMLOpen::QueryInterface(const plat::IID& iid, void** out) {
    if (out == nullptr) return plat::E_POINTER;
    *out = nullptr;
    if (owner_ != nullptr && owner_->GetDocument() != nullptr &&
        plat::Succeeded(owner_->GetDocument()->QueryDocumentInterface(iid, out))) {
        return plat::S_OK;
    }
    return ExternalQueryInterface(iid, out);
}

void CSGMLOpen::GetDefaultCharAttr(plat::SgmlCharRecord* out) {
    if (out != nullptr) ToSgmlRecord(SgmlRecordOrDefault(nullptr), *out);
}

uint32_t CSGMLOpen::MapLoadResult(uint32_t resultKind) { return NormalizeLoadResultCode(resultKind); }

uint32_t CSGMLOpen::GetResultMessageCode(uint32_t resultKind) {
    if (resultKind <= 0xFFFF) return 0;
    return resultKind == kNoMessageOfItsOwn ? kWriteFailure : resultKind;
}

int32_t CSGMLOpen::Reserved1() { return kDone; }
int32_t CSGMLOpen::Reserved2() { return kDone; }

int32_t CSGMLOpen::GetTextLength() { return CSgmlBody(*this).Length(); }

int32_t CSGMLOpen::GetCaretIndex() { return CSgmlBody(*this).CaretIndex(); }

void CSGMLOpen::SetCaretIndex(int32_t index) {
    CSgmlBody body(*this);
    if (index < 0 || index > body.Length() || body.Edit() == nullptr) return;
    CEditCaret& caret = body.Edit()->GetCaret();
    if (caret.MoveToCharIndex(index, 2, 0) != 0) static_cast<void>(caret.RefreshCaret());
}

void CSGMLOpen::Relayout(int32_t redraw) {
    CSgmlBody body(*this);
    const int32_t caret = body.CaretIndex();
    CParaCursor* cursor = body.CursorAt(caret < 0 ? 0 : caret);
    if (cursor == nullptr) return;
    static_cast<void>(cursor->RelayoutTo(-1));
    if (redraw != 0) body.Edit()->RedrawView(0);
}

int16_t CSGMLOpen::GetSGMLMode() {
    CSgmlBody body(*this);
    return body.Document() != nullptr ? body.Document()->GetSgmlMode() : 0;
}

void CSGMLOpen::SetSGMLMode(int16_t mode) {
    CSgmlBody body(*this);
    if (body.Document() != nullptr) body.Document()->SetSgmlMode(mode);
}

int32_t CSGMLOpen::GetParaStart(int32_t index) {
    CSgmlBody body(*this);
    if (index < 0 || index > body.Length()) return -1;
    CParaCursor* cursor = body.CursorAt(index);
    return cursor != nullptr ? cursor->GetParaStart() : -1;
}

int32_t CSGMLOpen::GoToText(uint16_t textId) {
    // The caret cannot go to the text: no edit root, no such text, or no place at its start.
    constexpr int32_t kCannotGo = -7;
    CSgmlBody body(*this);
    if (body.Edit() == nullptr) return kCannotGo;
    return body.Edit()->GetCaret().GoToText(textId) == 0 ? kDone : kCannotGo;
}

}  // namespace vlk
