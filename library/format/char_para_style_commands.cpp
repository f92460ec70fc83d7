/*
 * Runs the style command from its dialogs to the styled ranges. StyleCommandRun checks the marked
 * ranges, loops between the style dialog and its detail dialog, and passes the chosen name to
 * SubCharParaStyle, which applies and records it. The name travels through the style dialog's
 * saved data (group 2, element 1), not through return values, so that data must be up to date
 * before the apply step. Undo grouping opened for the dialogs is closed before the style is
 * applied. Document changes are forbidden while SubCharParaStyle works, and the failure paths lift
 * that again.
 */
#include "library/format/char_para_style_commands.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/style_on_ranges.h"
#include "library/format/toolbox_refresh.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_style_combo.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr char16_t kStyleDialog[] = u"文段01";
constexpr char16_t kDetailDialog[] = u"文段02";
constexpr char16_t kRepeatName[] = u"SetCharParaStyle";
// Style dialog answers beyond confirmed and cancelled; detail dialog answers.
constexpr int32_t kOpenDetail = 2;
constexpr int32_t kDetailConfirmed = 0;
constexpr int32_t kDetailBack = 1;
constexpr int32_t kDetailAttributeButton = 3;
// The detail values' flag cleared before the dialog opens.
constexpr int32_t kDetailResetElement = 100;
// The further value of the style dialog naming a style made by the detail dialog.
constexpr int32_t kMadeStyleElement = 5;
constexpr int32_t kAttributeLibrary = 4;
constexpr int32_t kStyleRangeKeys = 706;
constexpr int32_t kParagraphRangeCommand = 254;
constexpr int32_t kParagraphUnit = 3;
constexpr int32_t kCharacterStyleRecorded = 660;
constexpr int32_t kParagraphStyleRecorded = 636;

// Follows references, so the array returned is the one the caller's value refers to and writes to
// it stay there. A value of another type is replaced by an empty array and its former content is
// lost.
CMacroValue& ResolvedArray(CMacroValue& value) {
    CMacroValue& resolved = const_cast<CMacroValue&>(kelto::Dereferenced(value));
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) resolved.MakeArray();
    return resolved;
}

// Element k of a dialog-data array, made an array when it is none.
MacroArray& DataArray(CMacroValue& data, int32_t k) {
    CMacroValue& element = ResolvedArray(data).GetArray()->Slot(MacroArray::Key{k});
    return *ResolvedArray(element).GetArray();
}

void SaveData(CMacroValue& data) { CallProcedure(u"SetDialogData", nullptr, CMacroArgSpec().SetValueRef(&data)); }

// Blank covers a null pointer, an empty value and text of length zero; a number such as 0 is not
// blank.
bool IsBlankValue(const CMacroValue* value) {
    if (!value) return true;
    const CMacroValue& resolved = kelto::Dereferenced(*value);
    return kelto::IsEmptyValue(resolved) || (IsTextValue(resolved) && TextOf(resolved).empty());
}

// After the detail step's repair code: with no style chosen in the style dialog, the style the
// detail dialog made (named by its further value 5) is deleted and that value emptied.
void RepairStyleDialogData() {
    CMacroValue data;
    GetDialogData(kStyleDialog, data);
    const CMacroValue* values = ArrayElement(data, 2);
    // A style chosen in the dialog ends the repair here, and the made style is kept.
    if (!IsBlankValue(values ? ArrayElement(*values, 1) : nullptr)) return;
    MacroArray& further = DataArray(data, 3);
    CMacroValue* made = further.Find(MacroArray::Key{kMadeStyleElement});
    if (IsBlankValue(made)) return;
    // Copied out because the entry is cleared further down, after the name has been used for the
    // lookup and the deletion.
    const std::u16string name = TextOf(kelto::Dereferenced(*made));
    // Type 0 skips the deletion, but the entry is still emptied and saved.
    if (StyleFormatType(name) != 0) {
        const DispatchPtr styles = RequireObjectProperty(*RequireGlobal(u"Document"), u"StyleFormats");
        CMacroValue style;
        RequireMember(CallMethodByName(*styles, u"Item", &style, CMacroArgSpec().SetWide(name.c_str())));
        RequireMember(CallMethodByName(*RequireObject(style), u"Delete", nullptr));
    }
    // The pointer leads into the local data, so the save has to follow the clearing.
    made->Clear();
    SaveData(data);
}

