// The document's print-merge members: the merge data file of the document's merge items with
// its field count and names (the merge fields shown anew when it changes), the merge-field
// records object, and the checks and the export of version-6 merge table files.

#include <cstddef>
#include <new>
#include <string>

#include "common/runtime/macro_array.h"
#include "control/automation/document/merge_field_records.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/automation_helpers.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/fileio/file_arguments.h"
#include "control/fileio/file_results.h"
#include "control/links/merge_item_list.h"
#include "control/mergedata/v6_merge_table_file.h"
#include "control/window/tiles/pane_state_ops.h"

namespace vlk {

namespace {

// The format argument that asks for the comma-separated reading of a text file.
constexpr int16_t kCommaSeparatedFormat = 2;
constexpr int32_t kChosenFormatKind = CMergeItemList::kChosenFormatKind;
// The longest field name MergeFieldIndex hands out; a data file's longer names are cut.
constexpr size_t kMostFieldNameUnits = 255;

// The merge fields shown anew after their data file changed: their boxes are made again.
void RefreshMergeFields(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    if (CFrameController* frames = model != nullptr ? model->GetFrameController() : nullptr) {
        static_cast<void>(frames->ResetMergeBoxes());
    }
}

// Text of an argument; empty for a missing one, and for a value that is not text.
std::u16string TextArgument(const kelto::CMacroArgs& args, uint32_t index) {
    std::u16string text;
    if (DecodeStringArgument(*args.GetItem(index), text) != file_result::kOk) text.clear();
    return text;
}

}  // namespace

CMergeItemList* CVireonDocument::MergeItems(int32_t create) {
    CDocumentModel* model = GetDocumentModel(control_);
    return model != nullptr ? model->GetMergeItems(create) : nullptr;
}

void CVireonDocument::GetPrintMergeFileName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CMergeItemList* items = MergeItems(0);
    SetStringResult(result, items != nullptr ? items->GetSourcePath() : std::u16string());
}

void CVireonDocument::GetPrintMergeFileFormat(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CMergeItemList* items = MergeItems(0);
    result.SetShort(items != nullptr && items->GetSourceKind() == kChosenFormatKind ? 2 : 1);
}

void CVireonDocument::CallSetPrintMergeFileName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CMergeItemList* items = MergeItems(1);
    if (items == nullptr) return;
    const std::u16string name = TextArgument(args, 0);
    if (name.empty()) {
        const bool hadSource = items->GetSourceKind() != 0;
        items->DropSource();
        if (hadSource) RefreshMergeFields(control_);
        return;
    }
    const bool commaSeparated = args.GetItem(2)->ToShort() == kCommaSeparatedFormat;
    if (items->SetSource(name, TextArgument(args, 1), commaSeparated ? kChosenFormatKind : 0,
                         args.GetItem(3)->ToShort()) == 1) {
        RefreshMergeFields(control_);
    }
}

void CVireonDocument::GetMergeFieldIndexCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CMergeItemList* items = MergeItems(0);
    if (items == nullptr || items->GetSourcePath().empty()) {
        result.SetShort(0);
        return;
    }
    if (!items->HasFetched()) items->FetchFromSource();
    result.SetShort(static_cast<int16_t>(items->GetItemCount()));
}

void CVireonDocument::PutMergeFieldIndexCount(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CMergeItemList* items = MergeItems(0);
    if (items == nullptr) return;
    const int16_t record = args.GetPutValue()->ToShort();
    items->JumpToRecord(record);
    // The panes show the record; its values reach the merge fields as they are drawn.
    static_cast<void>(JumpMergeRecord(control_, record));
}

void CVireonDocument::CallSetMergeCalcOption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (CMergeItemList* items = MergeItems(1)) {
        items->SetCalcOption(TextArgument(args, 0), TextArgument(args, 1), args.GetItem(2)->ToShort());
    }
}

void CVireonDocument::CallGetMergeCalcOption(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CMergeItemList* items = MergeItems(0);
    result.MakeArray();
    kelto::MacroArray& values = *result.GetArray();
    SetStringResult(values.Slot(kFirstArrayIndex), items != nullptr ? items->GetCalcRangeName() : std::u16string());
    SetStringResult(values.Slot(kFirstArrayIndex + 1), items != nullptr ? items->GetCalcRange() : std::u16string());
    values.Slot(kFirstArrayIndex + 2).SetShort(static_cast<int16_t>(items != nullptr ? items->GetCalcTitle() : 0));
}

void CVireonDocument::GetMergeFieldIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CMergeItemList* items = MergeItems(0);
    if (items == nullptr || items->GetSourcePath().empty()) return;
    result.MakeArray();
    kelto::MacroArray& names = *result.GetArray();
    for (int32_t number = 1; number <= items->GetItemCount(); ++number) {
        std::u16string name = items->GetItemName(number);
        if (name.size() > kMostFieldNameUnits) name.resize(kMostFieldNameUnits);
        SetStringResult(names.Slot(number - 1 + kFirstArrayIndex), name);
    }
}

void CVireonDocument::GetMergeFieldRecords(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (mergeFieldRecords_.Get() == nullptr) {
        auto* made = new (std::nothrow) CMergeFieldRecords(control_);
        if (made == nullptr) return;
        mergeFieldRecords_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(mergeFieldRecords_.Get(), kelto::macro_ref::kAddRef);
}

void CVireonDocument::CallCheckV6MergeFilePassword(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(CheckV6MergeFilePassword(TextArgument(args, 0)));
}

void CVireonDocument::CallCheckV6MergeFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(CheckV6MergeFile(TextArgument(args, 0), TextArgument(args, 1)));
}

void CVireonDocument::CallConvertV6MergeFileToCsv(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(ConvertV6MergeFileToCsv(TextArgument(args, 0), TextArgument(args, 1), TextArgument(args, 2)));
}

}  // namespace vlk
