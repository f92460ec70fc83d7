/*
 * Connects the field dialogs to the document's print-merge data through late-bound calls on dialog
 * controls and macro procedures. One procedure runs the file dialog and starts the merge, one
 * fills a dialog with the file name and its items, one fills a pair of placement lists, and one
 * turns a query's button into a result number. The list procedures add their texts first and set
 * the focus last, and they skip controls that cannot be found.
 */
#include "library/insert/field_merge_items.h"

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/insert/field_kinds.h"
#include "library/messages/coded_message_box.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

namespace {

constexpr const char16_t* kMergeFileDialog = u"差込FILE";
constexpr const char16_t* kNoMergeFile = u"なし";
constexpr int32_t kPlaceholderItems = 9;
constexpr int32_t kSystemRegistryQuery = 16980824;
constexpr int32_t kFirstQueryButton = 4;
constexpr const char16_t* kAssignments[] = {u"割付なし", u"均等割付", u"密着割付"};
constexpr const char16_t* kPositions[] = {u"左詰め", u"中央", u"右詰め"};

void AddToList(kelto::CDispatchPart& list, const std::u16string& text) {
    static_cast<void>(CallMethodByName(list, u"AddTail", nullptr, CMacroArgSpec().SetWide(text.c_str())));
}

void FocusList(kelto::CDispatchPart& list, int32_t index) {
    static_cast<void>(CallMethodByName(list, u"SetFocusIndex", nullptr, CMacroArgSpec().SetLong(index)));
}

std::u16string Decimal(int32_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void GetPrintMergeFileNameProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    CMacroValue answer;
    CallProcedure(u"OpenDialog", &answer, CMacroArgSpec().SetWide(kMergeFileDialog), CMacroArgSpec());
    const int32_t chosen = FieldNumber(&answer);
    // Only answer 0 reads the dialog's saved data and starts the merge; any other answer goes back
    // to the caller with nothing done.
    if (chosen == 0) {
        CMacroValue data;
        ReadFieldDialog(kMergeFileDialog, data);
        CallProcedure(u"EXECUTEDOCUMENTPRINTMERGE", nullptr, CMacroArgSpec().SetValueRef(&data));
    }
    result.SetLong(chosen);
}

void EntryPrintMergeFieldProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> name = ObjectOf(*args.GetItem(0));
    const plat::ComPtr<kelto::CDispatchPart> list = ObjectOf(*args.GetItem(1));
    const int32_t selection = FieldNumber(args.GetItem(2));
    const plat::ComPtr<kelto::CDispatchPart> document = GetGlobalObject(u"Document");
    // No document counts as no file name, so the code below takes the same path for both.
    const std::u16string fileName = document ? TextMemberOf(*document, u"PrintMergeFileName") : std::u16string();
    std::u16string shown = kNoMergeFile;
    if (!fileName.empty() && name) {
        CMacroValue shortened;
        // The shortening is given the static's own width, which is why it needs the control and is
        // skipped when there is none.
        CallProcedure(u"FILERGETSHORTENEDFULLNAME", &shortened, CMacroArgSpec().SetWide(fileName.c_str()),
                      CMacroArgSpec().SetLong(LongMemberOf(*name, u"Width")));
        shown = TextOf(shortened);
    }
    if (name) PutTextMember(*name, u"Caption", shown);
    // The name and the list are independent: a missing static does not stop the list from being
    // filled, and a missing list still leaves the caption set.
    if (!list) return;
    static_cast<void>(CallMethodByName(*list, u"RemoveAll", nullptr));
    int32_t count = 0;
    if (!fileName.empty()) {
        CMacroValue items;
        if (document) static_cast<void>(GetPropertyByName(*document, u"MergeFieldIndex", items));
        for (const std::u16string& item : TextsOfArray(items)) AddToList(*list, item);
        const CMacroValue& resolved = kelto::Dereferenced(items);
        // Anything but an array counts as no items, which keeps the focus limit below at 0.
        count = resolved.GetType() == kelto::macro_type::kArray && resolved.GetArray()
                    ? static_cast<int32_t>(resolved.GetArray()->Count())
                    : 0;
    } else {
        for (char16_t digit = u'１'; digit < u'１' + kPlaceholderItems; ++digit) AddToList(*list, std::u16string(u"項目") + digit);
        count = kPlaceholderItems;
    }
    // The focus is kept within the filled list: with nine items, 12 becomes 9 and -1 becomes 1,
    // while 0 is passed on unchanged.
    FocusList(*list, selection < 0 ? 1 : selection > count ? count : selection);
}

void EntryKindOfPositioningProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> dialog = ObjectOf(*args.GetItem(0));
    if (!dialog) return;
    const int32_t first = FieldNumber(args.GetItem(1));
    const int32_t selections[2] = {FieldNumber(args.GetItem(2)), FieldNumber(args.GetItem(3))};
    for (int32_t k = 0; k < 2; ++k) {
        // The two lists must have consecutive numbers: a first number of 3 fills DropDownList3
        // with assignments and DropDownList4 with positions.
        const std::u16string name = u"DropDownList" + Decimal(first + k);
        CMacroValue control;
        // Moves on rather than returning, so the second list is still filled when the first is
        // missing.
        if (!GetPropertyByName(*dialog, u"Controls", control, CMacroArgSpec().SetWide(name.c_str()))) continue;
        const plat::ComPtr<kelto::CDispatchPart> list = ObjectOf(control);
        if (!list) continue;
        const auto& labels = k == 0 ? kAssignments : kPositions;
        // Labels are appended to whatever the list already holds; unlike the merge item list, it
        // is not emptied first.
        for (const char16_t* label : labels) AddToList(*list, label);
        FocusList(*list, selections[k]);
    }
}

void OpenSystemRegistryDialogProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    // Turns the button number into a result from 0: button 4 gives 0 and button 5 gives 1.
    result.SetLong(ShowQueryByCode(kSystemRegistryQuery, nullptr, 1, 0) - kFirstQueryButton);
}

}  // namespace klib
