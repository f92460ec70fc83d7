/*
 * Sets or removes ruby on the occurrences of a base text, driven by the values confirmed in a
 * dialog. After the dialog the user points at a start place; then the request goes either to one
 * call of the document's SetRuby or to OccurrenceWalk, which searches, asks where wanted and
 * changes one occurrence at a time. Both paths yield a count, from which the report is made, and a
 * statement is written while a recording runs. SetAllRuby puts an undo group around all of this
 * and keeps a flag so that the group can still be closed when the steps do not reach their end.
 */
#include "library/format/ruby_all_occurrences.h"

#include <set>
#include <string>
#include <tuple>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

namespace {

constexpr int32_t kAllOccurrencesCode = 257;
constexpr int32_t kAllRubyRecord = 756;
constexpr int32_t kSetReplacing = 1;
constexpr int32_t kSetWhereNone = 2;
// Of the question's answers only these two let the walk go on; any other value stops it.
constexpr int32_t kApplyAnswer = 5;
constexpr int32_t kSkipAnswer = 6;
constexpr int32_t kQuestionButtons = 1;
constexpr int32_t kFullViewScreenType = 2;
constexpr int32_t kBodyText = 1;
constexpr const char16_t* kAllRubyDialog = u"Ruby02";
constexpr const char16_t* kStandardStartGuidance = u"ふりがな設定の開始位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
constexpr const char16_t* kSchoolStartGuidance = u"ふりがなを付ける開始場所をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";

// The values of "Ruby02" as it was last confirmed.
struct AllRubyRequest {
    std::u16string text;
    // The string the walk searches for.
    std::u16string base;
    bool evenlySpacing = false;
    int32_t position = 0;
    // Nonzero asks at each occurrence the mode applies to, which rules out the one-call path.
    int32_t confirm = 0;
    int32_t mode = 0;
};

// Message codes chosen by mode: the question at an occurrence, the report with the count, and the
// message for a run that changed nothing.
struct AllRubyMessages {
    int32_t question;
    int32_t report;
    int32_t nothingChanged;
};

// Elements 1 to 6 fill the fields in the order of their declaration, so reordering fields of the
// same type would silently swap their values.
AllRubyRequest ReadAllRubyRequest() {
    CMacroValue data;
    GetDialogData(kAllRubyDialog, data);
    const DialogDataValues values(data);
    return {values.Text(1), values.Text(2), values.Flag(3), values.Long(4), values.Long(5), values.Long(6)};
}

// Modes 1 and 2 set ruby; any other removes it, as mode 3 does.
bool SetsRuby(int32_t mode) { return mode == kSetReplacing || mode == kSetWhereNone; }

// Modes 1 and 2 share one set of codes and removal has its own; the values in braces follow the
// order question, report, nothingChanged.
AllRubyMessages MessagesOf(int32_t mode) {
    if (SetsRuby(mode)) return {0x010311A8, 0x010311AA, 0x010311AE};
    return {0x010311A9, 0x010311AB, 0x010311AD};
}

int32_t CallLongProcedure(const char16_t* name) {
    CMacroValue answer;
    CallProcedure(name, &answer);
    return kelto::Dereferenced(answer).ToLong();
}

// Without placeholders the second argument is left out of the call altogether.
void ShowGuidance(int32_t code, const CMacroValue* placeholders) {
    if (placeholders) {
        CallProcedure(u"GuidanceMsgBox", nullptr, CMacroArgSpec().SetLong(code),
                      CMacroArgSpec().SetArray(placeholders->GetArray()));
    } else {
        CallProcedure(u"GuidanceMsgBox", nullptr, CMacroArgSpec().SetLong(code));
    }
}

void PutAutoRedraw(kelto::CDispatchPart& window, bool on) {
    RequireMember(PutPropertyByName(window, u"AutoRedraw", CMacroArgSpec().SetBool(on ? 1 : 0)));
}

// The whole document in one call of the control, with redrawing off meanwhile; the count of the
// occurrences changed.
int32_t ApplyInOneCall(const AllRubyRequest& request) {
    const DispatchPtr document = RequireGlobal(u"Document");
    const DispatchPtr window = RequireGlobal(u"Window");
    const HeldWaitCursor waiting(false);
    PutAutoRedraw(*window, false);
    CMacroValue count;
    // The control does the work of the mode itself here, so removal takes this path too, with the
    // mode as the last argument. Redrawing is off by now and has to be turned on again on both
    // ways out, or the window would be left with AutoRedraw off.
    try {
        RequireMember(CallMethodByName(*document, u"SetRuby", &count, CMacroArgSpec().SetWide(request.text.c_str()),
                                       CMacroArgSpec().SetWide(request.base.c_str()),
                                       CMacroArgSpec().SetBool(request.evenlySpacing ? 1 : 0),
                                       CMacroArgSpec().SetLong(request.position), CMacroArgSpec().SetLong(request.mode)));
    } catch (...) {
        // The result is dropped because the error to pass on is the one already caught, which the
        // throw below sends to the caller.
        static_cast<void>(RunReportingHostErrors([&] { PutAutoRedraw(*window, true); }));
        throw;
    }
    PutAutoRedraw(*window, true);
    return kelto::Dereferenced(count).ToLong();
}

// The occurrences one by one from the start point, with a question at each when asked for.
class OccurrenceWalk {
public:
    OccurrenceWalk(const AllRubyRequest& request, const AllRubyMessages& messages)
        : request_(request), messages_(messages), ranges_(RequireGlobal(u"Ranges")),
          document_(RequireGlobal(u"Document")), cursor_(RequireGlobal(u"Cursor")), edit_(RequireGlobal(u"Edit")) {}

