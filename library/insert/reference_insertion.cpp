/*
 * Runs the reference commands as nested loops: the outer one has the user point at a referenced
 * place, the inner one inserts a reference at further pointed places. A ReferenceKind carries what
 * differs between numbering and page references, so both share the pointing code. Between the
 * loops the referenced place lives in the control, not in a variable here, and it is deleted when
 * the inner loop ends, by an answer or by a macro exception. Document changes are forbidden during
 * the inner loop and the window's earlier state is put back after it. With recording on, an
 * accepted referenced place and an insertion each leave a statement.
 */
#include "library/insert/reference_insertion.h"

#include <cstdint>
#include <string>

#include "library/commands/command_state.h"
#include "library/commands/format_initialisation.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/insert/insert_command_steps.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kReferencedPlaceGuidance[] = u"参照位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
constexpr int32_t kReferencedPlaceRecorded = 945;
constexpr char16_t kStandardStyle[] = u"標準";

// What differs between the two kinds of reference.
struct ReferenceKind {
    // Set again before every pointing, in both loops.
    int32_t keyMode;
    // Handed to the pointing procedure when the reference is placed, not when the referenced place
    // is asked for.
    int32_t commandType;
    // The Edit method that takes the referenced place; its answer is 0 or the code of the error to
    // show.
    const char16_t* pointMember;
    void (*insertAtCursor)();
};

// The style is read at the moment of recording. The standard style is left out, so an empty array
// stands for it; without a NumberingFormats object no statement is recorded.
void RecordReferNumbering() {
    CMacroValue formats;
    ReadMember(*RequiredGlobal(u"Document"), u"NumberingFormats", formats);
    const plat::ComPtr<kelto::CDispatchPart> held = ObjectOf(formats);
    if (!held) return;
    const std::u16string style = ReadTextMember(*held, u"ReferStyleSheetName");
    RecordElements record;
    if (style != kStandardStyle) record.Text(1, style);
    RecordStatement(941, record.Array());
}

// Element 1 carries the format in every case; element 2 is present only for a style other than the
// standard one.
void RecordReferPage() {
    const plat::ComPtr<kelto::CDispatchPart> format =
        RequireObjectProperty(*RequiredGlobal(u"Document"), u"PageReferFormat");
    const std::u16string style = ReadTextMember(*format, u"StyleSheetName");
    RecordElements record;
    record.Text(1, ReadTextMember(*format, u"Format"));
    if (style != kStandardStyle) record.Text(2, style);
    RecordStatement(943, record.Array());
}

// The inner braces close the undo group before the statement is recorded, and an exception from
// the Edit call skips the recording.
void InsertReference(const char16_t* editMember, void (*record)()) {
    RunInsertion([&] {
        {
            const InsertUndoGroup group;
            CallPlainMethod(*RequiredGlobal(u"Edit"), editMember);
        }
        if (IsRecording()) record();
    });
}

void InsertReferNumberingAtCursor() { InsertReference(u"InsertReferNumbering", RecordReferNumbering); }
void InsertReferPageAtCursor() { InsertReference(u"InsertReferPage", RecordReferPage); }

constexpr ReferenceKind kNumberingReference{611, 2, u"PointReferNumbering", InsertReferNumberingAtCursor};
constexpr ReferenceKind kPageReference{704, 4, u"PointReferPage", InsertReferPageAtCursor};

// The referenced place: true when the control took one, false when the user gave up.
bool PointReferencedPlace(const ReferenceKind& kind) {
    // Another round comes only when the control refused the place and the user chose to point
    // again in the error box; the other outcomes return.
    for (;;) {
        SetKeyTableMode(kind.keyMode);
        CMacroValue answer;
        CallProcedure(u"XVLTLPOINTQQ", &answer, CMacroArgSpec().SetWide(kReferencedPlaceGuidance),
                      CMacroArgSpec().SetLong(1));
        const int32_t point = kelto::Dereferenced(answer).ToLong();
        if (point != kPointFixed && point != kPointFixedGoOn) return false;
        CMacroValue code;
        RequireMember(CallMethodByName(*RequiredGlobal(u"Edit"), kind.pointMember, &code));
        const int32_t refusal = kelto::Dereferenced(code).ToLong();
        if (refusal == 0) {
            // Recorded after the control has accepted the place, so refused tries leave no
            // statement.
            if (IsRecording()) {
                CMacroValue empty;
                empty.MakeArray();
                RecordStatement(kReferencedPlaceRecorded, empty);
            }
            return true;
        }
        if (ShowErrorByCode(refusal, nullptr, kErrorButtons, 0) != kButtonPointAgain) return false;
    }
}

