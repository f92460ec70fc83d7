/*
 * Stands in for the document control, its ruby objects and the named procedures that the ruby
 * commands call. Most calls append a line to RecorderLog(), so a test can compare the order of
 * calls and their arguments, while answers come from public fields and from RubyAnswers(). The
 * document returns itself for items and several other objects, which brings calls made through
 * them into the same log. For occurrence walks, ClearRubyFlag puts the position back, SearchString
 * moves it, and GetStatus, GetRuby and the page, row and column then answer for that position.
 * RubyAnswers() is shared by the whole process, so it has to be reset before each test.
 */
#include "tests/library/format/ruby_document_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/format/range_command_hooks.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/format/styled_ranges_fixture.h"
#include "tests/support/ascii_wide.h"

namespace klib::test {
namespace {

// Gives an argument the form it has in the log: "-" for empty, text unchanged, "<object>" for an
// object and otherwise a number. References are resolved first, so a variable logs the same as its
// value.
std::u16string RubyArgText(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& resolved = kelto::Dereferenced(value);
    if (kelto::IsEmptyValue(resolved)) return u"-";
    if (IsTextValue(resolved)) return TextOf(resolved);
    if (resolved.GetType() == kelto::macro_type::kObject) return u"<object>";
    // Only a double with a fraction takes this path; a double of 2.0 falls through and logs as 2.
    if (resolved.GetType() == kelto::macro_type::kDouble && resolved.ToDouble() != std::trunc(resolved.ToDouble())) {
        std::string number = std::to_string(resolved.ToDouble());
        // std::to_string writes six decimals, so 1.25 arrives as 1.250000 and is cut back to 1.25.
        number.erase(number.find_last_not_of('0') + 1);
        return test_support::AsciiWide(number);
    }
    return test_support::AsciiWide(std::to_string(resolved.ToLong()));
}

// The given arguments after `what`; those left out show as "-".
void LogCall(const char16_t* what, const kelto::CMacroArgs& args) {
    std::u16string line = what;
    // A put value counts among the arguments, which is why a property change logs as "put String
    // かな".
    for (uint32_t i = 0; i < args.GetCount(); ++i) line += u" " + RubyArgText(*args.GetItem(i));
    RecorderLog().push_back(line);
}

int32_t LongArg(const kelto::CMacroArgs& args, uint32_t index) { return kelto::Dereferenced(*args.GetItem(index)).ToLong(); }

// Hands out scripted answers from the front and removes them, so a test lists them in the order of
// the questions. Once the list is used up, `otherwise` is returned each time.
int32_t TakeNext(std::vector<int32_t>& answers, int32_t otherwise) {
    if (answers.empty()) return otherwise;
    const int32_t answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

// No value leaves the result empty, which a caller can tell apart from a width of 0.
void SetOptional(kelto::CMacroValue& result, const std::optional<double>& value) {
    result.Clear();
    if (value) result.SetDouble(*value);
}

}  // namespace

// The getters of this part do not log but the puts do, so a test sees which properties were
// written and not how often they were read.
void CRubyPartFixture::GetString(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, text); }
void CRubyPartFixture::PutString(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The new text is kept, so a later read, such as a second ChangeRuby in the same test, sees it
    // as the current one.
    text = TextOf(*args.GetPutValue());
    LogCall(u"put String", args);
}
void CRubyPartFixture::GetEvenlySpacing(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(evenlySpacing ? 1 : 0); }
void CRubyPartFixture::PutEvenlySpacing(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    evenlySpacing = args.GetPutValue()->ToBool();
    LogCall(u"put EvenlySpacing", args);
}
void CRubyPartFixture::GetPosition(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(position); }
void CRubyPartFixture::PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    position = args.GetPutValue()->ToLong();
    LogCall(u"put Position", args);
}
void CRubyPartFixture::GetSearched(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(searched ? 1 : 0); }
void CRubyPartFixture::GetRelWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetOptional(result, relWidth); }
void CRubyPartFixture::GetAbsWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetOptional(result, absWidth); }
// Logged with its arguments and answered with true, so a caller sees a successful reflect.
void CRubyPartFixture::Reflect(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"reflect", args);
    result.SetBool(1);
}
void CRubyPartFixture::Delete(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"delete", args); }

// Whatever the index, the item is this document itself; the index survives only in the log line.
// The result takes a reference of its own, so releasing it does not end the document.
void CRubyDocumentFixture::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"item", args);
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}
void CRubyDocumentFixture::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(count); }
void CRubyDocumentFixture::Release(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"release", args); }
void CRubyDocumentFixture::IsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"executable?", args);
    // 0 lets the command go on. The refusal tests set 0x1010FA0, which is the 16846752 they expect
    // in the error line.
    result.SetLong(refusal);
}
void CRubyDocumentFixture::SetRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"set ruby", args);
    // For the call over the whole document the command reports this number as the count of rubies
    // set.
    result.SetLong(setRubyAnswer);
}
void CRubyDocumentFixture::CancelRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"cancel ruby", args);
    result.SetBool(cancelRubyAnswer ? 1 : 0);
}
void CRubyDocumentFixture::CancelEvenlySpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"cancel spacing", args);
    result.SetBool(1);
}
void CRubyDocumentFixture::CreateEvenlySpacingManager(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"manager", args);
    result.Clear();
    // With managerMade off the result stays empty, which lets a test play a manager that could not
    // be created.
    if (managerMade) result.SetObject(unitPart_.Get(), kelto::macro_ref::kAddRef);
}
void CRubyDocumentFixture::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