void ShowDetailError(int32_t code) { static_cast<void>(ShowErrorByCode(code, nullptr, 1, 0)); }

// The paragraph-style boxes refilled after the dialogs (TBX_DOSTYLPREOPEN, whose control
// argument is not read).
void RefreshStyleBoxLists() {
    kelto::CMacroArgs none(0);
    CMacroValue unused;
    RefreshParaStyleControls(none, unused);
}

void CallOnDocument(const char16_t* method, const CMacroArgSpec& argument) {
    RequireMember(CallMethodByName(*RequireGlobal(u"Document"), method, nullptr, argument));
}

// One run of the command. The two flags note how far it got, so that Run can undo just what was
// begun before passing the error on.
class StyleCommandRun {
public:
    StyleCommandRun(std::u16string_view commandName, int32_t repeat)
        : name_(commandName), repeat_(repeat), window_(RequireGlobal(u"Window")), ranges_(RequireGlobal(u"Ranges")) {}

    void Run() {
        try {
            Steps();
        } catch (...) {
            // Errors inside a clean-up step are swallowed so that the later steps still run and
            // the rethrow below carries the first error.
            const auto quietly = [](auto step) {
                try {
                    step();
                } catch (...) {
                }
            };
            quietly([] { CallProcedure(u"ForbidChangeDocument", nullptr, CMacroArgSpec().SetBool(0)); });
            ResetAfterFailure(*window_, *ranges_, neutral_);
            if (undoOpen_) quietly([] { CallOnDocument(u"GroupUndoStorage", CMacroArgSpec().SetBool(0)); });
            throw;
        }
    }

private:
    void Steps() {
        CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(name_.c_str()));
        const int32_t marked = MarkedRangeCount(*ranges_, *RequireGlobal(u"Cursor"));
        // With nothing marked there is no range to check. Refused ranges skip the dialogs and the
        // apply step, but the neutral mode and the command history are still put back.
        if (marked == 0 || RangesAccept(marked)) RunDialogsAndApply(marked);
        if (repeat_ == 0) SetNeutralMode(*window_, 0);
        CallProcedure(u"HideComHistory", nullptr);
    }

    // The range is added just for the check and the selection restored before the answer is
    // returned, so RunDialogsAndApply has to add it again. An error of 0 accepts; a single range
    // is tested for being empty, several go through the refusal check.
    bool RangesAccept(int32_t marked) {
        AddRange();
        int32_t error = 0;
        if (marked == 1) {
            CMacroValue empty;
            CallProcedure(u"Exist_ENPTYRANGE?", &empty);
            error = kelto::Dereferenced(empty).ToLong();
        } else {
            error = ShowRefusalOverRanges(*ranges_, false);
        }
        RestoreSelection();
        return error == 0;
    }

    void RunDialogsAndApply(int32_t marked) {
        CallOnDocument(u"GroupUndoStorage", CMacroArgSpec().SetBool(1));
        undoOpen_ = true;
        if (marked > 0) AddRange();
        // A nonzero repeat keeps this value: no dialog opens, Dialogs returns true at once, and
        // the style in the saved dialog data is applied again.
        int32_t styleResult = kDialogConfirmed;
        if (repeat_ == 0) {
            SetNeutralMode(*window_, 1);
            neutral_ = true;
            styleResult = OpenDialog(kStyleDialog);
        }
        const bool apply = Dialogs(styleResult);
        if (marked > 0) RestoreSelection();
        RefreshStyleBoxLists();
        CallOnDocument(u"GroupUndoStorage", CMacroArgSpec().SetBool(0));
        // Cleared after the closing call succeeds; if that call throws, Run tries to close the
        // group once more.
        undoOpen_ = false;
        if (!apply) return;
        CMacroValue data;
        GetDialogData(kStyleDialog, data);
        const CMacroValue* values = ArrayElement(data, 2);
        const CMacroValue* chosen = values ? ArrayElement(*values, 1) : nullptr;
        // A missing entry becomes an empty name.
        SubCharParaStyle(chosen ? TextOf(kelto::Dereferenced(*chosen)) : std::u16string(), marked);
        RefreshAllToolboxInformation();
        EndRangeMode();
    }

    // The style dialog and its detail dialog until a style is chosen (true) or none is.
    bool Dialogs(int32_t styleResult) {
        // Each pass acts on the latest style dialog answer. Confirming stores the command for
        // repeating and cancelling stores it without a repeat name; the detail answer goes on to
        // the detail dialog.
        for (;;) {
            if (styleResult == kDialogConfirmed) {
                StoreRepeatRecord(name_, kRepeatName);
                return true;
            }
            if (styleResult == kDialogCancelled) {
                StoreRepeatRecord(name_, nullptr);
                return false;
            }
            if (styleResult != kOpenDetail) return false;
            int32_t detailResult = 0;
            int32_t detailError = 0;
            RunStyleDetailDialog(styleResult, detailResult, detailError);
            // RunStyleDetailDialog sets this value when the detail dialog was left by an answer
            // other than confirm, back or the attribute button. Here it means stop: nothing is
            // applied and no repeat record is stored.
            if (styleResult == kDialogConfirmed) return false;
            if (detailResult != kDetailConfirmed) continue;
            if (detailError != 0) ShowDetailError(detailError);
            if (detailError == kStyleDetailRepairCode) RepairStyleDialogData();
            // After another error the style answer still asks for details, so the next pass opens
            // the detail dialog again. Success, the back button and the repair code return to the
            // style dialog.
            if (detailError == 0 || detailError == kStyleDetailRepairCode) styleResult = OpenDialog(kStyleDialog);
        }
    }

    void AddRange() { RequireMember(CallMethodByName(*ranges_, u"Add", nullptr)); }
    void RestoreSelection() { RequireMember(CallMethodByName(*ranges_, u"RestoreSelectRange", nullptr)); }

    std::u16string name_;
    int32_t repeat_;
    DispatchPtr window_;
    DispatchPtr ranges_;
    bool neutral_ = false;
    bool undoOpen_ = false;
};

