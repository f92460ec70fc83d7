/*
 * Runs the character and the paragraph attribute dialog through one shared command, with the
 * differences held in a small table of kinds. Ranges already marked are checked before the dialog
 * opens; without any, they are asked for after it is confirmed. The saved dialog data links the
 * steps: it is prepared before the dialog opens and read again afterwards to be applied. Ending
 * the range request with the delete key cancels the attributes instead of applying the dialog's
 * values. Only the character command's range unit survives from one run to the next.
 */
#include "library/format/attr_dialog_commands.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attr_appliers.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/dialogs/dialog_units.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_buttons.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr int32_t kFetchAttributesAnswer = 3;
constexpr int32_t kAttributeFetchLibraryKind = 4;
constexpr int32_t kParaWaitingKeyMode = 706;
constexpr int32_t kParaCommandType = 254;
constexpr int32_t kParaRangeUnit = 3;
// Fetching from the document reopens the dialog once per request; a host that never stops
// asking ends the command after this many.
constexpr int32_t kMostReopenings = 100;
constexpr const char16_t* kDefaultSizeMark = u"(標準)";

// What the character and the paragraph command do differently.
struct AttrDialogKind {
    const char16_t* dialog;
    int32_t buttonOfFetch;
    // Number of flags CancelEveryAttribute raises. The paragraph applier reads flags 1 to 12 only,
    // so a 13th has no effect there.
    int32_t cancelCount;
    // Element of the saved values' element 3 whose text tells the applier to apply.
    int32_t applyFlagElement;
    bool paragraph;
};
constexpr AttrDialogKind kCharKind = {u"属性01", 2, 21, 1, false};
constexpr AttrDialogKind kParaKind = {u"属性02", 1, 13, 2, true};

// The range unit the character command offers next: the one the user chose last.
int32_t g_charAttrRangeUnit = 0;

// The saved values' element 3 made ready for the dialog and saved back: for characters element
// 2 = 0 and element 11 = False, for paragraphs element 1 = the page.
void PrepareSavedValues(const AttrDialogKind& kind, int32_t page) {
    CMacroValue data;
    GetDialogData(kind.dialog, data);
    CMacroValue& resolved = const_cast<CMacroValue&>(kelto::Dereferenced(data));
    // Without a saved array there is nothing to prepare, and nothing is saved back.
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) return;
    CMacroValue& further = resolved.GetArray()->Slot(MacroArray::Key{3});
    if (further.GetType() != kelto::macro_type::kArray || !further.GetArray()) further.MakeArray();
    if (kind.paragraph) {
        // Element 1 holds the page only for paragraphs, whose apply flag is element 2. For
        // characters element 1 is the apply flag, so the other branch leaves it alone.
        further.GetArray()->Slot(MacroArray::Key{1}).SetLong(page);
    } else {
        further.GetArray()->Slot(MacroArray::Key{2}).SetLong(0);
        further.GetArray()->Slot(MacroArray::Key{11}).SetBool(0);
    }
    CallProcedure(u"SetDialogData", nullptr, CMacroArgSpec().SetValueRef(&resolved));
}

// The dialog, reopened after each fetch of attributes from the document.
int32_t RunDialog(const AttrDialogKind& kind) {
    int32_t answer = OpenDialog(kind.dialog);
    // The dialog opens at most 101 times: once above and up to 100 times here.
    for (int32_t reopened = 0; answer == kFetchAttributesAnswer && reopened < kMostReopenings; ++reopened) {
        // The library is loaded before the first fetch only; later rounds count on it still being
        // there.
        if (reopened == 0) {
            CallProcedure(u"LoadCommandLibrary", nullptr, CMacroArgSpec().SetLong(kAttributeFetchLibraryKind));
        }
        CallProcedure(u"GetButtonOfAtt", nullptr, CMacroArgSpec().SetLong(kind.buttonOfFetch));
        answer = OpenDialog(kind.dialog);
    }
    return answer;
}