// Decides whether an object is there at this query. A negative count means never and 0 means from
// now on; 2 gives false, false and then true. The count is lowered in the caller's field, so it
// carries over to the next query.
bool CRubyDocumentFixture::ObjectTurnsUp(int32_t& after) {
    if (after < 0) return false;
    if (after == 0) return true;
    --after;
    return false;
}

// Has two sources. While the walk stands on an occurrence, that occurrence alone decides whether
// there is a ruby; otherwise, before a search or past the end, rubyAfter decides.
void CRubyDocumentFixture::GetRuby(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    if (found_ >= 0 && found_ < static_cast<int32_t>(occurrences.size())) {
        if (!occurrences[found_].ruby) return;
        // One ruby part serves all occurrences, so the mark of the current one is copied in before
        // the part is handed out.
        ruby->searched = occurrences[found_].searched;
    } else if (!ObjectTurnsUp(rubyAfter)) {
        return;
    }
    result.SetObject(rubyPart_.Get(), kelto::macro_ref::kAddRef);
}
void CRubyDocumentFixture::GetEvenlySpacing(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    if (ObjectTurnsUp(spacingAfter)) result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}
void CRubyDocumentFixture::GroupUndoStorage(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"undo", args); }
void CRubyDocumentFixture::Dispel(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"dispel", args); }
void CRubyDocumentFixture::GetRevolve(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"revolve", args);
    // Lets a test change state while the call is still running, before the caller gets its answer.
    if (duringRevolve) duringRevolve();
    result.SetLong(1);
}
void CRubyDocumentFixture::PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"redraw", args); }
void CRubyDocumentFixture::GetScreenType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(screenType); }
// This and SelectListLevel stay 0, so of these three view settings only PickOutContents, through
// restrictedView, can vary in a test.
void CRubyDocumentFixture::GetRankDisplay(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }
void CRubyDocumentFixture::GetPickOutContents(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(restrictedView);
}
void CRubyDocumentFixture::GetSelectListLevel(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }
void CRubyDocumentFixture::SearchString(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"search", args);
    // Moves on to the next occurrence, except on the search whose number, counted from 0, equals
    // repeatAt. With repeatAt 1 the positions run 0, 0, 1, so the second search comes back to the
    // same place.
    found_ = searches_ == repeatAt ? found_ : found_ + 1;
    ++searches_;
    // The answer is the same whether or not something was found; a hit shows only through
    // GetStatus.
    result.SetLong(0);
}
void CRubyDocumentFixture::GetStatus(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // True only inside the list, so an empty list, or one search beyond the last occurrence,
    // counts as not found.
    result.SetBool(found_ >= 0 && found_ < static_cast<int32_t>(occurrences.size()) ? 1 : 0);
}
void CRubyDocumentFixture::GetPage(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(1); }
// The row follows found_, so different occurrences have different positions, while a repeated one
// has the same position as before.
void CRubyDocumentFixture::GetRow(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(found_ + 1); }
void CRubyDocumentFixture::GetColumn(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(3); }
void CRubyDocumentFixture::Jump(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"jump", args); }
void CRubyDocumentFixture::Select(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"select", args); }
void CRubyDocumentFixture::GetText(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(1); }
void CRubyDocumentFixture::CursorJump(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"cursor to", args); }
void CRubyDocumentFixture::ClearRubyFlag(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogCall(u"clear marks", args);
    // Position and search count go back together; without this, a second walk in the same test
    // would start beyond the list and repeatAt would never match.
    found_ = -1;
    searches_ = 0;
}

RubyProcedureAnswers& RubyAnswers() {
    // A function-local static, so the fakes and the tests share one set of answers across the
    // whole process.
    static RubyProcedureAnswers answers;
    return answers;
}

// Assigns a fresh value in place, so references taken from RubyAnswers() before the reset stay
// valid.
void ResetRubyProcedures() { RubyAnswers() = RubyProcedureAnswers(); }

