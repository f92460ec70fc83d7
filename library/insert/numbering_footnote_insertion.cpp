/*
 * Inserts numberings and footnotes at pointed places, both through one loop that takes the
 * insertion as a function pointer. Each command prepares its format, opens its dialog unless it is
 * a repeat, reads the initial number through getters called by name, and then starts pointing. The
 * initial number serves the first place, after which the loop resets the shared state through the
 * matching setters. Footnotes also make sure that the page has a footnote area and take the
 * recorder strings the dialog left behind.
 */
#include "library/insert/numbering_footnote_insertion.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "library/commands/format_initialisation.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/insert/footnote_record_strings.h"
#include "library/insert/insert_command_steps.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/required_calls.h"
#include "library/startup/service_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kNumberingCommandType = 1;
constexpr int32_t kFootnoteCommandType = 6;
constexpr int32_t kNumberingRecorded = 990;
constexpr int32_t kFootnoteRecorded = 899;
constexpr int32_t kFootnoteAreaRecorded = 907;
constexpr int32_t kDamagedFormats = 0x0103000A;
constexpr int32_t kStandardFootnoteArea = 33;
// Doubles as the mark for "no initial number": it is passed to the control as it is but left out
// of the recorded numbering statement.
constexpr int32_t kAutomaticNumber = -1;
constexpr char16_t kStandardAreaStyle[] = u"脚注ｴﾘｱ(標準)";
constexpr char16_t kStandardMarkStyle[] = u"脚注(標準)";

plat::ComPtr<kelto::CDispatchPart> NumberingFormats() {
    return RequireObjectProperty(*RequiredGlobal(u"Document"), u"NumberingFormats");
}

// Every numbering format is there and the owner-draw functions can be had; else the damage is
// shown.
bool NumberingFormatsUsable() {
    bool usable = false;
    const bool ran = RunReportingHostErrors([&] {
        CMacroValue formats;
        ReadMember(*RequiredGlobal(u"Document"), u"NumberingFormats", formats);
        const plat::ComPtr<kelto::CDispatchPart> collection = ObjectOf(formats);
        // An early return leaves usable false although the steps ran without error, which is why
        // both results are tested below.
        if (!collection) return;
        const int32_t count = ReadLongMember(*collection, u"Count");
        for (int32_t i = 1; i <= count; ++i) {
            CMacroValue item;
            RequireMember(CallMethodByName(*collection, u"Item", &item, CMacroArgSpec().SetLong(i)));
            if (!ObjectOf(item)) return;
        }
        // The object itself is not needed; the call is made so that a failure to get it counts as
        // damage.
        static_cast<void>(GetOwnerDrawObject());
        usable = true;
    });
    if (!ran || !usable) ShowErrorByCode(kDamagedFormats, nullptr, kErrorButtons, 0);
    return ran && usable;
}

// The initial number the dialog set, when its flag is up; else automatic numbering.
int32_t InitialNumber(const char16_t* flagGetter, const char16_t* valueGetter) {
    // The value is read only with the flag up. In the state's defaults the flag is down, which
    // gives -1.
    return LongOfProcedure(flagGetter) != 0 ? LongOfProcedure(valueGetter) : kAutomaticNumber;
}

void InsertNumberingAtCursor(int32_t initial) {
    // Declared outside the undo scope because the recorded statement needs the index after the
    // group has closed.
    int32_t index = 0;
    {
        const InsertUndoGroup group;
        ReleaseMarkedRanges();
        // The format is the collection's current index at this moment, read anew for each pointed
        // place.
        index = ReadLongMember(*NumberingFormats(), u"CurrentIndex");
        CMacroValue answer;
        RequireMember(CallMethodByName(*RequiredGlobal(u"Edit"), u"InsertNumbering", &answer,
                                       CMacroArgSpec().SetLong(index), CMacroArgSpec().SetLong(initial)));
        const int32_t refusal = kelto::Dereferenced(answer).ToLong();
        // A nonzero answer is shown as a guidance code and not thrown, so it does not go through
        // the error path of RunInsertion.
        if (refusal != 0) ShowGuidanceByCode(refusal, nullptr);
    }
    if (!IsRecording()) return;
    RecordElements record;
    record.Long(1, index);
    if (initial != kAutomaticNumber) record.Long(2, initial);
    RecordStatement(kNumberingRecorded, record.Array());
}

// A page without a footnote area gets the standard one; an area of another type is left alone.
void EnsureFootnoteArea() {
    const plat::ComPtr<kelto::CDispatchPart> page = RequireObjectProperty(*RequiredGlobal(u"Panes"), u"CurrentPage");
    CMacroValue area;
    ReadMember(*page, u"FootnoteArea", area);
    const CMacroValue& held = kelto::Dereferenced(area);
    const uint32_t type = held.GetType();
    // Only a short or long 0 counts as no area. A 0 is replaced by 33, while an existing 33,
    // another number or an empty value is left as it is.
    if ((type != kelto::macro_type::kShort && type != kelto::macro_type::kLong) || held.ToLong() != 0) return;
    RequireMember(PutPropertyByName(*page, u"FootnoteArea", CMacroArgSpec().SetShort(kStandardFootnoteArea)));
    // Recorded before the footnote's own statement, so a replayed macro sets the area first.
    if (IsRecording()) RecordLongs(kFootnoteAreaRecorded, {kStandardFootnoteArea});
}

