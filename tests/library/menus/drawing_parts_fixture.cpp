/*
 * Backs the drawing toolbox tests with fake objects and procedures whose answers come from one
 * shared record that a test fills in beforehand. Several of the calls add a line to the log kept
 * inside that record, so a test can compare a whole sequence at once. The remaining setters just
 * keep the last value put, and the plain getters leave no trace. The record lives as long as the
 * process, so a test has to start by replacing it with a fresh one, which empties the log as well.
 */
#include "tests/library/menus/drawing_parts_fixture.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

std::u16string DrawingArgText(CMacroArgs& args, uint32_t index) { return TextOf(kelto::Dereferenced(*args.GetItem(index))); }

int32_t DrawingArgLong(CMacroArgs& args, uint32_t index) { return kelto::Dereferenced(*args.GetItem(index)).ToLong(); }

// Widening character by character is enough, because to_string yields only ASCII digits and a
// minus sign here.
std::u16string DrawingNumber(int32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

void DrawingRecord(const std::u16string& entry) { DrawingLog().push_back(entry); }

// Logs before answering, so a check that says no still shows up in the sequence.
void DrawingAnswer(CMacroValue& result, const char16_t* name, bool answer) {
    DrawingRecord(name);
    result.SetBool(answer ? 1 : 0);
}

// Logs the name with both arguments as numbers, for example "SetArrowInfo 3 1". This comes before
// the possible error, so a failing call is logged too.
void DrawingListCall(const char16_t* name, CMacroArgs& args) {
    DrawingRecord(std::u16string(name) + u" " + DrawingNumber(DrawingArgLong(args, 0)) + u" " + DrawingNumber(DrawingArgLong(args, 1)));
    if (Drawing().listProcedureFails) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
}

}  // namespace

DrawingAnswers& Drawing() {
    static DrawingAnswers answers;
    return answers;
}

// The log is part of the answers record: assigning a fresh DrawingAnswers clears it, while
// references to it stay valid.
std::vector<std::u16string>& DrawingLog() { return Drawing().log; }

void CFakeDrawingControl::GetName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, name); }
void CFakeDrawingControl::GetValue(CMacroArgs&, CMacroValue& result) { result.SetLong(value); }
// Stores and logs, so a test can tell whether the button was shown pressed before or after a "Run"
// entry.
void CFakeDrawingControl::PutValue(CMacroArgs& args, CMacroValue&) {
    value = DrawingArgLong(args, 0);
    DrawingRecord(u"Value " + DrawingNumber(value));
}
void CFakeDrawingControl::GetIconName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, icon); }
// Stores 1 or 0, so the initial -1 still tells that nothing was put.
void CFakeDrawingControl::PutCancelPush(CMacroArgs& args, CMacroValue&) {
    cancelPush = kelto::Dereferenced(*args.GetItem(0)).ToBool() ? 1 : 0;
}
void CFakeDrawingControl::PutHintText(CMacroArgs& args, CMacroValue&) { hint = DrawingArgText(args, 0); }
void CFakeDrawingControl::PutSwitch(CMacroArgs& args, CMacroValue&) {
    switchButton = kelto::Dereferenced(*args.GetItem(0)).ToBool() ? 1 : 0;
}
void CFakeDrawingControl::PutCascade(CMacroArgs& args, CMacroValue&) {
    cascade = kelto::Dereferenced(*args.GetItem(0)).ToBool() ? 1 : 0;
}

// The answer is 0 for a name in the greyed set and 1 for any other.
void CFakeDrawingStatus::GetGrayoutStatus(CMacroArgs& args, CMacroValue& result) {
    result.SetLong(greyed.count(DrawingArgText(args, 0)) != 0 ? 0 : 1);
}
void CFakeDrawingStatus::GetToolHint(CMacroArgs& args, CMacroValue& result) { SetTextValue(result, u"hint:" + DrawingArgText(args, 0)); }
void CFakeDrawingStatus::GetHelpText(CMacroArgs& args, CMacroValue& result) { SetTextValue(result, u"help:" + DrawingArgText(args, 0)); }
void CFakeDrawingStatus::ConvertName(CMacroArgs& args, CMacroValue& result) { SetTextValue(result, DrawingArgText(args, 0)); }
void CFakeDrawingStatus::GetCommandID(CMacroArgs&, CMacroValue& result) { result.SetLong(0); }

void CFakeDrawingWindow::GetFunctionMode(CMacroArgs&, CMacroValue& result) { result.SetShort(static_cast<int16_t>(Drawing().functionMode)); }

void CFakeDrawingCommandSet::Run(CMacroArgs& args, CMacroValue&) { DrawingRecord(u"Run " + DrawingArgText(args, 0)); }

// Each get hands out a new command set. The temporary pointer drops its reference at the end of
// the statement, so the result has to add its own.
void CFakeDrawingApplication::GetCommandSet(CMacroArgs&, CMacroValue& result) {
    result.SetObject(kelto::AdoptDispatch(new CFakeDrawingCommandSet).Get(), kelto::macro_ref::kAddRef);
}

void DrawingCustomiseMode(CMacroArgs&, CMacroValue& result) { result.SetBool(Drawing().customising ? 1 : 0); }
void DrawingEdition(CMacroArgs&, CMacroValue& result) { result.SetLong(Drawing().edition); }
void DrawingFigureStartCheck(CMacroArgs&, CMacroValue& result) {
    // Raised before anything is logged, unlike a failing list procedure, so this call leaves no
    // entry.
    if (Drawing().figureCheckNotBuilt) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    DrawingAnswer(result, u"FigureStartCheck", Drawing().figureMayStart);
}
void DrawingChangeBoxToLine(CMacroArgs&, CMacroValue& result) { DrawingAnswer(result, u"ChangeBoxToLine", Drawing().changeBoxToLine); }
void DrawingBoxRangeCountCheck(CMacroArgs&, CMacroValue& result) {
    DrawingAnswer(result, u"BoxRangeCountCheck", Drawing().boxRangeCount);
}
void DrawingRangeCountCheck(CMacroArgs&, CMacroValue& result) { DrawingAnswer(result, u"RangeCountCheck", Drawing().rangeCount); }
void DrawingSetLineStyleInfo(CMacroArgs& args, CMacroValue&) { DrawingListCall(u"SetLineStyleInfo", args); }
void DrawingSetLineSizeInfo(CMacroArgs& args, CMacroValue&) { DrawingListCall(u"SetLineSizeInfo", args); }
void DrawingSetArrowInfo(CMacroArgs& args, CMacroValue&) { DrawingListCall(u"SetArrowInfo", args); }

}  // namespace klib::test
