/*
 * Turns the saved values of a field dialog into one late-bound call that sets or changes a field,
 * then records it if a macro is being recorded. The kind picks the dialog and the row of kMembers;
 * the mode picks the target, either the first range or, for other modes, Edit. ApplyFieldOfKind
 * does this work for every procedure here. ApplySelectedField takes the kind from the saved
 * setting and adds the dispelling of WorkPlace and the reporting of host errors, which the
 * single-kind procedures do not.
 */
#include "library/insert/field_apply.h"

#include <string>
#include <vector>

#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/insert/field_kinds.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace {

struct FieldMembers {
    const char16_t* set;
    const char16_t* change;
    int32_t recordOnRange;   // the statement of modes 0 and 1
    int32_t recordAtCursor;  // the statement of the other modes
};

// Rows stand in the order of the kind numbers, since a kind's row is found at kind - 1.
constexpr FieldMembers kMembers[kFieldKindCount] = {
    {u"SetCharacterField", u"ChangeCharacterField", 1058, 1072},
    {u"SetNumeralField", u"ChangeNumeralField", 1065, 1074},
    {u"SetDateField", u"ChangeDateField", 1060, 1073},
    {u"SetTimeField", u"ChangeTimeField", 1068, 1075},
    {u"SetPageNumberField", u"ChangePageNumberField", 1082, 1084},
    {u"SetDocumentInfoField", u"ChangeDocumentInfoField", 1049, 1070},
};

// The dialog value numbers in the recorded statement's order: placement and print-merge
// insertion setting, the kind's own values, the print-merge item last (kinds 1-4); the values in
// their order for page numbers and document information. The control itself takes the values
// in the dialog's order, the print-merge item right after the insertion setting.
std::vector<int32_t> RecordedOrder(int32_t kind) {
    const auto count = static_cast<int32_t>(FieldKindOf(kind)->values.size());
    std::vector<int32_t> order;
    if (kind >= kPageNumberField) {
        for (int32_t k = 1; k <= count; ++k) order.push_back(k);
        return order;
    }
    // The print-merge item, value 4, moves to the end: six values are recorded as 1, 2, 3, 5, 6,
    // 4. The 4 is added without a check, so these kinds must have at least four values.
    order = {1, 2, 3};
    for (int32_t k = 5; k <= count; ++k) order.push_back(k);
    order.push_back(4);
    return order;
}

std::u16string PageNumberDecoration() {
    const plat::ComPtr<kelto::CDispatchPart> setup = ObjectOnGlobal(u"Document", u"PageSetup");
    return setup ? TextMemberOf(*setup, u"PageNumberDecoration") : std::u16string();
}

// `numbers`: the kind's number values by dialog value number (from 1).
void RecordField(int32_t kind, int32_t mode, const std::vector<int32_t>& numbers, const std::u16string& itemName) {
    const FieldMembers& members = kMembers[kind - 1];
    const bool onRange = mode == kSetFieldOnRange || mode == kChangeFieldOfRange;
    RecordElements elements;
    int32_t k = 1;
    // Only the range statement carries the mode, one higher than here, so 0 is recorded as 1. In
    // the cursor statement the later elements therefore start one place earlier, which is why k is
    // counted instead of fixed.
    if (onRange) elements.Long(k++, mode + 1);
    if (kind == kDocInfoField) elements.Text(k++, itemName);
    for (const int32_t number : RecordedOrder(kind)) {
        // Value 3 of document information is the item name. It was recorded as text above and has
        // no entry in numbers, so it must be skipped here.
        if (kind != kDocInfoField || number != 3) elements.Long(k++, numbers[static_cast<size_t>(number - 1)]);
    }
    // The decoration is no dialog value; it is read from the document at the time of recording and
    // is empty when there is no page setup.
    if (kind == kPageNumberField) elements.Text(k, PageNumberDecoration());
    RecordStatement(onRange ? members.recordOnRange : members.recordAtCursor, elements.Array());
}

}  // namespace