int32_t AskForCharRanges() {
    CallProcedure(u"SetRangeUnit", nullptr, CMacroArgSpec().SetLong(g_charAttrRangeUnit));
    const int32_t result = AskForRanges(g_charAttrRangeUnit, {1, 2, 5}, 2, kAttributeCommandType, false);
    // The unit is kept however the request ended, so the next run starts from the user's last
    // choice.
    g_charAttrRangeUnit = CurrentRangeUnit();
    return result;
}

int32_t AskForParaRanges() {
    // The key table has to be in place before the request starts waiting for keys.
    CallProcedure(u"SetKeyTableAssign", nullptr, CMacroArgSpec().SetLong(kParaWaitingKeyMode));
    return AskForRanges(kParaRangeUnit, {kParaRangeUnit}, 0, kParaCommandType, false);
}

void CancelEveryAttribute(const AttrDialogKind& kind) {
    CMacroValue values;
    values.MakeArray();
    // Creates element 1 and leaves it empty; the cancel functions read only element 2.
    values.GetArray()->Slot(MacroArray::Key{1});
    CMacroValue& flags = values.GetArray()->Slot(MacroArray::Key{2});
    flags.MakeArray();
    for (int32_t k = 1; k <= kind.cancelCount; ++k) flags.GetArray()->Slot(MacroArray::Key{k}).SetBool(1);
    if (kind.paragraph) {
        CancelParaAttrByFlags(values);
    } else {
        CancelCharAttrByFlags(values);
    }
}

// The saved values with element 1 replaced by the text of the kind's element of element 3
// (empty, so not applied, when there is none).
void ApplySavedValues(const AttrDialogKind& kind) {
    CMacroValue data;
    GetDialogData(kind.dialog, data);
    CMacroValue values;
    values.Copy(kelto::Dereferenced(data));
    if (values.GetType() != kelto::macro_type::kArray || !values.GetArray()) values.MakeArray();
    const CMacroValue* further = values.GetArray()->Find(MacroArray::Key{3});
    // The fallback to `values` only gives the reference something to bind to; `first` is still
    // null when element 3 is missing.
    const CMacroValue& resolved = further ? kelto::Dereferenced(*further) : values;
    const CMacroValue* first = further && resolved.GetType() == kelto::macro_type::kArray && resolved.GetArray()
                                   ? resolved.GetArray()->Find(MacroArray::Key{kind.applyFlagElement})
                                   : nullptr;
    CMacroValue& applyFlag = values.GetArray()->Slot(MacroArray::Key{1});
    if (first) {
        const std::u16string text = TextOf(*first);
        SetTextValue(applyFlag, text);
    } else {
        // An empty element 1 reads as not requested, so the applier returns without changing the
        // document.
        applyFlag.Clear();
    }
    if (kind.paragraph) {
        ApplyParaAttrDlgValues(values);
    } else {
        ApplyCharAttrDlgValues(values);
    }
}

// The toolbox's size box shows the paragraph's character size when it is the standard one.
void ShowStandardCharSize() {
    // The temporary pointers of this chain live until the full expression ends, so each object
    // stays alive while the next is fetched from it.
    const plat::ComPtr<kelto::CDispatchPart> style = RequireObjectProperty(
        *RequireObjectProperty(*RequireObjectProperty(*RequireGlobal(u"Document"), u"CurrentParagraph"), u"Style"),
        u"CharStyle");
    CMacroValue own;
    RequireMember(GetPropertyByName(*style, u"CharSize", own, CMacroArgSpec().SetLong(2)));
    // The box is left untouched when this property reads true.
    if (kelto::Dereferenced(own).ToBool()) return;
    CMacroValue size;
    RequireMember(GetPropertyByName(*style, u"CharSize", size));
    // The size is read in millimetres and shown in points, followed by the mark.
    const std::u16string text =
        ConvertUnitText(kUnitMillimetre, kelto::Dereferenced(size).ToDouble(), kUnitPoint, 0) + kDefaultSizeMark;
    SetCharSizeBoxText(text);
}