// The places of the reference, with the window modal; the last answer of the pointing.
int32_t PlaceReferences(const ReferenceKind& kind) {
    // Read before the loop changes it, and put back on both ways out.
    const bool modal = ReadBoolMember(*RequiredGlobal(u"Window"), u"Modal");
    ForbidChangeDocument(true);
    int32_t point = kPointNone;
    try {
        do {
            SetKeyTableMode(kind.keyMode);
            CMacroValue answer;
            CallProcedure(u"XVLTLPOINTQQ", &answer, CMacroArgSpec(), CMacroArgSpec().SetLong(1),
                          CMacroArgSpec().SetBool(1), CMacroArgSpec().SetLong(kind.commandType));
            point = kelto::Dereferenced(answer).ToLong();
            // Answers of kPointFixedGoOn twice and then kPointFixed give three insertions for one
            // referenced place. Another answer inserts nothing and ends the loop.
            if (point == kPointFixed || point == kPointFixedGoOn) kind.insertAtCursor();
        } while (point == kPointFixedGoOn);
        DeleteReferPoint();
    } catch (const kelto::CMacroException&) {
        // The outcome of this clean-up is dropped, because the exception already caught is the one
        // the caller has to see.
        static_cast<void>(RunReportingHostErrors([&] {
            DeleteReferPoint();
            ForbidChangeDocument(modal);
        }));
        throw;
    }
    ForbidChangeDocument(modal);
    return point;
}

// Backspace needs a new referenced place, since PlaceReferences has deleted the old one before it
// returns. A different last answer, or giving up the first pointing, ends the command.
void PointAndPlaceReferences(const ReferenceKind& kind) {
    while (PointReferencedPlace(kind)) {
        if (PlaceReferences(kind) != kPointBackspace) return;
    }
}

void EndReferenceCommand() {
    CallProcedure(u"StopClearHelpID", nullptr, CMacroArgSpec().SetLong(0));
    CallProcedure(u"HideGuidance", nullptr);
}

}  // namespace

void InsertReferNumberingProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    RunInsertCommand([&] {
        const plat::ComPtr<kelto::CDispatchPart> formats =
            RequireObjectProperty(*RequiredGlobal(u"Document"), u"NumberingFormats");
        // The formats are initialised on first use, before the pointing can insert anything that
        // depends on them.
        if (!ReadBoolMember(*formats, u"xvlReferInitialized")) InitNumberingFormats(false);
        ShowCommandHistory(name);
        // Held to the end of the lambda, so it also covers EndReferenceCommand.
        const HeldGrayout grayout(kInsertGrayout);
        ReleaseMarkedRanges();
        KeepHelpId(true);
        RunInsertion([] { PointAndPlaceReferences(kNumberingReference); });
        EndReferenceCommand();
    });
}

void InsertReferPageProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    const int32_t repeat = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    RunInsertCommand([&] {
        const plat::ComPtr<kelto::CDispatchPart> format =
            RequireObjectProperty(*RequiredGlobal(u"Document"), u"PageReferFormat");
        if (!ReadBoolMember(*format, u"xvlInitialized")) InitPageReferFormat(false);
        ShowCommandHistory(name);
        const HeldGrayout grayout(kInsertGrayout);
        KeepHelpId(true);
        RunInsertion([&] {
            // A repeat other than 0 opens no dialog and goes on as if it had been confirmed.
            const int32_t dialog = repeat == 0 ? OpenDialog(u"参照02") : kDialogConfirmed;
            if (dialog != kDialogConfirmed) {
                StoreRepeatRecord(name, nullptr);
                return;
            }
            ReleaseMarkedRanges();
            // Stored before the pointing starts, so giving up there still leaves the command
            // repeatable.
            StoreRepeatRecord(name, u"InsertReferPage");
            PointAndPlaceReferences(kPageReference);
        });
        // Reached after an unconfirmed dialog too, because the return above leaves only the inner
        // lambda.
        EndReferenceCommand();
    });
}

void SetReferNumberingStyleFormatProcedure(kelto::CMacroArgs&, CMacroValue&) {
    static_cast<void>(OpenDialog(u"参照01"));
}

}  // namespace klib
