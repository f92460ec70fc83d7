// The helpers of the numbering, page-reference and footnote format objects (see
// link_format_support.h).

#include "control/automation/formats/link_format_support.h"

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/name_record.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_document.h"

namespace vlk::link_format {

// Gives the format objects their way to a control's document and style sheet, and converts between
// macro values and plain strings or arrays. The lookups form a chain from control to document
// model to text document to style sheet, and a null at one step makes the result null. The
// style-name tests build on that chain, so without a style sheet no name but the standard one is
// accepted. For a settings change, OpenUndoStep comes before the change and ApplySettings after
// it.
ITextDocument* TextDocumentOf(CVireonControl& control) {
    IDocumentModel* model = control.GetDocumentModel();
    return model != nullptr ? model->GetTextDocument() : nullptr;
}

CLayoutStyleSheet* StyleSheetOf(CVireonControl& control) {
    ITextDocument* document = TextDocumentOf(control);
    return document != nullptr ? document->GetStyleSheet() : nullptr;
}

bool HasTextStyle(CVireonControl& control, std::u16string_view name) {
    const CLayoutStyleSheet* sheet = StyleSheetOf(control);
    // An empty name never counts as a style, and only a lookup result of exactly 1 counts as
    // found.
    return sheet != nullptr && !name.empty() && sheet->GetTextStyleByName(name, nullptr, nullptr) == 1;
}

std::u16string NameOrFallback(CVireonControl& control, std::u16string_view name, std::u16string_view fallback) {
    // The fallback is returned as given, without testing that a style has it.
    return std::u16string(HasTextStyle(control, name) ? name : fallback);
}

bool IsStyleNameTaken(CVireonControl& control, std::u16string_view name) {
    // The standard name is compared first, so it passes even when the document has no such style.
    return name == kStandardName || HasTextStyle(control, name);
}

void SetControlParent(CVireonControl& control, kelto::CMacroValue& result) {
    if (kelto::CDispatchPart* parent = control.GetKeltoObject()) parent->MakeSelfValue(result);
}

void OpenUndoStep(CVireonControl& control) {
    if (CUndoJournal* journal = control.GetUndoJournal()) journal->StoreUndoStep();
}

void ApplySettings(CVireonControl& control, uint16_t kind, int32_t mode) {
    CNameRecord record(control);
    // The record lives for this one call; kind and flag have to be in place before
    // ApplyFieldSettings uses them.
    record.Kind = kind;
    record.Flags = CNameRecord::kApplyFlag;
    // A caret outside the body and the layout boxes leaves the fields to the next update.
    static_cast<void>(record.ApplyFieldSettings(mode));
}

std::u16string TextOf(const kelto::CMacroValue& value) {
    kelto::CMacroString text;
    value.ToString(text);
    return std::u16string(text.View());
}

void SetText(kelto::CMacroValue& result, std::u16string_view text) {
    kelto::CMacroString holder;
    // The length is passed along because a string view need not end in a null character.
    holder.AppendChars(text.data(), static_cast<uint32_t>(text.size()));
    result.SetString(holder);
}

std::vector<const kelto::CMacroValue*> ArrayElements(const kelto::CMacroValue& value) {
    std::vector<const kelto::CMacroValue*> elements;
    const kelto::MacroArray* array = value.GetType() == kelto::macro_type::kArray ? value.GetArray() : nullptr;
    if (array == nullptr) return elements;
    elements.reserve(array->Count());
    // Collects pointers to the array's own elements, not copies, and drops the keys.
    array->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) { elements.push_back(&element); });
    return elements;
}

bool PutArray(kelto::CMacroArgs& args, kelto::CMacroValue& holder) {
    // Tested first because 0 - 1u would wrap round to a huge index.
    if (args.GetCount() == 0) return false;
    // The value put is the last argument: with three arguments it is index 2. The holder may be
    // filled even when the answer is false, since the type is checked afterwards.
    args.GetItemResolved(&holder, args.GetCount() - 1u, kelto::macro_tag::kResolveAll);
    return holder.GetType() == kelto::macro_type::kArray && holder.GetArray() != nullptr;
}

}  // namespace vlk::link_format