// Character styles ask for unit 1, other types for unit 3. Arguments go by position: the empty
// ones keep the paragraph command in seventh place and the closing false in twelfth.
int32_t AskForStyleRanges(int32_t type) {
    CMacroValue units;
    CMacroValue answer;
    if (type == style_kind::kCharacter) {
        SetLongArray(units, {1});
        CallProcedure(u"PluralRangeQ", &answer, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetArray(units.GetArray()));
    } else {
        SetLongArray(units, {kParagraphUnit});
        CallProcedure(u"PluralRangeQ", &answer, CMacroArgSpec().SetLong(kParagraphUnit),
                      CMacroArgSpec().SetArray(units.GetArray()), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(),
                      CMacroArgSpec(), CMacroArgSpec().SetLong(kParagraphRangeCommand), CMacroArgSpec(), CMacroArgSpec(),
                      CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec().SetBool(0));
    }
    return kelto::Dereferenced(answer).ToLong();
}

void PutStyleOnAskedRanges(std::u16string_view name, int32_t rangeCount) {
    if (rangeCount == 0) CallProcedure(u"SetKeyTableAssign", nullptr, CMacroArgSpec().SetLong(kStyleRangeKeys));
    const int32_t type = StyleFormatType(name);
    // A name with type 0 ends here, before ranges are asked for and with nothing recorded.
    if (type == 0) return;
    if (AskForStyleRanges(type) != kRangesStand) return;
    // The call needs zero-terminated text, which a string view does not promise.
    const std::u16string held(name);
    ApplyGrouped(*RequireGlobal(u"Window"), *RequireGlobal(u"Ranges"), false,
                 [&] { CallProcedure(u"ExecuteSetCharParaStyle", nullptr, CMacroArgSpec().SetWide(held.c_str())); });
    // Reached after the style was applied, so an unconfirmed range or an error leaves no
    // statement.
    if (!IsRecording()) return;
    CMacroValue elements;
    elements.MakeArray();
    SetTextValue(elements.GetArray()->Slot(MacroArray::Key{1}), name);
    RecordStatement(type == style_kind::kCharacter ? kCharacterStyleRecorded : kParagraphStyleRecorded, elements);
}

}  // namespace

