/*
 * Copies character or paragraph attributes from a place the user points at to ranges that were
 * marked before or are requested afterwards. The values read are converted to dialog form and kept
 * inside the dialog's saved data; the paste loads them from there again, so changes saved in
 * between take effect. The paste first cancels attributes of the targets and then sets the copied
 * ones. One flag per kind records whether the copy dialog was confirmed during the copy, which
 * decides how much is cancelled.
 */
#include "library/format/attribute_copy_commands.h"

#include <cstdint>
#include <functional>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attr_appliers.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/format/range_request_call.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr const char16_t* kCopyPointGuidance = u"参照位置を指定して下さい　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
constexpr int32_t kBlockRangeUnit = 5;
constexpr int32_t kCopyPointConfirmed = 1;
constexpr int32_t kParaCopyUnit = 3;
constexpr int32_t kParaCopyCommandType = 254;
// CancelCharAttribute's 26 arguments: 22 and 23 are never cancelled, 26 (the base position)
// always; SetCharAttribute's 32nd is the base position.
constexpr int kCopyCancelCharArguments = 26;
constexpr int kCopySetCharArguments = 32;
// Counted from 0, so positions 21 and 22 are arguments 22 and 23.
constexpr int kCancelKeptFirst = 21;
constexpr int kCancelParaCopyArguments = 12;

// The range unit the character copy's request starts from; 0 until its first run.
int32_t g_charCopyRangeUnit = 0;
// The copy dialog was confirmed during the current copy.
bool g_charCopyDialogUsed = false;
// Each flag is cleared when a copy of its kind starts and set when its copy dialog is confirmed;
// the paste reads it to decide what to cancel.
bool g_paraCopyDialogUsed = false;

// What the character and the paragraph copy do differently.
struct CopyKind {
    const char16_t* dialog;
    const char16_t* placeMember;  // of the document: where the attributes are read
    const char16_t* readMethod;
    const char16_t* conversion;
    const char16_t* copyDialogProcedure;
    int32_t copyDialogKey;
    int32_t pointKind;  // the command kind the pointed place is checked for
    bool paragraph;
};
constexpr CopyKind kCharCopy = {u"属性01",      u"CurrentCharacter", u"GetCharAttribute", u"CnvCharAttrApToDlg",
                                u"OpenChrAttrCpyDlg", 512,              200,                false};
constexpr CopyKind kParaCopy = {u"属性02",      u"CurrentParagraph", u"GetParaAttribute", u"CnvParaAttrApToDlg",
                                u"OpenPrgAttrCpyDlg", 515,              201,                true};

// Element k of an array value, made an array itself when it is not one.
CMacroValue& ArrayElement(CMacroValue& array, int32_t k) {
    if (array.GetType() != kelto::macro_type::kArray || !array.GetArray()) array.MakeArray();
    return array.GetArray()->Slot(MacroArray::Key{k});
}

// Gives null both for a value that is no array and for a key that is absent. The pointer leads
// into the array, so it holds only as long as that array and its element do.
const CMacroValue* FindElement(const CMacroValue& array, const MacroArray::Key& key) {
    const CMacroValue& resolved = kelto::Dereferenced(array);
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) return nullptr;
    const CMacroValue* found = resolved.GetArray()->Find(key);
    return found ? &kelto::Dereferenced(*found) : nullptr;
}

// The saved data of the dialog into `copy`, writable.
void SavedDataOf(const CopyKind& kind, CMacroValue& copy) {
    CMacroValue data;
    GetDialogData(kind.dialog, data);
    // The answer may be a reference, and callers change elements of their result, so the value
    // behind it is copied out. Data that is no array becomes an empty array.
    copy.Copy(kelto::Dereferenced(data));
    if (copy.GetType() != kelto::macro_type::kArray || !copy.GetArray()) copy.MakeArray();
}

void SaveData(CMacroValue& data) { CallProcedure(u"SetDialogData", nullptr, CMacroArgSpec().SetValueRef(&data)); }

