/*
 * Keeps the values a print dialog edits in one shared keyed array and builds their start values.
 * InitializePrintDialog gathers the saved options, then the paper, document and page setup values,
 * in a fresh array; it copies that over the shared one and then has the dialog reload. From there
 * on, PutPrintDialogArgsProcedure changes single keys and CopyPrintDialogArgs hands out copies.
 * The saved options take another way: they are read and written through the dialog data
 * procedures, not through the shared array.
 */
#include "library/commands/print_dialog_args.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/value_kinds.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"
#include "library/startup/service_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kLabelSheetPaper = 2;
// Upper end for both pages and records; it is a fixed start value, not a count read from the
// document.
constexpr int32_t kLastPage = 10000;

// Never destroyed: the library object empties it at its end.
CMacroValue& ArgsValue() {
    static CMacroValue& value = *new CMacroValue;
    // Makes the array anew when the value holds none, for instance after ClearPrintDialogArgs, so
    // callers may use GetArray() without a null check.
    if (value.GetType() != kelto::macro_type::kArray || !value.GetArray()) value.MakeArray();
    return value;
}

void PutLong(MacroArray& args, const char16_t* key, int32_t value) {
    CMacroValue& slot = args.Slot(std::u16string(key));
    slot.Clear();
    slot.SetLong(value);
}

// A missing element reads as 0, the same as the defaults of SavedPrintOptions.
int32_t OptionElement(const CMacroValue& options, int32_t index) {
    const CMacroValue* element = ArrayElement(options, index);
    return element ? element->ToLong() : 0;
}

void FillFromPaper(MacroArray& args, kelto::CDispatchPart& setup) {
    CMacroValue paperName;
    ReadMember(setup, u"__PaperName", paperName);
    CMacroValue found;
    RequireMember(CallMethodByName(GetPaperInformationsObject(), u"Item", &found,
                                   CMacroArgSpec().SetValueRef(&paperName)));
    const DispatchPtr paper = ObjectOf(found);
    // Without a paper object this is false, and the short circuit keeps the null pointer from
    // being read.
    const bool labels = paper && ReadLongMember(*paper, u"Type") == kLabelSheetPaper;
    PutLong(args, u"IsTack", labels ? 1 : 0);
    if (labels) {
        // Labels on one sheet: 2 across and 5 down give 10. For other paper the key stays absent,
        // and PrintDialogLong then answers 0.
        PutLong(args, u"TackSealMax", ReadLongMember(*paper, u"HCount") * ReadLongMember(*paper, u"VCount"));
    }
}

void FillFromDocument(MacroArray& args, kelto::CDispatchPart& document) {
    const std::u16string mergeFile = ReadTextMember(document, u"PrintMergeFileName");
    PutLong(args, u"IsInsertFile", mergeFile.empty() ? 0 : 1);
    // The file name has an entry only when IsInsertFile is 1, so read that key first.
    if (!mergeFile.empty()) SetTextValue(args.Slot(std::u16string(u"InsertFileName")), mergeFile);

    const DispatchPtr ranges = RequireGlobal(u"Ranges");
    const DispatchPtr cursor = RequireGlobal(u"Cursor");
    // A live selection counts as one more range: no marked range plus a selection gives 1 and so
    // kRanges, while neither gives 0 and kPlain.
    const int32_t rangeCount = ReadLongMember(*ranges, u"Count") + (ReadBoolMember(*cursor, u"AsSelectRange") ? 1 : 0);
    PutLong(args, u"PrintMode", rangeCount != 0 ? print_mode::kRanges : print_mode::kPlain);
}

void FillFromPageSetup(MacroArray& args, kelto::CDispatchPart& setup) {
    PutLong(args, u"InitialPageNumber", ReadLongMember(setup, u"__StartPageNumber"));
    const DispatchPtr decos = RequireObjectProperty(setup, u"__PageDecos");
    CMacroValue first;
    CallDefaultMember(*decos, first, CMacroArgSpec().SetLong(0));
    const DispatchPtr deco = ObjectOf(first);
    // Only the first page decoration is looked at; no decoration, or one whose __Position is 0,
    // gives 0.
    const int32_t addPageNumber = deco && ReadLongMember(*deco, u"__Position") != 0 ? 1 : 0;
    PutLong(args, u"IsAddPageNumber", addPageNumber);
    PutLong(args, u"AddPageNumber", addPageNumber);
    // The sense is turned round: __DoubleLeaf true gives 0.
    PutLong(args, u"IsObjectPage", ReadBoolMember(setup, u"__DoubleLeaf") ? 0 : 1);
    PutLong(args, u"FillRangeMode", 0);
}

}  // namespace

