/*
 * Drives the field dialogs as a small state machine whose state is the execution mode in
 * FieldState. Each round may let the user point at a field, then opens the dialog the mode names
 * and takes the next mode from the dialog itself or from its answer, until the mode is cancelled
 * or confirmed. TakeFieldParameters and TakeFieldAtCursor fill the saved dialog data and set the
 * mode at which a later RunFieldDialogs starts. The macro procedures let the dialogs read and
 * write the same state while the loop waits for them.
 */
#include "library/insert/field_dialog_loop.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/format/pointed_place_steps.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/insert/field_kinds.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

namespace {

// Modes 0 and 1 end the chain. From 10 on a mode names a dialog, and from 100 on it asks for
// pointing first and names the dialog by the same offset.
constexpr int32_t kModeCancelled = 0;
constexpr int32_t kModeConfirmed = 1;
constexpr int32_t kModeKindDialog = 10;
constexpr int32_t kModePointing = 100;
constexpr int32_t kPointConfirmed = 1;
constexpr int32_t kPointEscaped = 0;
constexpr const char16_t* kPointingGuidance = u"取得位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";

// Returns a reference, so assigning to Mode() writes the shared state that the macro procedures
// also see.
int32_t& Mode() { return FieldState().executionMode; }

// The dialog a mode names: 0 "Field01", 1-6 the kind's dialog (modes 10-16, and 100-106 for
// a pickup); -1 for any other mode.
int32_t StepOfMode(int32_t mode) {
    // Modes 14 and 104 both give step 4. Mode 50 gives 40, above the number of kinds, and mode 5
    // gives -5, so both become -1.
    const int32_t step = mode - (mode >= kModePointing ? kModePointing : kModeKindDialog);
    return step >= 0 && step <= kFieldKindCount ? step : -1;
}

// The kind is not tested for null, so the step must have passed StepOfMode first.
const char16_t* DialogOfStep(int32_t step) { return step == 0 ? kFieldKindDialog : FieldKindOf(step)->dialog; }

// The mode after a dialog that did not set it: cancelled, the chosen kind's dialog after
// "Field01", applied after a kind dialog.
int32_t ModeByAnswer(int32_t step, int32_t answer) {
    // An answer of 0 is a confirmation and anything else a cancel. A confirmed "Field01" holding
    // kind 3 gives mode 13; a kind that is not known cancels.
    if (answer != 0) return kModeCancelled;
    if (step != 0) return kModeConfirmed;
    const int32_t kind = SavedFieldKind();
    return FieldKindOf(kind) ? kModeKindDialog + kind : kModeCancelled;
}

int32_t OpenNamedDialog(const char16_t* dialog) {
    CMacroValue answer;
    CallProcedure(u"OpenDialog", &answer, CMacroArgSpec().SetWide(dialog), CMacroArgSpec());
    return FieldNumber(&answer);
}

// The user points at fields until one is taken over or Esc; a pickup for "Field01" applies.
void PointAtField() {
    for (int32_t pointing = 0; pointing < kMostFieldPointings; ++pointing) {
        SetKeyTableMode(kPointingKeyMode);
        CMacroValue answer;
        CallProcedure(u"XVLTLPOINTQQ", &answer, CMacroArgSpec().SetWide(kPointingGuidance), CMacroArgSpec().SetLong(1));
        const int32_t point = FieldNumber(&answer);
        // Esc leaves the mode as it was, so from mode 102 the loop goes on to open the dialog of
        // kind 2 again.
        if (point == kPointEscaped) return;
        if (point != kPointConfirmed) continue;
        // Kept because TakeFieldAtCursor overwrites the mode. A pickup asked for with 100 is
        // confirmed at once, while one asked for with 102 keeps the new mode and opens the dialog
        // of the kind found.
        const int32_t asked = Mode();
        // With no field under the cursor the user is asked to point again.
        if (TakeFieldAtCursor()) {
            if (asked == kModePointing) Mode() = kModeConfirmed;
            return;
        }
    }
}

void RunLoopSteps() {
    for (int32_t opened = 0;;) {
        if (Mode() >= kModePointing) PointAtField();
        const int32_t mode = Mode();
        if (mode == kModeCancelled || mode == kModeConfirmed) return;
        // An unknown mode ends the chain, as does one dialog too many.
        const int32_t step = StepOfMode(mode);
        // The count rises only for a mode that names a dialog: 64 dialogs may open, and the
        // attempt at a 65th cancels the chain.
        if (step < 0 || opened++ == kMostFieldDialogs) {
            Mode() = kModeCancelled;
            return;
        }
        // Cleared before every dialog, so that afterwards it tells whether this dialog set the
        // mode itself; only then is its answer ignored.
        FieldState().modeWritten = false;
        const int32_t answer = OpenNamedDialog(DialogOfStep(step));
        if (!FieldState().modeWritten) Mode() = ModeByAnswer(step, answer);
        if (Mode() == kModeCancelled || Mode() == kModeConfirmed) return;
    }
}

void PutNeutral(int32_t value) {
    // Does nothing while OpenFieldDialogOfKind has the flag off, so the window's neutral mode is
    // left alone.
    if (FieldState().neutralMode) PutOnGlobal(u"Window", u"NeutralMode", CMacroArgSpec().SetLong(value));
}

void ForbidChange(bool forbid) { CallProcedure(u"ForbidChangeDocument", nullptr, CMacroArgSpec().SetBool(forbid ? 1 : 0)); }

// The values of a kind read from the current field's kind object.
void SaveFromFieldObject(const FieldKind& kind, kelto::CDispatchPart& object) {
    CMacroValue values;
    values.MakeArray();
    int32_t k = 1;
    for (const FieldParameter& parameter : kind.values) {
        CMacroValue read;
        if (GetPropertyByName(object, parameter.name, read)) {
            values.GetArray()->Slot(MacroArray::Key{k}).CopyResolved(kelto::Dereferenced(read),
                                                                     kelto::macro_tag::kResolveAll);
        }
        // Counts on even when the property could not be read, so each value keeps its place: if
        // the second of three is missing, slots 1 and 3 are filled.
        ++k;
    }
    SaveFieldDialog(kind.dialog, values);
}

}  // namespace