// Document changes forbidden while the user points at the place to copy from, allowed again on
// every way out.
class ChangesForbidden {
public:
    ChangesForbidden() { CallProcedure(u"ForbidChangeDocument", nullptr, CMacroArgSpec().SetBool(1)); }
    // A destructor that throws while another exception is unwinding would end the program, so a
    // failure here is swallowed and its macro error reset.
    ~ChangesForbidden() {
        try {
            CallProcedure(u"ForbidChangeDocument", nullptr, CMacroArgSpec().SetBool(0));
        } catch (...) {
            kelto::ResetMacroError();
        }
    }
    ChangesForbidden(const ChangesForbidden&) = delete;
    ChangesForbidden& operator=(const ChangesForbidden&) = delete;
};

int32_t PointAtCopySource(const CopyKind& kind) {
    // Lives until the return, so the ban covers the key mode and the pointing and is lifted before
    // the attributes are read.
    const ChangesForbidden forbidden;
    SetKeyTableMode(kPointingKeyMode);
    CMacroValue point;
    CallProcedure(u"XVLTLPOINTQQ", &point, CMacroArgSpec().SetWide(kCopyPointGuidance), CMacroArgSpec().SetLong(1),
                  kind.paragraph ? CMacroArgSpec() : CMacroArgSpec().SetBool(0), CMacroArgSpec().SetLong(kind.pointKind),
                  CMacroArgSpec());
    return kelto::Dereferenced(point).ToLong();
}

// The attributes of the place read into `values` and `references`; the method's answer.
bool ReadPlaceAttributes(const CopyKind& kind, CMacroValue& values, CMacroValue& references) {
    const plat::ComPtr<kelto::CDispatchPart> place = RequireObjectProperty(*RequireGlobal(u"Document"), kind.placeMember);
    const plat::ComPtr<kelto::CDispatchPart> style = RequireObjectProperty(*place, u"Style");
    CMacroValue answer;
    // Both go by reference, so what the method writes reaches the caller: `values` takes the
    // attributes, and `references` is what PasteKept consults to tell whether the base position is
    // determined.
    RequireMember(CallMethodByName(*style, kind.readMethod, &answer, CMacroArgSpec().SetValueRef(&values),
                                   CMacroArgSpec().SetValueRef(&references)));
    return kelto::Dereferenced(answer).ToBool();
}

// The values read turned into the dialog's values and kept as element 3 of the saved further
// values, where the paste takes them from.
void KeepCopiedValues(const CopyKind& kind, CMacroValue& values, CMacroValue& references) {
    CMacroValue data;
    SavedDataOf(kind, data);
    CMacroValue dialogValues;
    // The conversion starts from the dialog values already saved and receives them by reference,
    // so its results are written into this copy.
    if (const CMacroValue* saved = FindElement(data, MacroArray::Key{2})) dialogValues.Copy(*saved);
    if (dialogValues.GetType() != kelto::macro_type::kArray || !dialogValues.GetArray()) dialogValues.MakeArray();
    if (values.GetType() != kelto::macro_type::kArray || !values.GetArray()) values.MakeArray();
    if (references.GetType() != kelto::macro_type::kArray || !references.GetArray()) references.MakeArray();
    const kelto::CMacroString conversion = kelto::CMacroString::ConstructFromWide(kind.conversion);
    const CMacroArgSpec dialogArg = CMacroArgSpec().SetValueRef(&dialogValues);
    const CMacroArgSpec valuesArg = CMacroArgSpec().SetArray(values.GetArray());
    const CMacroArgSpec referencesArg = CMacroArgSpec().SetArray(references.GetArray());
    const CMacroArgSpec* list[] = {&dialogArg, &valuesArg, &referencesArg};
    CallProcedureV(conversion, nullptr, ArgSpecList(list, 3));
    CMacroValue further;
    if (const CMacroValue* saved = FindElement(dialogValues, MacroArray::Key{3})) further.Copy(*saved);
    if (further.GetType() != kelto::macro_type::kArray || !further.GetArray()) further.MakeArray();
    // The copied values end up in element 3 of the data, then element 3 again. CopiedValues
    // follows the same path, so both have to change together.
    ArrayElement(further, 3).Copy(dialogValues);
    ArrayElement(data, 3).Copy(further);
    SaveData(data);
}

