/*
 * Saves the selected ranges through the host's SaveAs and, when that succeeds while a macro is
 * being recorded, records a statement for it. The parameters are copied out of the dialog data
 * first, then the read-only question is settled, the save type and text code set are prepared, and
 * the host is called inside a file wait. The target may be a name or the dialog's file object;
 * such an object is closed on the cancel path as well as after the save.
 */
#include "library/file/ranges_save_as.h"

#include <array>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/file_save.h"
#include "library/file/load_services.h"
#include "library/frame/macro_recording.h"
#include "library/file/macro_value_reading.h"
#include "library/file/save_types.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kRangesSaveParameters = 10;
constexpr int32_t kRangesSavedStatement = 1460;
constexpr int32_t kRangesUnicodeText = 32768;
constexpr int32_t kRangesRtfRecordedAs = 102;

// The elements 1 to 10 of the parameter array; a missing one reads as empty.
class RangesSaveParameters {
public:
    // Copies the elements, so the caller's array stays untouched while the copies are handed to
    // SaveAs by reference.
    explicit RangesSaveParameters(const CMacroValue& array) {
        for (int32_t i = 0; i < kRangesSaveParameters; ++i) {
            if (const CMacroValue* element = ArrayElement(array, i + 1)) items_[i].Copy(*element);
        }
    }
    // Takes the 1-based element number and does not check it: p[1] is items_[0], and an index
    // outside 1 to 10 would run off the array.
    CMacroValue& operator[](int32_t index) { return items_[index - 1]; }

private:
    std::array<CMacroValue, kRangesSaveParameters> items_;
};

// The save type as the ranges' SaveAs takes it: the type's name when it has one, else its code.
void RangesSaveType(const CMacroValue& type, CMacroValue& out) {
    const std::u16string name = IsTextValue(type) ? TextOf(type) : std::u16string(TypeNameFromCode(type.ToLong()));
    if (!name.empty()) {
        SetTextValue(out, name);
    } else {
        // Reached with a text only when that text is empty, and with a number only when
        // TypeNameFromCode has no name for it.
        out.SetLong(IsTextValue(type) ? TypeCodeFromName(TextOf(type)) : type.ToLong());
    }
}

void PutRangesStatementItem(CMacroValue& statement, int32_t index, const CMacroValue& item) {
    statement.GetArray()->Slot(kelto::MacroArray::Key{index}).Copy(item);
}

// The statement that replays the save: name, title, type, read-only, link item and text code set.
void RecordRangesSaved(RangesSaveParameters& p, const std::u16string& name) {
    // The password p[3] and the keyword p[4] are not put into the statement, and its element 3
    // stays unset.
    CMacroValue statement;
    statement.MakeArray();
    CMacroValue item;
    SetTextValue(item, name);
    PutRangesStatementItem(statement, 1, item);
    PutRangesStatementItem(statement, 2, p[2]);
    // Two codes are recorded as others: 102 becomes 15, and 32768 becomes 10 with the code set
    // "Unicode". The variable keeps 32768 so that the tests for the code set below still recognise
    // it.
    int32_t type = TypeCodeOf(p[5]);
    if (type == kRangesRtfRecordedAs) type = 15;
    item.Clear();
    item.SetLong(type == kRangesUnicodeText ? 10 : type);
    PutRangesStatementItem(statement, 4, item);
    item.Clear();
    item.SetLong(p[6].ToBool() ? 1 : 0);
    PutRangesStatementItem(statement, 5, item);
    if (p[7].ToLong() != 0) PutRangesStatementItem(statement, 6, p[7]);
    const std::u16string codeSet = type == kRangesUnicodeText ? u"Unicode" : TextOf(p[10]);
    // The code set is recorded for these types alone; with type 15, for instance, p[10] is
    // ignored.
    const bool textType = type == 10 || type == 11 || type == 12 || type == 16 || type == kRangesUnicodeText;
    if (textType && !codeSet.empty()) {
        item.Clear();
        SetTextValue(item, codeSet);
        PutRangesStatementItem(statement, 7, item);
    }
    RecordStatement(kRangesSavedStatement, statement);
}

}  // namespace

void ExecuteRangesSaveAs(const CMacroValue& dialogData, CMacroValue& result) {
    const CMacroValue* parameters = ArrayElement(dialogData, 3);
    if (!parameters || parameters->GetType() != kelto::macro_type::kArray) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    RangesSaveParameters p(*parameters);
    const DispatchPtr dialogFile = ObjectOf(p[1]);
    // Asked before the wait begins and before the document is touched, and only for a read-only
    // save; any answer but kGoOn cancels.
    if (p[6].ToBool() && ShowErrorByCode(save_result::kReadOnlyQuestion, 1) != message_answer::kGoOn) {
        if (dialogFile) CallPlainMethod(*dialogFile, u"Close");
        result.SetLong(save_result::kCancelled);
        return;
    }
    const DispatchPtr document = GetGlobalObject(u"Document");
    const DispatchPtr ranges = GetGlobalObject(u"Ranges");
    RequireMember(document && ranges);

    ScopedFileWait wait;
    wait.Begin();
    std::u16string name = TextOf(p[1]);
    // The full name is read before xvlDocClose and kept for the recorded statement. The object
    // itself is still needed as SaveAs's target, so its final Close comes after that call.
    if (dialogFile) {
        name = ReadTextMember(*dialogFile, u"FullName");
        CallPlainMethod(*dialogFile, u"xvlDocClose");
    }
    CMacroValue type;
    // Converted into a separate value, because recording later needs p[5] as it was given.
    RangesSaveType(p[5], type);
    CMacroArgSpec codeSet;
    if (IsTextValue(p[10]) && !TextOf(p[10]).empty()) codeSet.SetValueRef(&p[10]);
    // SaveAs gets no argument for the backup, so the wish is set on the document beforehand.
    RequireMember(PutPropertyByName(*document, u"xvlMakeBackFile", CMacroArgSpec().SetBool(p[9].ToBool())));
    RequireMember(CallMethodByName(*ranges, u"SaveAs", &result, CMacroArgSpec().SetValueRef(&p[1]),
                                   CMacroArgSpec().SetValueRef(&p[2]), CMacroArgSpec().SetValueRef(&p[3]),
                                   CMacroArgSpec().SetValueRef(&p[4]), CMacroArgSpec().SetValueRef(&type), codeSet,
                                   CMacroArgSpec().SetValueRef(&p[6]), CMacroArgSpec().SetValueRef(&p[7]),
                                   CMacroArgSpec().SetValueRef(&p[8])));
    // Ended before CheckFileResult, which may have to show an error to the user.
    wait.End();
    if (dialogFile) CallPlainMethod(*dialogFile, u"Close");
    if (CheckFileResult(result) == 0 && IsRecording()) RecordRangesSaved(p, name);
}

void ExecuteRangesSaveAsProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    ExecuteRangesSaveAs(Dereferenced(*args.GetItem(0)), result);
}

}  // namespace klib
