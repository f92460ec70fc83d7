// The current-character object (see current_character.h).

#include "control/automation/document/current_character.h"

#include <new>
#include <vector>

#include "control/automation/formats/char_style.h"
#include "control/automation/document/current_field.h"
#include "control/automation/document/current_item_objects.h"
#include "control/automation/document/current_object_parts.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/fieldhandlers/caret_fields.h"
#include "control/fieldhandlers/even_spacing_handler.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/index_entry_handler.h"
#include "control/fieldhandlers/value_field_data.h"
#include "control/fields/field_handler.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"

namespace vlk {

// A caller that was handed the style object holds its own reference and may keep it longer than
// this object lives. The style was given this object's dispatch part as its parent, so that link
// has to be cut before the part goes away.
CCurrentCharacter::~CCurrentCharacter() {
    if (style_ != nullptr) style_->DetachParent();
}

void CCurrentCharacter::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) { CurrentApplication(result); }

void CCurrentCharacter::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { CurrentParent(control_, result); }

// The style object is made on the first request and the same one is handed out afterwards. If the
// allocation fails, the result stays unset and the next call tries again. styleRef_ holds the
// reference, while style_ is the typed pointer to the same object.
void CCurrentCharacter::GetStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (style_ == nullptr) {
        auto* made = new (std::nothrow) CCharStyle(control_, &DispatchPart());
        if (made == nullptr) return;
        style_ = made;
        styleRef_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(&style_->DispatchPart(), kelto::macro_ref::kAddRef);
}

// Goes through the fields at the caret and stops at the first whose kind the predicate accepts. A
// field protected from change is passed over, so to the members below it is the same as no field;
// so is a control without an edit root.
template <class Takes>
bool CCurrentCharacter::HasItemAtCaret(Takes takes) const {
    CEditPublic* edit = GetEditRoot(control_);
    if (edit == nullptr) return false;
    for (const CaretField& field : CaretFields(*edit)) {
        if ((field.attributes & field_rule::kProtectedFromChange) == 0 && takes(field.kind)) return true;
    }
    return false;
}

// While the value source hides document information, a field of that kind is treated as absent,
// though another typed field at the caret still counts. A document without a value source hides
// nothing.
void CCurrentCharacter::GetField(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    IFieldValueSource* source = DocumentValueSource(control_);
    const bool infoHidden = source != nullptr && source->HidesDocumentInformation();
    const bool present = HasItemAtCaret([infoHidden](uint16_t kind) {
        return CTextFieldHandler::IsTypedKind(kind) && !(infoHidden && kind == value_field::kDocInfoKind);
    });
    if (present) HandOutChild<CCurrentField>(control_, field_, result);
}

// The caret is examined on every call, even when the slot already holds a child from an earlier
// one, so a kept child is not handed out once the caret has left its kind of field. The result is
// then left unset.
template <class Child>
void CCurrentCharacter::HandOutItem(uint16_t kind, plat::ComPtr<kelto::CDispatchPart>& slot,
                                    kelto::CMacroValue& result) {
    if (HasItemAtCaret([kind](uint16_t found) { return found == kind; })) HandOutChild<Child>(control_, slot, result);
}

void CCurrentCharacter::GetNumbering(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOutItem<CCurrentNumbering>(CNumberingSettings::kNumberingKind, numbering_, result);
}
void CCurrentCharacter::GetReferNumbering(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOutItem<CCurrentReferNumbering>(CNumberingSettings::kReferenceKind, referNumbering_, result);
}
void CCurrentCharacter::GetReferPage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOutItem<CCurrentReferPage>(CPageRefManager::kReferenceKind, referPage_, result);
}
void CCurrentCharacter::GetFootnote(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Either end of a footnote will do, its mark or its area; the fields are gone through a second
    // time only when no mark was found.
    const bool present = HasItemAtCaret([](uint16_t kind) { return kind == CFootnoteManager::kMarkKind; }) ||
                         HasItemAtCaret([](uint16_t kind) { return kind == CFootnoteManager::kAreaKind; });
    if (present) HandOutChild<CCurrentFootnote>(control_, footnote_, result);
}
void CCurrentCharacter::GetLeader(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOutItem<CCurrentLeader>(CLeaderHandler::kFieldKind, leader_, result);
}
void CCurrentCharacter::GetVariableSpace(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOutItem<CCurrentVariableSpace>(CVariableSpaceHandler::kFieldKind, variableSpace_, result);
}
void CCurrentCharacter::GetRuby(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOutItem<CCurrentRuby>(ruby_field::kKind, ruby_, result);
}
void CCurrentCharacter::GetIndexEntry(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOutItem<CCurrentIndexEntry>(index_entry_field::kKind, indexEntry_, result);
}

// There is no child object or slot for this kind: the current character hands out itself, with a
// reference added for the result.
void CCurrentCharacter::GetEvenlySpacing(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (HasItemAtCaret([](uint16_t kind) { return kind == CEvenSpacingHandler::kFieldKind; })) {
        result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
    }
}

}  // namespace vlk