void SetCharParaStyle(std::u16string_view commandName, int32_t repeat) { StyleCommandRun(commandName, repeat).Run(); }

// detailError is written just on the confirm path, so the caller must set it to 0 beforehand.
// styleResult changes when the dialog is left by an unlisted answer.
void RunStyleDetailDialog(int32_t& styleResult, int32_t& detailResult, int32_t& detailError) {
    CMacroValue data;
    GetDialogData(kDetailDialog, data);
    DataArray(data, 3).Slot(MacroArray::Key{kDetailResetElement}).SetBool(0);
    SaveData(data);
    detailResult = OpenDialog(kDetailDialog);
    bool libraryLoaded = false;
    // The attribute button does its work and reopens the dialog, as often as it is pressed; the
    // library is loaded on the first press and not again.
    while (detailResult == kDetailAttributeButton) {
        if (!libraryLoaded) CallProcedure(u"LoadCommandLibrary", nullptr, CMacroArgSpec().SetLong(kAttributeLibrary));
        libraryLoaded = true;
        CallProcedure(u"GetButtonOfAtt", nullptr, CMacroArgSpec().SetLong(kDetailAttributeButton));
        detailResult = OpenDialog(kDetailDialog);
    }
    if (detailResult == kDetailConfirmed) {
        CMacroValue confirmed;
        GetDialogData(kDetailDialog, confirmed);
        CMacroValue values;
        values.MakeArray();
        // The procedure gets a separate array filled from group 3, not the dialog data's own
        // array.
        values.GetArray()->CopyFrom(DataArray(confirmed, 3));
        CMacroValue answer;
        CallProcedure(u"ExecuteSetCharParaStyleDetail", &answer, CMacroArgSpec().SetArray(values.GetArray()), CMacroArgSpec());
        detailError = kelto::Dereferenced(answer).ToLong();
    } else if (detailResult == kDetailBack) {
        // Back is reported as confirmed with detailError untouched; with the caller's 0 this
        // reopens the style dialog without executing the detail values.
        detailResult = kDetailConfirmed;
    } else {
        styleResult = kDialogConfirmed;
    }
}

// Also reachable through its own macro procedure, where Run's clean-up is not around it, so it
// lifts the document lock itself on both paths. An error while lifting it after a failure is
// swallowed in favour of the first one.
void SubCharParaStyle(std::u16string_view name, int32_t rangeCount) {
    CallProcedure(u"ForbidChangeDocument", nullptr, CMacroArgSpec().SetBool(1));
    try {
        PutStyleOnAskedRanges(name, rangeCount);
    } catch (...) {
        try {
            CallProcedure(u"ForbidChangeDocument", nullptr, CMacroArgSpec().SetBool(0));
        } catch (...) {
        }
        throw;
    }
    CallProcedure(u"ForbidChangeDocument", nullptr, CMacroArgSpec().SetBool(0));
}

// Argument 0 is the command name, argument 1 the repeat number, where 0 opens the style dialog.
void SetCharParaStyleProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetCharParaStyle(TextOf(kelto::Dereferenced(*args.GetItem(0))), args.GetItem(1)->ToLong());
}

// Argument 1 is the number of marked ranges; 0 makes the style key table be assigned before the
// ranges are asked for.
void SubCharParaStyleProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SubCharParaStyle(TextOf(kelto::Dereferenced(*args.GetItem(0))), args.GetItem(1)->ToLong());
}

}  // namespace klib