    // False when the user stopped the walk before anything changed: the nothing-changed message
    // is shown then, and the command ends without its report.
    bool Run() {
        CallPlainMethod(*edit_, u"xvlClearRubyFlag");
        // Passed to the search as its fourth argument: 1 at the start and after an occurrence that
        // was dealt with, 0 only after a ruby that was passed over.
        int32_t nextChar = 1;
        while (Search(nextChar)) {
            // RubyHere reads the document's current character, so the jump to the occurrence has
            // to come first.
            RequireMember(CallMethodByName(*result_, u"Jump", nullptr, CMacroArgSpec().SetBool(0)));
            const DispatchPtr ruby = RubyHere();
            // A ruby already handled in this walk is passed over, and the next search starts here.
            if (ruby && ReadBoolMember(*ruby, u"xvlSearched")) {
                nextChar = 0;
                continue;
            }
            nextChar = 1;
            // Mode 1 applies everywhere, mode 2 where no ruby stands, and any other mode where one
            // does. With mode 2 over an existing ruby this is false, so no question is asked, and
            // Change later refuses the occurrence without counting it.
            const bool applies = request_.mode == kSetReplacing || (request_.mode == kSetWhereNone ? !ruby : !!ruby);
            bool left = false;
            if (request_.confirm != 0 && applies) {
                const int32_t answer = Ask();
                if (answer == kSkipAnswer) {
                    // The occurrence still goes through ApplyHere, which moves the cursor past it
                    // but makes no change.
                    left = true;
                } else if (answer != kApplyAnswer) {
                    RequireMember(CallMethodByName(*ranges_, u"Release", nullptr));
                    // Changes already made are kept: a stop after three of them returns true, and
                    // the caller reports 3.
                    if (count_ > 0) return true;
                    ShowGuidance(messages_.nothingChanged, nullptr);
                    return false;
                }
            } else {
                // No question means no box to keep clear of, so the highlighting jump that Ask
                // would make is done here without the box's sides.
                RequireMember(CallMethodByName(*result_, u"Jump", nullptr, CMacroArgSpec().SetBool(1)));
            }
            ApplyHere(!!ruby, left);
        }
        return true;
    }

