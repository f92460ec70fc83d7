/*
 * Plays the procedures with answers that a test prepares: queues for the range and point queries,
 * one number for the dialog, one stored value for the dialog data. The query and dialog fakes log
 * their call before they answer. All of this state is static and outlives a test, so
 * ResetTransferFakes has to run between tests or leftover answers reach the next one.
 */
#include "tests/library/commands/transfer_procedures_fixture.h"

#include <cmath>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/commands/activation_procedures_fixture.h"
#include "tests/library/commands/selection_host_fixture.h"

namespace klib::test {
namespace {

// Takes the front answer off the queue, so each one serves a single call; an empty queue answers
// 0.
int32_t NextOf(std::deque<int32_t>& answers) {
    if (answers.empty()) return 0;
    const int32_t answer = answers.front();
    answers.pop_front();
    return answer;
}

std::u16string NumberText(double value) {
    std::string text = std::to_string(value);
    // std::to_string writes six decimals: 2.5 goes from "2.500000" to "2.5", and 100 from
    // "100.000000" to "100." and then "100". The point stops the trimming, so the zeros of 100
    // itself survive.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return std::u16string(text.begin(), text.end());
}

}  // namespace

std::deque<int32_t>& RangeAnswers() {
    static std::deque<int32_t> answers;
    return answers;
}
std::function<void()>& DuringRangeQuery() {
    // Allocated once and never deleted, so no destructor runs for it at process exit.
    static std::function<void()>& hook = *new std::function<void()>;
    return hook;
}
std::deque<int32_t>& PointAnswers() {
    static std::deque<int32_t> answers;
    return answers;
}
int32_t& DialogAnswer() {
    static int32_t answer = 0;
    return answer;
}
kelto::CMacroValue& StoredDialogData() {
    static kelto::CMacroValue& data = *new kelto::CMacroValue;
    return data;
}
void ResetTransferFakes() {
    RangeAnswers().clear();
    DuringRangeQuery() = nullptr;
    PointAnswers().clear();
    DialogAnswer() = 0;
    StoredDialogData().Clear();
}

void PluralRangeFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogProcedureCall("PluralRange?", args);
    // The hook runs before the queue is read, so it can still push the answer this very call
    // returns.
    if (DuringRangeQuery()) DuringRangeQuery()();
    result.SetLong(NextOf(RangeAnswers()));
}
void PluralRangeEndFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogProcedureCall("PluralRangeEnd", args); }
void PointQueryFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogProcedureCall("XVLTLPOINTQQ", args);
    result.SetLong(NextOf(PointAnswers()));
}
void OpenDialogFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogProcedureCall("OpenDialog", args);
    result.SetLong(DialogAnswer());
}
void RecordMacroFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string line = u"record " + NumberText(kelto::Dereferenced(*args.GetItem(0)).ToLong());
    const kelto::CMacroValue& elements = kelto::Dereferenced(*args.GetItem(1));
    if (const kelto::MacroArray* array = elements.GetArray()) {
        // Keys are tried from 1 upwards until one is missing, so an element behind a gap is not
        // logged. The number 3 with elements 10 and 2.5 gives "record 3 10 2.5"; a value that is
        // no array gives "record 3".
        for (int32_t key = 1; const kelto::CMacroValue* element = array->Find(kelto::MacroArray::Key{key}); ++key) {
            line += u" " + NumberText(kelto::Dereferenced(*element).ToDouble());
        }
    }
    ProcedureLog().push_back(line);
}
void SetDialogDataFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    StoredDialogData().Clear();
    StoredDialogData().Copy(kelto::Dereferenced(*args.GetItem(0)));
}
void GetDialogDataFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Copy(StoredDialogData()); }
void CreateCursorFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The result takes a reference of its own, because the temporary pointer gives up the first
    // one when this statement ends.
    result.SetObject(kelto::AdoptDispatch(new CTransferProceduresFixture).Get(), kelto::macro_ref::kAddRef);
}
void RoundFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // 12.34 to 1 digit is scaled to 123.4, rounded to 123 and divided back to 12.3. A negative
    // digit count rounds left of the point: 1234 with -2 gives 1200. Halves go away from zero.
    const double scale = std::pow(10.0, kelto::Dereferenced(*args.GetItem(1)).ToLong());
    result.SetDouble(std::round(kelto::Dereferenced(*args.GetItem(0)).ToDouble() * scale) / scale);
}

}  // namespace klib::test