// The copied values kept by KeepCopiedValues, as last saved, into `copied`.
void CopiedValues(const CopyKind& kind, CMacroValue& copied) {
    CMacroValue data;
    SavedDataOf(kind, data);
    if (const CMacroValue* further = FindElement(data, MacroArray::Key{3})) {
        if (const CMacroValue* values = FindElement(*further, MacroArray::Key{3})) copied.Copy(*values);
    }
}

bool FirstRangeIsBlock(kelto::CDispatchPart& ranges) {
    if (RequireLongProperty(ranges, u"Count") < 1) return false;
    CMacroValue range;
    RequireMember(CallMethodByName(ranges, u"Item", &range, CMacroArgSpec().SetShort(1)));
    return RequireLongProperty(*RequireObject(range), u"Unit") == kBlockRangeUnit;
}

void EndAtLastRange(kelto::CDispatchPart& ranges) {
    const int32_t count = RequireLongProperty(ranges, u"Count");
    if (count < 1) return;
    CMacroValue range;
    RequireMember(CallMethodByName(ranges, u"Item", &range, CMacroArgSpec().SetShort(count)));
    RequireMember(CallMethodByName(*RequireObject(range), u"EndOfRange", nullptr));
}

int32_t AskForCopyTargets(const CopyKind& kind) {
    // Names the procedure that opens the copy dialog while the request waits, which is how the
    // dialog can be confirmed in the middle of a copy and its flag set.
    CallProcedure(u"SetKeyTableAssignEx", nullptr, CMacroArgSpec().SetLong(kind.copyDialogKey),
                  CMacroArgSpec().SetWide(kind.copyDialogProcedure));
    if (kind.paragraph) {
        return RequestRanges(kParaCopyUnit, {kParaCopyUnit},
                             {QueryLong(1), kQueryEmpty, kQueryEmpty, kQueryEmpty, QueryLong(kParaCopyCommandType),
                              kQueryEmpty, kQueryEmpty, kQueryEmpty, kQueryEmpty, QueryBool(false)});
    }
    // Starts the request in the unit kept from the previous run and keeps the one chosen
    // afterwards, whatever the answer. Unit 5 is not offered here.
    CallProcedure(u"SetRangeUnit", nullptr, CMacroArgSpec().SetLong(g_charCopyRangeUnit));
    const int32_t answer = RequestRanges(g_charCopyRangeUnit, {1, 2},
                                         {QueryLong(1), kQueryEmpty, kQueryEmpty, kQueryEmpty,
                                          QueryLong(kAttributeCommandType), kQueryEmpty, kQueryEmpty, kQueryEmpty,
                                          kQueryEmpty, QueryBool(false)});
    g_charCopyRangeUnit = CurrentRangeUnit();
    return answer;
}

// A paragraph paste uses only the kept values. For characters the base position comes straight
// from what was read: a reference of 0 with position 2 sets 2, and a nonzero or missing reference
// leaves the base position unset.
void PasteKept(const CopyKind& kind, const CMacroValue& values, const CMacroValue& references) {
    CMacroValue copied;
    CopiedValues(kind, copied);
    if (kind.paragraph) {
        PasteCopiedParaAttr(copied);
        return;
    }
    const MacroArray::Key basePosition{std::u16string(u"BasePosition")};
    const CMacroValue* reference = FindElement(references, basePosition);
    const CMacroValue* position = FindElement(values, basePosition);
    // A base position the reading left without a determined value is not set.
    PasteCopiedCharAttr(copied, !reference || reference->ToLong() != 0, position ? position->ToLong() : 0);
}