    int32_t Count() const { return count_; }

private:
    // One search from the cursor; true when it found an occurrence not found before in this walk
    // (a search that comes round to an earlier occurrence ends the walk, so that it always ends).
    bool Search(int32_t nextChar) {
        CMacroValue error;
        RequireMember(CallMethodByName(*document_, u"SearchString", &error, CMacroArgSpec().SetWide(request_.base.c_str()),
                                       CMacroArgSpec().SetBool(0), CMacroArgSpec().SetBool(0),
                                       CMacroArgSpec().SetLong(nextChar), CMacroArgSpec().SetBool(1)));
        result_ = RequireObjectProperty(*document_, u"SearchResult");
        // Either a nonzero answer or a false Status ends the walk.
        if (kelto::Dereferenced(error).ToLong() != 0 || !ReadBoolMember(*result_, u"Status")) return false;
        const auto place = std::make_tuple(ReadLongMember(*result_, u"Page"), ReadLongMember(*result_, u"Row"),
                                           ReadLongMember(*result_, u"Column"));
        // The insertion gives false for a place already in the set: a second hit on page 2, row 5,
        // column 3 ends the loop in Run.
        return found_.insert(place).second;
    }

    // The ruby at the current character, or null, which the walk takes to mean that none stands
    // there.
    DispatchPtr RubyHere() {
        const DispatchPtr current = RequireObjectProperty(*document_, u"CurrentCharacter");
        CMacroValue ruby;
        ReadMember(*current, u"Ruby", ruby);
        return ObjectOf(ruby);
    }

    // The occurrence highlighted clear of the question's box, then the question.
    int32_t Ask() {
        // The box's place is asked for with the same arguments as the question itself, and before
        // it, because the occurrence must be highlighted by the time the user is asked.
        CMacroValue box;
        CallProcedure(u"GetMsgBox", &box, CMacroArgSpec().SetLong(messages_.question), CMacroArgSpec(),
                      CMacroArgSpec().SetLong(kQuestionButtons));
        CMacroArgSpec sides[4];
        const char16_t* const names[4] = {u"Left", u"Top", u"Width", u"Height"};
        for (int k = 0; k < 4; ++k) {
            // A side that is missing from the answer leaves its argument empty instead of turning
            // it into 0.
            if (const CMacroValue* side = KeyedElement(box, names[k])) sides[k].SetLong(side->ToLong());
        }
        RequireMember(CallMethodByName(*result_, u"Jump", nullptr, CMacroArgSpec().SetBool(1), sides[0], sides[1],
                                       sides[2], sides[3]));
        CMacroValue answer;
        CallProcedure(u"QueryMsgBox", &answer, CMacroArgSpec().SetLong(messages_.question), CMacroArgSpec(),
                      CMacroArgSpec().SetLong(kQuestionButtons));
        return kelto::Dereferenced(answer).ToLong();
    }

    // The occurrence selected as range 1, the cursor at its end, and the mode's change made there
    // unless the user left it.
    void ApplyHere(bool rubyHere, bool left) {
        CallPlainMethod(*result_, u"Select");
        CMacroValue item;
        CallDefaultMember(*ranges_, item, CMacroArgSpec().SetLong(1));
        const DispatchPtr range = RequireObject(item);
        CMacroValue text;
        RequireMember(CallMethodByName(*cursor_, u"GetText", &text));
        // The page stays an empty argument unless GetText answers 1; row and column are given in
        // either case.
        CMacroArgSpec page;
        if (kelto::Dereferenced(text).ToLong() == kBodyText) page.SetLong(ReadLongMember(*range, u"EndPage"));
        // The next search starts from the cursor, so moving it to the end of the range carries the
        // walk forward even when nothing is changed here.
        RequireMember(CallMethodByName(*cursor_, u"xvlJump", nullptr, page,
                                       CMacroArgSpec().SetLong(ReadLongMember(*range, u"EndRow")),
                                       CMacroArgSpec().SetLong(ReadLongMember(*range, u"EndColumn"))));
        // A skipped occurrence never reaches Change, and one that Change answers with false is not
        // counted either.
        if (!left && Change(*range, rubyHere)) ++count_;
        // The next occurrence is again looked up as item 1, so this range must not stay in the
        // collection.
        CallPlainMethod(*range, u"Release");
    }