// Replaces the range query, the current range number and the shortcut question with fakes that
// log. The hooks are global and stay in place until SetRangeCommandHooks is called again, as the
// test base does in its destructor.
void InstallRangeHookFakes() {
    RangeCommandHooks hooks;
    hooks.runRangeQuery = [](const DirectRangeQuery& query) {
        std::u16string units;
        // Units are joined by commas without blanks, for example {1,2,3,4,5}.
        for (const int32_t unit : query.allowedUnits) units += (units.empty() ? u"" : u",") + test_support::AsciiWide(std::to_string(unit));
        std::string rest;
        // The order of this list fixes the places in the log line. In "0 0 2 260 0 0" the 2 is
        // continuation and the 260 is commandCode; the stage name in quotes, outOfDocument and
        // ruledLine follow.
        for (const int32_t value : {query.startType, query.releaseExisting, query.continuation, query.commandCode,
                                    query.forced, query.noUndo}) {
            rest += " " + std::to_string(value);
        }
        rest += " '" + std::string(query.disableStageName.begin(), query.disableStageName.end()) + "' " +
                std::to_string(query.outOfDocument) + " " + std::to_string(query.ruledLine);
        RecorderLog().push_back(u"direct ranges " + test_support::AsciiWide(std::to_string(query.startUnit)) + u" {" + units + u"}" +
                                test_support::AsciiWide(rest));
        // Without a scripted answer the query returns 0, which the tests use for a cancelled
        // query.
        return TakeNext(RubyAnswers().directQueries, 0);
    };
    hooks.setCurrentRangeNumber = [](int32_t number) { RecorderLog().push_back(u"range " + test_support::AsciiWide(std::to_string(number))); };
    hooks.shortcutSelected = [] {
        RecorderLog().push_back(u"shortcut?");
        return RubyAnswers().shortcut;
    };
    SetRangeCommandHooks(hooks);
}

// Refuses a range when its number, the second argument, is listed in refusingRanges; with {2},
// range 1 passes and range 2 gets refusalCode. 0 means no objection.
void CheckRangeFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RecorderLog().push_back(u"check " + RubyArgText(*args.GetItem(0)) + u" " + RubyArgText(*args.GetItem(1)));
    const int32_t index = LongArg(args, 1);
    const std::vector<int32_t>& refusing = RubyAnswers().refusingRanges;
    const bool refused = std::find(refusing.begin(), refusing.end(), index) != refusing.end();
    result.SetLong(refused ? RubyAnswers().refusalCode : 0);
}
void GetAdvancedRangeFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RecorderLog().push_back(u"advanced?");
    result.SetLong(RubyAnswers().advanced ? 1 : 0);
}
void SetCommandStatusFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"status", args); }
void PointQueryFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"point", args);
    // An empty list answers 0, a cancelled place query, so a command that keeps asking until it
    // finds a ruby still comes to an end.
    result.SetLong(TakeNext(RubyAnswers().points, 0));
}
// This fake and the ones below it that only call LogCall leave the result untouched; the log line
// is their whole effect.
void StopClearHelpIdFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"help", args); }
void SetGrayoutModeFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"grayout", args); }
void ResetGrayoutModeFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"ungrayout", args); }
void SetRectCommandFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"rect command", args); }
void SetFunctionModeFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"function", args); }
void DisplayGuidanceFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"guidance", args); }
void SetRectUIFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogCall(u"rect ui", args);
    // Remembered so that GetRectUIFake can report back what the command last set.
    RubyAnswers().rectUI = args.GetItem(0)->ToBool();
}
void SetRectObjectFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"rect object", args); }
void GetRectUIFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(RubyAnswers().rectUI ? 1 : 0); }
void SetQueryResultFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"query result", args); }
void ChangeRectFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"change rect", args); }
void GetWaitCursorFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"wait cursor", args);
    result.SetLong(1);
}
void LastErrorFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"last error", args);
    result.SetLong(0);
}
void ErrorMsgBoxFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"error", args);
    result.SetLong(1);
}
void HideRightFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(u"hide right", args); }
void ExistRangeFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RecorderLog().push_back(u"exist range?");
    result.SetBool(RubyAnswers().existRange ? 1 : 0);
}
// Answers without logging, so this query never appears in the call lists that the tests compare.
void GetMyProcessFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(RubyAnswers().edition); }
void GetMsgBoxFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"box", args);
    result.Clear();
    result.MakeArray();
    // Left, Top, Width and Height become 10, 20, 30 and 40. Being all different, they show in the
    // log if a caller mixes them up.
    int32_t side = 10;
    for (const char16_t* name : {u"Left", u"Top", u"Width", u"Height"}) {
        result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(name)}).SetLong(side);
        side += 10;
    }
}
void QueryMsgBoxFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall(u"question", args);
    // When the scripted answers run out the reply is 4, which is none of the 5, 6 and 2 that the
    // tests script.
    result.SetLong(TakeNext(RubyAnswers().questions, 4));
}
// Logs the message number and, of the placeholders, only NUM. A message without that placeholder
// logs as the bare number, such as "report 16978350".
void GuidanceMsgBoxFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string line = u"report " + RubyArgText(*args.GetItem(0));
    if (args.GetCount() > 1) {
        const kelto::CMacroValue& placeholders = kelto::Dereferenced(*args.GetItem(1));
        // The second argument may be something other than an array, so its type is checked before
        // it is searched.
        if (placeholders.GetType() == kelto::macro_type::kArray && placeholders.GetArray()) {
            if (const kelto::CMacroValue* number = placeholders.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"NUM")})) {
                line += u" NUM=" + RubyArgText(*number);
            }
        }
    }
    RecorderLog().push_back(line);
}

}  // namespace klib::test
