/*
 * Answers macro calls on one key assignment out of the record it holds; the caption is the one
 * field a macro can put. Delete goes through owner_ to the table's Remove, which calls back into
 * Detach, and a table that lets the assignment go calls Detach itself. After that owner_ is null,
 * so it has to be tested before each use.
 */
#include "library/keys/key_assign.h"

#include "library/frame/macro_text_value.h"
#include "library/keys/key_assigns.h"
#include "platform/text/code_page_932.h"

namespace klib {

PLAT_IMPLEMENT_DYNAMIC(CKeyAssign, plat::CCmdTarget)

void CKeyAssign::Detach(bool deleted) {
    owner_ = nullptr;
    // The mark is sticky: a later Detach(false) does not clear it.
    deleted_ = deleted_ || deleted;
}

void CKeyAssign::GetMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(record_.mode); }

void CKeyAssign::GetKeyCode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(record_.keyCode); }

void CKeyAssign::GetExtKeyCode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(record_.shift); }

void CKeyAssign::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    if (const std::optional<std::u16string> name = plat::Cp932ToUtf16(record_.name)) SetTextValue(result, *name);
}

void CKeyAssign::GetScript(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, record_.script); }

void CKeyAssign::GetKind(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(record_.kind); }

void CKeyAssign::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    if (record_.caption) SetTextValue(result, *record_.caption);
}

void CKeyAssign::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string caption = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    if (caption.empty()) {
        record_.caption.reset();
    } else {
        record_.caption = std::move(caption);
    }
}

void CKeyAssign::Delete(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Removing the entry may drop the table's reference, the last but the caller's.
    const bool removed = owner_ && owner_->Remove(*this);
    // This also marks an assignment replaced earlier: owner_ is null then, Remove is not called
    // and the result is false, yet it counts as deleted from here on.
    Detach(true);
    result.SetBool(removed ? 1 : 0);
}

}  // namespace klib