    // Answers whether a change was made. Mode 1 first removes what stands there, and only the
    // answer of the SetRuby that follows counts; when removing, the answer of CancelRuby counts.
    bool Change(kelto::CDispatchPart& range, bool rubyHere) {
        CMacroValue done;
        if (request_.mode == kSetReplacing) CallPlainMethod(range, u"CancelRuby");
        if (SetsRuby(request_.mode)) {
            if (request_.mode == kSetWhereNone && rubyHere) return false;
            RequireMember(CallMethodByName(range, u"SetRuby", &done, CMacroArgSpec().SetWide(request_.text.c_str()),
                                           CMacroArgSpec().SetBool(request_.evenlySpacing ? 1 : 0),
                                           CMacroArgSpec().SetLong(request_.position)));
        } else {
            RequireMember(CallMethodByName(range, u"CancelRuby", &done));
        }
        return kelto::Dereferenced(done).ToBool();
    }

    // References, not copies: the caller's request and messages must outlive the walk.
    const AllRubyRequest& request_;
    const AllRubyMessages& messages_;
    DispatchPtr ranges_;
    DispatchPtr document_;
    DispatchPtr cursor_;
    DispatchPtr edit_;
    // Null until the first Search, which replaces it each time; Ask and ApplyHere work on the
    // occurrence it holds.
    DispatchPtr result_;
    // Page, row and column of the occurrences found so far, by which Search notices that it has
    // come round.
    std::set<std::tuple<int32_t, int32_t, int32_t>> found_;
    int32_t count_ = 0;
};

// Releases the ranges whatever the count, then shows one of two messages: nothing changed for 0,
// otherwise the report with the number in it.
void ReportAllRuby(const AllRubyMessages& messages, int32_t count) {
    RequireMember(CallMethodByName(*RequireGlobal(u"Ranges"), u"Release", nullptr));
    if (count == 0) {
        ShowGuidance(messages.nothingChanged, nullptr);
        return;
    }
    CMacroValue placeholders;
    placeholders.MakeArray();
    // The report gets the count under the key NUM.
    placeholders.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"NUM")}).SetLong(count);
    ShowGuidance(messages.report, &placeholders);
}

// The element numbers are the same as those ReadAllRubyRequest reads from the dialog's data, from
// 1 for the text to 6 for the mode.
void RecordAllRuby(const AllRubyRequest& request) {
    RecordElements elements;
    elements.Text(1, request.text);
    elements.Text(2, request.base);
    elements.Long(3, request.evenlySpacing ? 1 : 0);
    elements.Long(4, request.position);
    elements.Long(5, request.confirm);
    elements.Long(6, request.mode);
    RecordStatement(kAllRubyRecord, elements.Array());
}

void GroupUndo(bool open) {
    RequireMember(
        CallMethodByName(*RequireGlobal(u"Document"), u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(open ? 1 : 0)));
}

}  // namespace

int32_t IsRestrictedView() {
    const DispatchPtr panes = RequireGlobal(u"Panes");
    // Screen type 2 settles the answer alone; the three values below are then not read.
    if (ReadLongMember(*panes, u"ScreenType") == kFullViewScreenType) return 0;
    const bool restricted = ReadLongMember(*RequireGlobal(u"Document"), u"SelectListLevel") != 0 ||
                            ReadLongMember(*panes, u"RankDisplay") != 0 || ReadLongMember(*panes, u"PickOutContents") != 0;
    return restricted ? 1 : 0;
}