void RunCopy(const CopyKind& kind, std::u16string_view commandName) {
    const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
    const plat::ComPtr<kelto::CDispatchPart> window = RequireGlobal(u"Window");
    const plat::ComPtr<kelto::CDispatchPart> cursor = RequireGlobal(u"Cursor");
    RunCommandSteps(
        [&] {
            ShowCommandHistory(commandName);
            if (kind.paragraph) {
                g_paraCopyDialogUsed = false;
            } else {
                if (g_charCopyRangeUnit == 0) g_charCopyRangeUnit = 1;
                g_charCopyDialogUsed = false;
            }
            int32_t marked = MarkedRangeCount(*ranges, *cursor);
            int32_t answer = 0;
            if (marked > 0) {
                // Run first because it turns a plain selection into a range, which the tests below
                // then find in the collection.
                answer = kind.paragraph ? CheckMarkedRanges(kParaCopyUnit, 0) : CheckMarkedRanges(1, kAttributeCommandType);
                if (marked == 1 && FirstRangeIsBlock(*ranges)) {
                    // A single block range is not taken as a target: it is released and the count
                    // set to 0, so that ranges are requested after the pointing.
                    EndRangeMode();
                    RequireMember(CallMethodByName(*ranges, u"Release", nullptr, CMacroArgSpec()));
                    marked = 0;
                } else if (marked >= 2 && ShowRefusalOverRanges(*ranges, true) != 0) {
                    EndRangeMode();
                    HideCommandHistory();
                    return;
                }
            }
            CMacroValue values;
            CMacroValue references;
            // The attributes are read only after a confirmed point. When either step answers no,
            // nothing is saved or pasted, and marked ranges just have their mode ended.
            const bool read =
                PointAtCopySource(kind) == kCopyPointConfirmed && ReadPlaceAttributes(kind, values, references);
            if (read) {
                // Must come before the request, because the copy dialog can be opened there and
                // works on the saved data, and before the paste, which reads it.
                KeepCopiedValues(kind, values, references);
                if (marked > 0) {
                    EndAtLastRange(*ranges);
                } else {
                    answer = AskForCopyTargets(kind);
                }
                if (answer == kRangesStand) {
                    ApplyGrouped(*window, *ranges, true, [&] { PasteKept(kind, values, references); });
                }
            }
            // The mode needs ending when a request ran, which `read` implies if nothing was
            // marked, or when ranges were marked. A released block has already had its mode ended
            // and counts as unmarked.
            if (read || marked > 0) EndRangeMode();
            HideCommandHistory();
        },
        [&] { ResetAfterFailure(*window, *ranges, false); }, nullptr);
}

void OpenCopyDialog(const CopyKind& kind, bool& used) {
    CMacroValue data;
    SavedDataOf(kind, data);
    CMacroValue further;
    // The further values are copied, changed and put back, so the copied attributes kept in their
    // element 3 survive. Saving comes before opening, so that the changes are in the saved data
    // when the dialog starts.
    if (const CMacroValue* saved = FindElement(data, MacroArray::Key{3})) further.Copy(*saved);
    ArrayElement(further, 2).SetLong(2);
    ArrayElement(further, 11).SetBool(0);
    ArrayElement(data, 3).Copy(further);
    SaveData(data);
    // A later cancelled dialog does not clear the flag, so one confirmation counts for the whole
    // copy.
    if (OpenDialog(kind.dialog) == kDialogConfirmed) used = true;
}

// The paste's walk over the marked ranges, without a record.
void OnEveryRange(const char16_t* member, const std::function<void(kelto::CDispatchPart&)>& apply) {
    const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
    // The count is taken once, so `apply` must not add or remove ranges.
    const int32_t count = RequireLongProperty(*ranges, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue range;
        RequireMember(CallMethodByName(*ranges, u"Item", &range, CMacroArgSpec().SetShort(i)));
        apply(*RequireObjectProperty(*RequireObject(range), member));
    }
}

}  // namespace