bool RunFieldDialogs() {
    // Read before changes are forbidden and used to put the state back, so under a modal window
    // the document stays locked afterwards.
    const bool modal = BoolOnGlobal(u"Window", u"Modal");
    ForbidChange(true);
    PutNeutral(1);
    if (!RunReportingHostErrors(RunLoopSteps)) {
        // Putting the window back may fail as well; this second frame reports that error and keeps
        // it from leaving the function.
        static_cast<void>(RunReportingHostErrors([&] {
            PutNeutral(0);
            ForbidChange(modal);
        }));
        // A chain that failed is not confirmed: nothing is applied after it.
        Mode() = kModeCancelled;
        return true;
    }
    PutNeutral(0);
    ForbidChange(modal);
    return Mode() == kModeCancelled;
}

void TakeFieldParameters(const CMacroValue& parameters) {
    const CMacroValue* type = KeyedElement(parameters, u"型");
    const std::u16string typeName = type && IsTextValue(*type) ? TextOf(*type) : std::u16string();
    // The starting value is also the fallback: a type that is missing, not text or matches none of
    // the later kinds is taken as a character field.
    int32_t kind = kCharacterField;
    for (int32_t k = kNumeralField; k <= kFieldKindCount; ++k) {
        if (typeName == FieldKindOf(k)->typeName) {
            kind = k;
            break;
        }
    }
    const FieldKind& chosen = *FieldKindOf(kind);
    CMacroValue values;
    values.MakeArray();
    int32_t k = 1;
    for (const FieldParameter& parameter : chosen.values) {
        // A key missing from the array leaves its slot unset, while the numbering goes on.
        if (const CMacroValue* value = KeyedElement(parameters, parameter.key)) {
            values.GetArray()->Slot(MacroArray::Key{k}).CopyResolved(*value, kelto::macro_tag::kResolveAll);
        }
        ++k;
    }
    SaveFieldDialog(chosen.dialog, values);
    SaveFieldKind(kind);
    Mode() = kModeKindDialog + kind;
}

