// The summary members of the document-information object: the open file's information as its
// last save left it.

#include "host/objects/document_information_object.h"
#include "host/objects/host_value.h"

namespace khost {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using plat::InformationItem;

// A failed read gives "", the same answer as with no file open, so the caller cannot tell the two
// apart.
void CDocumentInformationObject::TextResult(InformationItem item, CMacroValue& result) const {
    std::u16string text;
    if (plat::Failed(summary_.information.GetText(item, text))) text.clear();
    SetResultText(result, text);
}

// A failed read gives 0, which looks the same as a stored 0.
void CDocumentInformationObject::NumberResult(InformationItem item, CMacroValue& result) const {
    int32_t number = 0;
    if (plat::Failed(summary_.information.GetNumber(item, number))) number = 0;
    result.SetLong(number);
}

// Like the other members here, this reads summary_, which OpenPath fills once per open; nothing in
// these getters refreshes it.
void CDocumentInformationObject::GetName(CMacroArgs&, CMacroValue& result) {
    TextResult(InformationItem::kFileName, result);
}
void CDocumentInformationObject::GetPath(CMacroArgs&, CMacroValue& result) {
    TextResult(InformationItem::kFolderName, result);
}
void CDocumentInformationObject::GetAuthor(CMacroArgs&, CMacroValue& result) {
    TextResult(InformationItem::kAuthor, result);
}
void CDocumentInformationObject::GetCreatedDate(CMacroArgs&, CMacroValue& result) {
    SetResultText(result, plat::MomentText(summary_.information, InformationItem::kCreated));
}
// Title and keyword are plain fields of summary_, not items of its information, so there is no
// failed read to handle.
void CDocumentInformationObject::GetTitle(CMacroArgs&, CMacroValue& result) { SetResultText(result, summary_.title); }
void CDocumentInformationObject::GetKeyword(CMacroArgs&, CMacroValue& result) {
    SetResultText(result, summary_.keyword);
}
void CDocumentInformationObject::GetModifier(CMacroArgs&, CMacroValue& result) {
    TextResult(InformationItem::kLastUpdater, result);
}
void CDocumentInformationObject::GetModifiedDate(CMacroArgs&, CMacroValue& result) {
    // kLastUpdated is a moment and needs MomentText, while kLastUpdater in GetModifier is a text
    // item; the names differ by one letter.
    SetResultText(result, plat::MomentText(summary_.information, InformationItem::kLastUpdated));
}
void CDocumentInformationObject::GetModifiedCount(CMacroArgs&, CMacroValue& result) {
    NumberResult(InformationItem::kUpdateCount, result);
}
void CDocumentInformationObject::GetEditingTime(CMacroArgs&, CMacroValue& result) {
    std::u16string text;
    // Checks file_ itself, so the answer is "" with no file open even if the emptied summary could
    // be formatted as a time.
    if (file_ < 0 || plat::Failed(summary_.information.GetEditingTimeText(text))) text.clear();
    SetResultText(result, text);
}
void CDocumentInformationObject::GetPrintedDate(CMacroArgs&, CMacroValue& result) {
    SetResultText(result, plat::MomentText(summary_.information, InformationItem::kLastPrinted));
}
void CDocumentInformationObject::GetPaperSize(CMacroArgs&, CMacroValue& result) {
    TextResult(InformationItem::kPaperSize, result);
}
// A document never laid out has no page count to show.
void CDocumentInformationObject::GetPageCount(CMacroArgs&, CMacroValue& result) {
    int32_t pages = 0;
    // NumberResult would pass a negative count on to the macro, so the value is read here
    // directly: -1 becomes 0 and 12 stays 12.
    if (plat::Failed(summary_.information.GetNumber(InformationItem::kPageCount, pages)) || pages < 0) pages = 0;
    result.SetLong(pages);
}
void CDocumentInformationObject::GetCurrentAccessedBy(CMacroArgs&, CMacroValue& result) {
    TextResult(InformationItem::kCurrentEditor, result);
}

}  // namespace khost