void AttrDialogCommand(const AttrDialogKind& kind, std::u16string_view commandName, int32_t page) {
    const plat::ComPtr<kelto::CDispatchPart> window = RequireGlobal(u"Window");
    const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
    const plat::ComPtr<kelto::CDispatchPart> cursor = RequireGlobal(u"Cursor");
    try {
        // A string view need not end in a null character, so it is copied before a C string is
        // taken from it.
        const std::u16string name(commandName);
        CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(name.c_str()));
        // For paragraphs the page is saved before the ranges are checked, so it stays saved even
        // after a refusal. Characters are prepared only once the check has passed.
        if (kind.paragraph) {
            PrepareSavedValues(kind, page);
        } else if (g_charAttrRangeUnit == 0) {
            // 0 means the command has not run yet; the first run starts from unit 1.
            g_charAttrRangeUnit = 1;
        }
        const int32_t marked = MarkedRangeCount(*ranges, *cursor);
        int32_t answer = 0;
        bool refused = false;
        if (marked > 0) {
            // This answer takes the place of the one from a range request, so marked ranges are
            // applied to only if it equals kRangesStand.
            answer = kind.paragraph ? CheckMarkedRanges(kParaRangeUnit, 0) : CheckMarkedRanges(1, kAttributeCommandType);
            // Several ranges are examined together for a refusal, a single one only for being
            // empty.
            refused = marked > 1 ? ShowRefusalOverRanges(*ranges, true) != 0 : EmptyRangeMarked(kind.paragraph ? 2 : 0);
        }
        if (refused) {
            // The neutral mode is not on yet at this point, so only the range mode and the history
            // display need ending.
            EndRangeMode();
            CallProcedure(u"HideComHistory", nullptr);
            return;
        }
        if (!kind.paragraph) PrepareSavedValues(kind, page);
        SetNeutralMode(*window, 1);
        const int32_t dialog = RunDialog(kind);
        if (dialog == kDialogConfirmed) {
            // Asking only after confirmation means a cancelled dialog never makes the user choose
            // ranges.
            if (marked == 0) {
                if (kind.paragraph) {
                    answer = AskForParaRanges();
                } else {
                    WaitForRangeKeys();
                    answer = AskForCharRanges();
                }
            }
            if (answer == kEndedByDelete) {
                CancelEveryAttribute(kind);
            } else if (answer == kRangesStand) {
                ApplyGrouped(*window, *ranges, kind.paragraph, [&] { ApplySavedValues(kind); });
            }
            // Runs after each confirmed paragraph dialog, even when the range request led to no
            // change.
            if (kind.paragraph) ShowStandardCharSize();
        }
        SetNeutralMode(*window, 0);
        // A cancelled dialog without marked ranges began no range mode here, so there is none to
        // end.
        if (dialog == kDialogConfirmed || marked > 0) EndRangeMode();
        CallProcedure(u"HideComHistory", nullptr);
    } catch (...) {
        // The neutral mode and the range mode stay as they are on this way out.
        ResetAfterFailure(*window, *ranges, false);
        // Passed on after the reset so that the caller still learns of the failure.
        throw;
    }
}

}  // namespace

// The page is 0 because PrepareSavedValues ignores it for characters.
void CharAttrSet(std::u16string_view commandName) { AttrDialogCommand(kCharKind, commandName, 0); }

void ParaAttrSet(std::u16string_view commandName, int32_t page) { AttrDialogCommand(kParaKind, commandName, page); }

void CharAttrSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { CharAttrSet(TextOf(*args.GetItem(0))); }

void ParaAttrSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Argument 0 is the command name and argument 1 the dialog page.
    ParaAttrSet(TextOf(*args.GetItem(0)), args.GetItem(1)->ToLong());
}

}  // namespace klib