SavedPrintOptions ReadSavedPrintOptions() {
    CMacroValue request;
    request.MakeArray();
    SetTextValue(request.GetArray()->Slot(MacroArray::Key{1}), kPrintDialogDataName);
    CMacroValue data;
    CallProcedure(u"GetDialogData", &data, CMacroArgSpec().SetArray(request.GetArray()));
    const CMacroValue* options = ArrayElement(kelto::Dereferenced(data), 2);
    // Dialog data without an element 2 gives three zeros, as if each option had been saved as 0.
    if (!options) return {};
    return {OptionElement(*options, 1), OptionElement(*options, 2), OptionElement(*options, 3)};
}

void StoreSavedPrintOptions(const SavedPrintOptions& options) {
    CMacroValue data;
    data.MakeArray();
    SetTextValue(data.GetArray()->Slot(MacroArray::Key{1}), kPrintDialogDataName);
    CMacroValue& values = data.GetArray()->Slot(MacroArray::Key{2});
    // Builds {1: name, 2: {1, 2, 3}}. The inner order must stay that of ReadSavedPrintOptions,
    // since the numbers carry no names.
    values.MakeArray();
    values.GetArray()->Slot(MacroArray::Key{1}).SetLong(options.backgroundPrint);
    values.GetArray()->Slot(MacroArray::Key{2}).SetLong(options.postScriptMode);
    values.GetArray()->Slot(MacroArray::Key{3}).SetLong(options.gradationMode);
    CallProcedure(u"SetDialogData", nullptr, CMacroArgSpec().SetArray(data.GetArray()));
}

void InitializePrintDialog(kelto::CDispatchPart* dialog) {
    const SavedPrintOptions saved = ReadSavedPrintOptions();
    // A fresh array: nothing of an earlier document's print (its labels, its merge file, the
    // dialog's last answer) carries over.
    CMacroValue fresh;
    fresh.MakeArray();
    MacroArray& args = *fresh.GetArray();
    PutLong(args, u"From", 1);
    PutLong(args, u"To", kLastPage);
    PutLong(args, u"Copies", 1);
    PutLong(args, u"TackSealPosition", 1);
    PutLong(args, u"FromRecord", 1);
    PutLong(args, u"ToRecord", kLastPage);
    for (const char16_t* key : {u"SimplePrint", u"ReversePrint", u"FieldPrint", u"ObjectPage", u"ZoomIO",
                                u"MasumeColor", u"HOffset", u"VOffset", u"PrintToFile"}) {
        PutLong(args, key, 0);
    }
    // A Boolean value, unlike the zeros above, which are longs.
    args.Slot(std::u16string(u"MasumePrint")).SetBool(0);
    PutLong(args, u"BackGroundPrint", saved.backgroundPrint);
    PutLong(args, u"PostScriptMode", saved.postScriptMode);
    PutLong(args, u"GradationMode", saved.gradationMode);

    const DispatchPtr document = RequireGlobal(u"Document");
    const DispatchPtr setup = RequireObjectProperty(*document, u"PageSetup");
    // Runs before the paper and page setup steps read the setup's members; keep it ahead of them.
    CallPlainMethod(*setup, u"__Initialize");
    FillFromPaper(args, *setup);
    FillFromDocument(args, *document);
    FillFromPageSetup(args, *setup);
    // The shared array is replaced only after every read has succeeded, so an exception on the way
    // leaves the earlier values in place. Reload must follow, or the dialog would reload with the
    // old values.
    ArgsValue().GetArray()->CopyFrom(args);
    if (dialog) CallPlainMethod(*dialog, u"Reload");
}

void CopyPrintDialogArgs(CMacroValue& out) {
    // The caller gets an array of its own, so keys it adds or replaces there do not reach the
    // shared one.
    out.Clear();
    out.MakeArray();
    out.GetArray()->CopyFrom(*ArgsValue().GetArray());
}

// A key that is missing and a key that holds 0 give the same answer.
int32_t PrintDialogLong(const CMacroValue& args, const char16_t* key) {
    const CMacroValue* element = KeyedElement(args, key);
    return element ? element->ToLong() : 0;
}

void ClearPrintDialogArgs() { ArgsValue().Clear(); }

void InitializePrintDialogProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DispatchPtr dialog = ObjectOf(*args.GetItem(0));
    InitializePrintDialog(dialog.Get());
}

void GetPrintDialogArgsProcedure(kelto::CMacroArgs&, CMacroValue& result) { CopyPrintDialogArgs(result); }

void PutPrintDialogArgsProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string key = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    CMacroValue value;
    // The copy is taken before the slot is cleared, so a value that refers to that very slot is
    // not lost. The key is not checked against the known ones.
    kelto::runtime::CopyOwned(value, kelto::Dereferenced(*args.GetItem(1)));
    CMacroValue& slot = ArgsValue().GetArray()->Slot(key);
    slot.Clear();
    kelto::runtime::MoveValue(slot, value);
}

}  // namespace klib