void CopyCharAttributes(std::u16string_view commandName) { RunCopy(kCharCopy, commandName); }

void CopyParaAttributes(std::u16string_view commandName) { RunCopy(kParaCopy, commandName); }

void OpenCharCopyDialog() { OpenCopyDialog(kCharCopy, g_charCopyDialogUsed); }

void OpenParaCopyDialog() { OpenCopyDialog(kParaCopy, g_paraCopyDialogUsed); }

void PasteCopiedCharAttr(const CMacroValue& values, bool basePositionUndetermined, int32_t basePosition) {
    const HeldWaitCursor wait(true);
    StyleArguments cancel(kCopyCancelCharArguments);
    for (int position = 0; position < kCopyCancelCharArguments; ++position) {
        // When the dialog was not confirmed, all arguments but 22 and 23 are true; when it was,
        // only the last one is.
        const bool kept = position == kCancelKeptFirst || position == kCancelKeptFirst + 1;
        cancel.Bool(position, position == kCopyCancelCharArguments - 1 || (!kept && !g_charCopyDialogUsed));
    }
    // Cancelling runs over all ranges before anything is set, since cancelling later would remove
    // the new attributes.
    OnEveryRange(u"CharStyle", [&](kelto::CDispatchPart& style) { cancel.Call(style, u"CancelCharAttribute"); });
    CMacroValue attributes;
    CMacroValue given;
    given.Copy(kelto::Dereferenced(values));
    CallProcedure(u"__ReplaceCharAttr", &attributes, CMacroArgSpec().SetValueRef(&given));
    StyleArguments set(kCopySetCharArguments);
    FillCharSetArguments(attributes, set);
    // Written after the general fill, at position 31 counted from 0, the last of the 32 arguments.
    if (!basePositionUndetermined) set.Long(kCopySetCharArguments - 1, basePosition);
    OnEveryRange(u"CharStyle", [&](kelto::CDispatchPart& style) { set.Call(style, u"SetCharAttribute"); });
}

void PasteCopiedParaAttr(const CMacroValue& values) {
    const HeldWaitCursor wait(true);
    const bool cancelOwn = !g_paraCopyDialogUsed;
    StyleArguments cancel(kCancelParaCopyArguments);
    // All twelve switches share one value, true unless the dialog was confirmed. The call is made
    // with false as well.
    for (int position = 0; position < kCancelParaCopyArguments; ++position) cancel.Bool(position, cancelOwn);
    OnEveryRange(u"Paragraph", [&](kelto::CDispatchPart& paragraph) {
        cancel.Call(paragraph, u"CancelParaAttribute");
        const plat::ComPtr<kelto::CDispatchPart> style = RequireObjectProperty(paragraph, u"CharStyle");
        // The character size gets the same switch, separately from the twelve, through the
        // paragraph's character style.
        RequireMember(PutPropertyByName(*style, u"CharSize", CMacroArgSpec().SetLong(2),
                                        CMacroArgSpec().SetBool(cancelOwn ? 1 : 0)));
    });
    CMacroValue apply;
    // The applier takes one array, with true in element 1 and the values in element 2. It runs
    // after the cancelling, so the copied values remain.
    ArrayElement(apply, 1).SetBool(1);
    ArrayElement(apply, 2).Copy(kelto::Dereferenced(values));
    ApplyParaAttrDlgValues(apply);
}

void CharAttributeCopyProcedure(kelto::CMacroArgs& args, CMacroValue&) { CopyCharAttributes(TextOf(*args.GetItem(0))); }

void ParaAttributeCopyProcedure(kelto::CMacroArgs& args, CMacroValue&) { CopyParaAttributes(TextOf(*args.GetItem(0))); }

void OpenCharCopyDialogProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenCharCopyDialog(); }

void OpenParaCopyDialogProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenParaCopyDialog(); }

}  // namespace klib
