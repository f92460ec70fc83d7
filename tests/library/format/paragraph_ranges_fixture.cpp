/*
 * Stands in for the host and for the procedures the paragraph commands call by name, turning calls
 * into text lines in one shared log that the tests compare. A single object plays the collection
 * and its ranges: fetching an item sets the current number, reading the count returns to the
 * collection, and the number decides how later calls are logged and answered. Point answers and
 * the chosen unit are kept in globals that tests set beforehand. The column procedure is the
 * exception, as it is passed on to the library's own code.
 */
#include "tests/library/format/paragraph_ranges_fixture.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/format/column_commands.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

// Fits the ASCII names and digits logged here, since each char simply becomes one char16_t.
std::u16string NarrowToWide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// References are followed first, so a variable passed by reference is logged by what it holds.
// Arrays become {} without their elements, and they are caught before ToLong, which is meant for
// the remaining booleans and numbers.
std::u16string ArgumentText(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& resolved = kelto::Dereferenced(value);
    if (kelto::IsEmptyValue(resolved)) return u"-";
    if (IsTextValue(resolved)) return TextOf(resolved);
    if (resolved.GetType() == kelto::macro_type::kArray) return u"{}";
    return NarrowToWide(std::to_string(resolved.ToLong()));
}

// Both globals outlive a test, so whoever sets them also has to put them back.
std::vector<int32_t> g_pointAnswers;
int32_t g_chosenUnit = 0;

// Used for procedures called by name, which belong to no range and so carry no range number.
void LogProcedure(const char* name, const kelto::CMacroArgs& args) {
    std::u16string line = NarrowToWide(name);
    for (uint16_t i = 0; i < args.GetCount(); ++i) line += u" " + ArgumentText(*args.GetItem(i));
    RecorderLog().push_back(line);
}

}  // namespace

// Writes one line for a member call. ofRange is chosen by the caller and not taken from current,
// so a range member called on the collection is logged with a 0 in front, which gives it away in a
// comparison.
void CParagraphRangesFixture::LogCall(const char* name, const kelto::CMacroArgs& args, bool ofRange) {
    std::u16string line = ofRange ? NarrowToWide(std::to_string(current)) + u" " : std::u16string();
    line += NarrowToWide(name);
    for (uint16_t i = 0; i < args.GetCount(); ++i) line += u" " + ArgumentText(*args.GetItem(i));
    RecorderLog().push_back(line);
}

// Counting goes back to the collection, so a command that reads Count after Item must fetch the
// range again before changing it.
void CParagraphRangesFixture::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    current = 0;
    result.SetLong(count);
}

// Answers this same object after noting the number. Two ranges held at the same time would
// therefore both act as the one fetched last.
void CParagraphRangesFixture::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    current = args.GetItem(0)->ToLong();
    GetSelf(args, result);
}

void CParagraphRangesFixture::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The result takes a reference of its own, because the pointer from Get() is only lent.
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

void CParagraphRangesFixture::GetAsSelectRange(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(selection ? 1 : 0);
}

void CParagraphRangesFixture::GetUnit(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(unit); }

void CParagraphRangesFixture::IsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall("IsExecutable", args, current != 0);
    const auto found = rangeRefusals.find(current);
    // The map is searched with find and not with the index operator, which would add an entry for
    // each range asked about.
    result.SetLong(current == 0 ? refusal : (found == rangeRefusals.end() ? 0 : found->second));
}

// Emptying the count is what lets a command see, after a release, that nothing is marked any more.
void CParagraphRangesFixture::Release(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogCall("Release", args, false);
    count = 0;
}

void CParagraphRangesFixture::EndOfRange(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall("EndOfRange", args, true); }
// Lump, redraw, neutral mode and undo grouping apply to the whole host, so they are logged without
// a range number.
void CParagraphRangesFixture::PutLump(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall("Lump", args, false); }
void CParagraphRangesFixture::PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogCall("AutoRedraw", args, false);
}
void CParagraphRangesFixture::PutNeutralMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogCall("NeutralMode", args, false);
}
void CParagraphRangesFixture::PutAlignment(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogCall("Alignment", args, true);
}
void CParagraphRangesFixture::PutLineSpacingType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogCall("LineSpacingType", args, true);
}
void CParagraphRangesFixture::PutBasePosition(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogCall("BasePosition", args, true);
}
void CParagraphRangesFixture::PutCharSize(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogCall("CharSize", args, true);
}
void CParagraphRangesFixture::GroupUndoStorage(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogCall("GroupUndoStorage", args, false);
}
void CParagraphRangesFixture::InsertColumns(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall("InsertColumns", args, false);
    result.SetLong(0);
}
void CParagraphRangesFixture::SetCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall("SetCharAttribute", args, true);
    // Setting and cancelling attributes answer true, so the commands under test take their success
    // path.
    result.SetBool(1);
}
void CParagraphRangesFixture::CancelCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall("CancelCharAttribute", args, true);
    result.SetBool(1);
}
void CParagraphRangesFixture::SetParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall("SetParaAttribute", args, true);
    result.SetBool(1);
}
void CParagraphRangesFixture::CancelParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogCall("CancelParaAttribute", args, true);
    result.SetBool(1);
}
void CParagraphRangesFixture::GetAttribute(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The arguments are not logged, and attributesRead decides whether the read counts as
    // successful.
    RecorderLog().push_back(u"read attributes");
    result.SetBool(attributesRead ? 1 : 0);
}
void CParagraphRangesFixture::SetFunctionKeyCaption(kelto::CMacroArgs&, kelto::CMacroValue&) {
    RecorderLog().push_back(u"captions");
}

void SetPointAnswers(const std::vector<int32_t>& answers) { g_pointAnswers = answers; }
void SetChosenUnit(int32_t unit) { g_chosenUnit = unit; }
void ParaChosenUnitFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(g_chosenUnit); }

// Logs the request before answering it, so that one made with no answer left is still visible. The
// answers are used from the front: with {1} the first request gets 1 and the next gets 0, the
// answer for Escape.
void ParaPointQueryFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogProcedure("point", args);
    int32_t answer = 0;
    if (!g_pointAnswers.empty()) {
        answer = g_pointAnswers.front();
        g_pointAnswers.erase(g_pointAnswers.begin());
    }
    result.SetLong(answer);
}
void ParaForbidChangeFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogProcedure("forbid", args); }
void ParaWaitCursorFake(kelto::CMacroArgs&, kelto::CMacroValue&) { RecorderLog().push_back(u"wait cursor"); }
void ParaLastErrorFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RecorderLog().push_back(u"last error");
    result.SetLong(0);
}
void CharToDialogFake(kelto::CMacroArgs&, kelto::CMacroValue&) { RecorderLog().push_back(u"convert char"); }
void ParaToDialogFake(kelto::CMacroArgs&, kelto::CMacroValue&) { RecorderLog().push_back(u"convert para"); }
// Runs the real procedure, so a column command that reaches it by name produces the undo and
// InsertColumns lines through the host object above.
void ExecuteColumnSetForward(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ExecuteColumnSetProcedure(args, result);
}

}  // namespace klib::test