bool TakeFieldAtCursor() {
    const plat::ComPtr<kelto::CDispatchPart> current = ObjectOnGlobal(u"Document", u"CurrentCharacter");
    const plat::ComPtr<kelto::CDispatchPart> field = current ? ObjectMemberOf(*current, u"Field") : nullptr;
    if (!field) return false;
    for (int32_t kind = 1; kind <= kFieldKindCount; ++kind) {
        // The first kind whose sub-object the field has decides; later kinds are not looked at.
        if (const plat::ComPtr<kelto::CDispatchPart> object = ObjectMemberOf(*field, FieldKindOf(kind)->subObject)) {
            SaveFromFieldObject(*FieldKindOf(kind), *object);
            SaveFieldKind(kind);
            Mode() = kModeKindDialog + kind;
            return true;
        }
    }
    // A field of no known kind still returns true, because the result tells only whether a field
    // is there. The cancelled mode keeps the chain from opening a dialog for it.
    SaveFieldKind(0);
    Mode() = kModeCancelled;
    return true;
}

int32_t InsertionSpecification() {
    CMacroValue selection;
    ReadFieldDialog(kFieldKindDialog, selection);
    const int32_t kind = FieldDialogLong(kelto::Dereferenced(selection), 1);
    if (kind == kPageNumberField || kind == kDocInfoField) return 0;
    // A kind outside the character to time kinds has no dialog to read here, so slot 3 of
    // "Field01" itself is used.
    if (kind < kCharacterField || kind > kTimeField) return FieldDialogLong(kelto::Dereferenced(selection), 3);
    CMacroValue data;
    ReadFieldDialog(FieldKindOf(kind)->dialog, data);
    return FieldDialogLong(kelto::Dereferenced(data), 3);
}

void OpenFieldDialogOfKind(int32_t kind) {
    SaveFieldKind(kind);
    Mode() = kModeKindDialog + kind;
    // Must be back to true on every way out, or later chains would leave the window out of neutral
    // mode; hence the reset before the rethrow as well.
    FieldState().neutralMode = false;
    try {
        static_cast<void>(RunFieldDialogs());
    } catch (...) {
        FieldState().neutralMode = true;
        throw;
    }
    FieldState().neutralMode = true;
}

// True means cancelled, as with RunFieldDialogs itself.
void OpenFieldDialogProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(RunFieldDialogs() ? 1 : 0); }

void GetFieldParameterForRangeProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    TakeFieldParameters(kelto::Dereferenced(*args.GetItem(0)));
    result.SetBool(1);
}

void GetFieldParameterOnCursorProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetBool(TakeFieldAtCursor() ? 1 : 0);
}

void GetFieldExecutionModeProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(Mode()); }

void SetFieldExecutionModeProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    Mode() = FieldNumber(args.GetItem(0));
    // Marks the mode as chosen by the dialog. The two functions that take over a field's
    // parameters do not set this mark, so after them the dialog's answer still decides.
    FieldState().modeWritten = true;
}

void GetInsertionEnableProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetLong(FieldState().insertionEnable);
}

void SetInsertionEnableProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    FieldState().insertionEnable = FieldNumber(args.GetItem(0));
}

void GetInsertionFlagProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(InsertionSpecification()); }

void OpenCharacterFieldDialogProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenFieldDialogOfKind(kCharacterField); }
void OpenNumeralFieldDialogProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenFieldDialogOfKind(kNumeralField); }
void OpenDateFieldDialogProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenFieldDialogOfKind(kDateField); }
void OpenTimeFieldDialogProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenFieldDialogOfKind(kTimeField); }
void OpenPageNumberFieldDialogProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenFieldDialogOfKind(kPageNumberField); }

void EntryFieldSubDialogProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> list = ObjectOf(*args.GetItem(0));
    if (!list) return;
    const std::u16string label = TextOf(*args.GetItem(1));
    const bool embedded = BoolOnGlobal(u"Document", u"xvlQAM") || BoolOnGlobal(u"Document", u"xvlRunEmbeded");
    // In an embedded document the list ends at page numbers, so document information is not
    // offered.
    const int32_t last = embedded ? kPageNumberField : kDocInfoField;
    for (int32_t kind = 1; kind <= last; ++kind) {
        const char16_t* candidate = FieldKindOf(kind)->label;
        // The label passed in is left out, so the list offers only the other kinds.
        if (label != candidate) static_cast<void>(CallMethodByName(*list, u"AddTail", nullptr, CMacroArgSpec().SetWide(candidate)));
    }
}

}  // namespace klib