void SetRubyToAllOccurrences() {
    kelto::CDispatchPart* application = PeekApplication();
    if (!application) RaiseMissingMember();
    const DispatchPtr workPlace = RequireObjectProperty(*application, u"WorkPlace");
    const DispatchPtr ranges = RequireGlobal(u"Ranges");
    // Kept for later, because the returns up to and including a cancelled dialog must end the
    // range mode if ranges were there at the start.
    const bool rangeFlag = CallBoolProcedure(u"ExistRange");
    if (rangeFlag) {
        CMacroValue units;
        SetLongArray(units, {1, 6});
        CallProcedure(u"PluralRangeQ", nullptr, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetArray(units.GetArray()));
        CMacroValue refusal;
        CallProcedure(u"CheckRange", &refusal, CMacroArgSpec().SetLong(kAllOccurrencesCode), CMacroArgSpec().SetLong(1),
                      CMacroArgSpec().SetLong(1));
        // Any nonzero answer is a refusal and ends the command before the dialog opens.
        if (kelto::Dereferenced(refusal).ToLong() != 0) {
            EndRangeMode();
            return;
        }
    }
    if (OpenDialog(kAllRubyDialog) != kDialogConfirmed) {
        if (rangeFlag) EndRangeMode();
        return;
    }
    CallPlainMethod(*workPlace, u"Dispel");
    if (rangeFlag) EndRangeMode();
    RequireMember(CallMethodByName(*ranges, u"Release", nullptr));
    SetKeyTableMode(kPointingKeyMode);
    const int32_t edition = CallLongProcedure(u"GETMYPROCESS");
    CMacroValue start;
    CallProcedure(u"XVLTLPOINTQQ", &start,
                  CMacroArgSpec().SetWide(edition == 2 || edition == 3 ? kSchoolStartGuidance : kStandardStartGuidance),
                  CMacroArgSpec().SetLong(1));
    const int32_t point = kelto::Dereferenced(start).ToLong();
    // Any other answer ends the command quietly: no change, no report and no recorded statement.
    if (point != 1 && point != 2) return;
    CallPlainMethod(*workPlace, u"Dispel");
    const AllRubyRequest request = ReadAllRubyRequest();
    const AllRubyMessages messages = MessagesOf(request.mode);
    int32_t count = 0;
    // Both conditions are needed for the one call. With confirm 0, screen type 1 and RankDisplay
    // 1, for example, the view is restricted and the walk is taken, though it asks nothing.
    if (request.confirm == 0 && IsRestrictedView() == 0) {
        count = ApplyInOneCall(request);
    } else {
        OccurrenceWalk walk(request, messages);
        // The walk has already released the ranges and shown its message, so a second report is
        // avoided, and nothing is recorded.
        if (!walk.Run()) return;
        count = walk.Count();
    }
    ReportAllRuby(messages, count);
    if (IsRecording()) RecordAllRuby(request);
}

void SetAllRuby(std::u16string_view commandName) {
    // Tells the second callback whether an undo group is open and still has to be closed.
    bool grouped = false;
    RunCommandSteps(
        [&] {
            ShowCommandHistory(commandName);
            GroupUndo(true);
            // Set only once the opening call has returned, so a group that failed to open is not
            // closed later.
            grouped = true;
            SetKeyTableMode(kRangeQueryKeyMode);
            SetRubyToAllOccurrences();
            CallProcedure(u"HideMode_Right", nullptr);
            SetKeyTableMode(kNormalKeyMode);
            HideCommandHistory();
            // Cleared before the closing call: should that call fail, the callback below does not
            // close the group a second time.
            grouped = false;
            GroupUndo(false);
        },
        [&] {
            CallProcedure(u"HideMode_Right", nullptr);
            if (grouped) GroupUndo(false);
        },
        nullptr);
}

void SetAllRubyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { SetAllRuby(TextOf(*args.GetItem(0))); }

}  // namespace klib