void InsertFootnoteAtCursor(int32_t initial) {
    {
        const InsertUndoGroup group;
        ReleaseMarkedRanges();
        // Runs inside the same undo group as the footnote, so undoing the insertion takes back an
        // area added for it.
        EnsureFootnoteArea();
        const std::u16string format =
            ReadTextMember(*RequireObjectProperty(*RequiredGlobal(u"Document"), u"FootnoteFormat"), u"Format");
        RequireMember(CallMethodByName(*RequiredGlobal(u"Edit"), u"InsertFootnote", nullptr,
                                       CMacroArgSpec().SetWide(format.c_str()), CMacroArgSpec().SetLong(initial)));
    }
    if (!IsRecording()) return;
    // The strings are taken, and so cleared, just when recording; otherwise they stay in the
    // shared state.
    const FootnoteRecordStrings strings = TakeFootnoteRecordStrings();
    RecordElements record;
    record.Text(1, strings.format);
    // Both style sheets are left out when both are the standard ones. If either differs, both are
    // written, so the recorded pair is complete.
    if (strings.styleSheetInArea != kStandardAreaStyle || strings.styleSheet != kStandardMarkStyle) {
        record.Text(3, strings.styleSheet);
        record.Text(4, strings.styleSheetInArea);
    }
    RecordStatement(kFootnoteRecorded, record.Array());
}

// The pointing loop with the initial number for the first insertion only; afterwards the library's
// initial number is put back to automatic numbering from 1.
void InsertWithInitialNumber(int32_t commandType, int32_t initial, void (*insertAtCursor)(int32_t),
                             const char16_t* flagSetter, const char16_t* valueSetter) {
    InsertAtPointedPlaces(commandType, [&] {
        RunInsertion([&] { insertAtCursor(initial); });
        // The lambda holds the parameter by reference, so the change lasts into later passes: an
        // initial number of 5 at three places gives 5, -1, -1. This also happens when the first
        // insertion failed and was shown.
        initial = kAutomaticNumber;
        // The setters run outside RunInsertion, so a failure here leaves the loop and is handled
        // by the enclosing RunInsertCommand.
        RunWithLong(flagSetter, 0);
        RunWithLong(valueSetter, 1);
    });
}

}  // namespace

void InsertNumbering(std::u16string_view commandName, int32_t repeat) {
    const std::u16string name(commandName);
    RunInsertCommand([&] {
        ShowCommandHistory(name);
        // Released when these steps end, before RunInsertCommand hides the command history.
        const HeldGrayout grayout(kInsertGrayout);
        int32_t dialog = kDialogConfirmed;
        // A repeat skips the format check, the initialisation and the dialog, and goes straight to
        // pointing.
        if (repeat == 0) {
            if (!NumberingFormatsUsable()) {
                // Damaged formats were already shown to the user; treating them as a cancelled
                // dialog also clears the repeat procedure.
                dialog = kDialogCancelled;
            } else {
                // The formats are initialised before the dialog opens, and just when the
                // collection does not yet report itself initialised.
                if (!ReadBoolMember(*NumberingFormats(), u"xvlInitialized")) InitNumberingFormats(false);
                dialog = OpenDialog(u"連番01");
            }
        }
        if (dialog != kDialogConfirmed) {
            StoreRepeatRecord(name, nullptr);
        } else {
            // Must be read before the insertions start, since the first of them resets the flag
            // and the value.
            const int32_t initial = InitialNumber(u"GETINITNUMBERINGFLAG", u"GETINITNUMBERINGVALUE");
            StoreRepeatRecord(name, u"InsertNumbering");
            InsertWithInitialNumber(kNumberingCommandType, initial, InsertNumberingAtCursor, u"SETINITNUMBERINGFLAG",
                                    u"SETINITNUMBERINGVALUE");
        }
    });
}

void InsertFootnote(std::u16string_view commandName, int32_t repeat) {
    const std::u16string name(commandName);
    RunInsertCommand([&] {
        const plat::ComPtr<kelto::CDispatchPart> format =
            RequireObjectProperty(*RequiredGlobal(u"Document"), u"FootnoteFormat");
        // Unlike numbering, this is checked on a repeat too, because each insertion reads its
        // format text from this object.
        if (!ReadBoolMember(*format, u"xvlInitialized")) LoadFootnoteFormat(false);
        ShowCommandHistory(name);
        const HeldGrayout grayout(kInsertGrayout);
        const int32_t dialog = repeat == 0 ? OpenDialog(u"脚注01") : kDialogConfirmed;
        if (dialog != kDialogConfirmed) {
            StoreRepeatRecord(name, nullptr);
            return;
        }
        // Uses the footnote pair of flag and value, so an initial number set for numberings has no
        // effect here.
        const int32_t initial = InitialNumber(u"GETINITFOOTNOTENUMBERINGFLAG", u"GETINITFOOTNOTENUMBERINGVALUE");
        StoreRepeatRecord(name, u"InsertFootnote");
        InsertWithInitialNumber(kFootnoteCommandType, initial, InsertFootnoteAtCursor, u"SETINITFOOTNOTENUMBERINGFLAG",
                                u"SETINITFOOTNOTENUMBERINGVALUE");
    });
}

void InsertNumberingProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    InsertNumbering(TextOf(*args.GetItem(0)), kelto::Dereferenced(*args.GetItem(1)).ToLong());
}

void InsertFootnoteProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    InsertFootnote(TextOf(*args.GetItem(0)), kelto::Dereferenced(*args.GetItem(1)).ToLong());
}

}  // namespace klib
