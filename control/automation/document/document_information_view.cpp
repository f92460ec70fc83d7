/*
 * Answers macro reads of a document's information from a set of values handed over when the object
 * was made. CVireonDocument::GetInformation gathers them, so later changes to the document or its
 * file do not show here; a macro has to ask for a new object. The names, title, keyword and two
 * access flags are plain fields, while the rest comes from the summary properties through three
 * small helpers for texts, numbers and moments. No getter changes the values, so they may be
 * called in any order.
 */
#include "control/automation/document/document_information_view.h"

#include "control/core/shell/automation_helpers.h"
#include "platform/convlib/document_summary.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using plat::InformationItem;

void CDocumentInformationView::TextResult(InformationItem item, CMacroValue& result) const {
    std::u16string text;
    // The status is dropped, so an item that can't be read gives an empty text rather than an
    // error.
    static_cast<void>(values_.properties.GetText(item, text));
    SetStringResult(result, text);
}

void CDocumentInformationView::NumberResult(InformationItem item, CMacroValue& result) const {
    // The zero is the answer when GetNumber fails without writing, so a macro can't tell a missing
    // count from a real 0.
    int32_t number = 0;
    static_cast<void>(values_.properties.GetNumber(item, number));
    result.SetLong(number);
}

void CDocumentInformationView::MomentResult(InformationItem item, CMacroValue& result) const {
    SetStringResult(result, plat::MomentText(values_.properties, item));
}

void CDocumentInformationView::GetFullName(CMacroArgs&, CMacroValue& result) { SetStringResult(result, values_.fullName); }
void CDocumentInformationView::GetName(CMacroArgs&, CMacroValue& result) { SetStringResult(result, values_.name); }
void CDocumentInformationView::GetPath(CMacroArgs&, CMacroValue& result) { SetStringResult(result, values_.path); }
// Title and keyword were read as separate items of the file, not from the summary properties, so
// they can be present even when those had to be replaced by defaults.
void CDocumentInformationView::GetTitle(CMacroArgs&, CMacroValue& result) { SetStringResult(result, values_.title); }
void CDocumentInformationView::GetKeyword(CMacroArgs&, CMacroValue& result) { SetStringResult(result, values_.keyword); }
void CDocumentInformationView::GetAuthor(CMacroArgs&, CMacroValue& result) { TextResult(InformationItem::kAuthor, result); }
void CDocumentInformationView::GetCreatedDate(CMacroArgs&, CMacroValue& result) {
    MomentResult(InformationItem::kCreated, result);
}
void CDocumentInformationView::GetModifier(CMacroArgs&, CMacroValue& result) {
    TextResult(InformationItem::kLastUpdater, result);
}
void CDocumentInformationView::GetModifiedDate(CMacroArgs&, CMacroValue& result) {
    MomentResult(InformationItem::kLastUpdated, result);
}
void CDocumentInformationView::GetModifiedCount(CMacroArgs&, CMacroValue& result) {
    NumberResult(InformationItem::kUpdateCount, result);
}
void CDocumentInformationView::GetEditingTime(CMacroArgs&, CMacroValue& result) {
    // The editing time is a duration, not a moment, so it has its own formatter instead of going
    // through MomentResult.
    std::u16string text;
    static_cast<void>(values_.properties.GetEditingTimeText(text));
    SetStringResult(result, text);
}
void CDocumentInformationView::GetPrintedDate(CMacroArgs&, CMacroValue& result) {
    MomentResult(InformationItem::kLastPrinted, result);
}
void CDocumentInformationView::GetPaperSize(CMacroArgs&, CMacroValue& result) {
    TextResult(InformationItem::kPaperSize, result);
}
void CDocumentInformationView::GetPageCount(CMacroArgs&, CMacroValue& result) {
    NumberResult(InformationItem::kPageCount, result);
}
void CDocumentInformationView::GetCurrentAccessedBy(CMacroArgs&, CMacroValue& result) {
    TextResult(InformationItem::kCurrentEditor, result);
}
// Not the reverse of Editable. A missing file in a writable folder gives 0 here and true there,
// and a new document gives 0 and false.
void CDocumentInformationView::GetReadOnly(CMacroArgs&, CMacroValue& result) { result.SetLong(values_.readOnly ? 1 : 0); }
void CDocumentInformationView::GetEditable(CMacroArgs&, CMacroValue& result) { result.SetBool(values_.editable); }
void CDocumentInformationView::GetFileSystemInfo(CMacroArgs&, CMacroValue& result) { result.SetLong(0); }

}  // namespace vlk