void ApplyFieldOfKind(int32_t kind, int32_t mode) {
    const FieldKind* fieldKind = FieldKindOf(kind);
    // This test also protects the kMembers lookups, because kind - 1 is used there without a
    // further check.
    if (!fieldKind) return;
    CMacroValue item;
    {
        const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
        // The first range is asked for in every mode, but the result has to be an object only
        // where a range mode uses it below.
        RequireMember(CallMethodByName(*ranges, u"Item", &item, CMacroArgSpec().SetLong(1)));
    }
    CMacroValue data;
    ReadFieldDialog(fieldKind->dialog, data);
    const CMacroValue& saved = kelto::Dereferenced(data);
    std::vector<int32_t> numbers;
    std::u16string itemName;
    const auto count = static_cast<int32_t>(fieldKind->values.size());
    for (int32_t k = 1; k <= count; ++k) {
        if (kind == kDocInfoField && k == 3) {
            const CMacroValue* values = ArrayElement(saved, 2);
            const CMacroValue* name = values ? ArrayElement(*values, 3) : nullptr;
            // A missing value array, a missing element or one that is not text gives an empty name
            // instead of an error.
            itemName = name && IsTextValue(*name) ? TextOf(*name) : std::u16string();
        } else {
            numbers.push_back(FieldDialogLong(saved, k));
        }
    }
    std::vector<CMacroArgSpec> specs;
    specs.reserve(numbers.size() + 2);
    // The call takes the keyword, then the numbers in dialog order, then the item name for
    // document information. Dialog values 1 and 2 with a name thus become keyword, 1, 2, name.
    specs.push_back(CMacroArgSpec().SetWide(fieldKind->keyword));
    for (const int32_t number : numbers) specs.push_back(CMacroArgSpec().SetLong(number));
    if (kind == kDocInfoField) specs.push_back(CMacroArgSpec().SetWide(itemName.c_str()));
    std::vector<const CMacroArgSpec*> list;
    // Pointers are taken only after specs has its last element, since a push_back that outgrew the
    // reserved space would move the elements and leave the pointers dangling.
    for (const CMacroArgSpec& spec : specs) list.push_back(&spec);
    const ArgSpecList arguments(list.data(), list.size());

    const FieldMembers& members = kMembers[kind - 1];
    if (mode == kSetFieldOnRange || mode == kChangeFieldOfRange) {
        const plat::ComPtr<kelto::CDispatchPart> range = RequireObject(item);
        RequireMember(CallMethodByNameV(*range, mode == kSetFieldOnRange ? members.set : members.change, nullptr, arguments));
    } else {
        // Away from the range modes there is no setting call: the kind's change method is used on
        // Edit.
        const plat::ComPtr<kelto::CDispatchPart> edit = RequireGlobal(u"Edit");
        RequireMember(CallMethodByNameV(*edit, members.change, nullptr, arguments));
    }
    // Recording comes after the call, so a call that raises an error leaves no statement behind.
    if (IsRecording()) RecordField(kind, mode, numbers, itemName);
}

void ApplySelectedField(int32_t mode) {
    const bool done = RunReportingHostErrors([&] {
        kelto::CDispatchPart* application = PeekApplication();
        // Raised inside the guarded block, so that a missing application is handled like a failure
        // of the steps below.
        if (!application) RaiseMissingMember();
        CallPlainMethod(*RequireObjectProperty(*application, u"WorkPlace"), u"Dispel");
        ApplyFieldOfKind(SavedFieldKind(), mode);
    });
    if (!done) CallProcedure(u"ErrorMsgBoxException", nullptr);
}

void SetFieldSubProcedure(kelto::CMacroArgs& args, CMacroValue&) { ApplySelectedField(FieldNumber(args.GetItem(0))); }
// The procedures from here on fix the kind themselves and take only the mode from the caller; the
// saved kind is not consulted.
void SetCharacterFieldProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ApplyFieldOfKind(kCharacterField, FieldNumber(args.GetItem(0)));
}
void SetNumeralFieldProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ApplyFieldOfKind(kNumeralField, FieldNumber(args.GetItem(0)));
}
void SetDateFieldProcedure(kelto::CMacroArgs& args, CMacroValue&) { ApplyFieldOfKind(kDateField, FieldNumber(args.GetItem(0))); }
void SetTimeFieldProcedure(kelto::CMacroArgs& args, CMacroValue&) { ApplyFieldOfKind(kTimeField, FieldNumber(args.GetItem(0))); }
void SetPageNumberFieldProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ApplyFieldOfKind(kPageNumberField, FieldNumber(args.GetItem(0)));
}

}  // namespace klib
