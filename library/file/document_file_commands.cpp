/*
 * Unpacks a dialog's parameter array and hands the file named there to the late-bound Document or
 * Edit object. The format load and the insertion call xvlDocClose on the file object first, let
 * the control work inside a ScopedFileWait, then pass its raw answer through NormalizeLoadResult
 * and call Close. The print merge hands over a file name instead and reports its own code. A macro
 * statement is recorded only after success, so a refused file leaves nothing in the macro.
 */
#include "library/file/document_file_commands.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "library/file/document_management.h"
#include "library/file/file_load.h"
#include "library/file/file_existence.h"
#include "library/file/load_services.h"
#include "library/file/load_statement.h"
#include "library/file/macro_value_reading.h"
#include "library/file/open_command.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/startup/dialog_data.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kFormatLoadStatement = 1448;
constexpr int32_t kPrintMergeStatement = 586;
constexpr int32_t kInsertFileStatement = 1444;
// The value of print merge parameter 4 that makes PassCalculationRange run before the file name is
// set.
constexpr int32_t kCalculationRangeKind = 4;

// The parameter array of a dialog's data: its element 3 (a copy), else an empty array.
void ParametersOf(const CMacroValue& data, CMacroValue& parameters) {
    // The type is tested after the copy, so a missing element and an element that is no array both
    // end as an empty array, in which the readers below simply find nothing.
    if (const CMacroValue* element = ArrayElement(data, 3)) parameters.Copy(*element);
    if (parameters.GetType() != kelto::macro_type::kArray) {
        parameters.Clear();
        parameters.MakeArray();
    }
}

// A missing element reads as empty text, so callers cannot tell it from one that is present and
// empty.
std::u16string TextElement(const CMacroValue& array, int32_t index) {
    const CMacroValue* element = ArrayElement(array, index);
    return element ? TextOf(*element) : std::u16string();
}

// A missing element reads as 0, which ExecutePrintMerge takes as "no count to record".
int32_t LongElement(const CMacroValue& array, int32_t index) {
    const CMacroValue* element = ArrayElement(array, index);
    return element ? element->ToLong() : 0;
}

// The value must already have been turned into an array with MakeArray, because GetArray() is
// dereferenced at once.
void PutTextItem(CMacroValue& array, int32_t index, const std::u16string& text) {
    CMacroValue item;
    SetTextValue(item, text);
    SetArrayItemByIndex(*array.GetArray(), index, item);
}

void PutLongItem(CMacroValue& array, int32_t index, int32_t number) {
    CMacroValue item;
    item.SetLong(number);
    SetArrayItemByIndex(*array.GetArray(), index, item);
}

// Runs at the end of the format load, even a failed one, and after a completed merge setting; the
// insertion does not use it.
void RefreshToolboxScreen() {
    CallProcedure(u"CHANGETBX_SCREENMODE", nullptr);
    CallProcedure(u"CHANGETBX_SCREENTYPE", nullptr);
}

// The saved values of the merge-table dialog handed to the document: range name, range, title.
void PassCalculationRange(kelto::CDispatchPart& document) {
    CMacroValue data;
    data.MakeArray();
    PutTextItem(data, 1, u"差込表");
    CMacroValue saved;
    LoadDialogData(data, saved, DialogKeys::kProfile);
    // `values` points into `saved`, so `saved` must outlive the reads below. Without saved values
    // the document still gets the call, with two empty texts and 0.
    const CMacroValue* values = ArrayElement(saved, 3);
    CMacroValue rangeName;
    CMacroValue range;
    CMacroValue title;
    SetTextValue(rangeName, values ? TextElement(*values, 1) : std::u16string());
    SetTextValue(range, values ? TextElement(*values, 2) : std::u16string());
    title.SetLong(values ? LongElement(*values, 3) : 0);
    RequireMember(CallMethodByName(document, u"xvlSetMergeCalcOption", nullptr, CMacroArgSpec().SetValueRef(&rangeName),
                                   CMacroArgSpec().SetValueRef(&range), CMacroArgSpec().SetValueRef(&title)));
}

}  // namespace

// The order of the tests matters, since one answer can pass through two of them: 0x800A shows the
// partly-read message, loses the bit and becomes 10, which shows the second notice and returns 0.
// 0x8014 ends as 20 and stays a failure. 0xFFFF and negative values skip the bit test and come
// back unchanged.
int32_t NormalizeLoadResult(int32_t raw) {
    if (raw >= 0 && raw < 0xFFFF && (raw & load_result::kPartlyReadBit) != 0) {
        static_cast<void>(ShowErrorByCode(load_message::kPartlyRead, 1));  // information only
        raw &= ~load_result::kPartlyReadBit;
    }
    if (raw == 10) {
        static_cast<void>(ShowErrorByCode(load_message::kLoadedWithNotice, 1));  // information only
        return 0;
    }
    if (raw >= 0 && raw < 20) return 0;
    return raw;
}

void ExecuteDocumentLoadFormat(kelto::CMacroArgs& args, CMacroValue& result) {
    CMacroValue parameters;
    ParametersOf(Dereferenced(*args.GetItem(0)), parameters);
    CMacroValue file;
    if (const CMacroValue* element = ArrayElement(parameters, 1)) file.Copy(*element);
    CMacroValue password;
    SetTextValue(password, TextElement(parameters, 2));
    const DispatchPtr fileObject = ObjectOf(file);
    // The name is taken before xvlDocClose is called on the file object; the recorded statement
    // needs it later. When parameter 1 is a path, there is no object, and both close calls are
    // skipped.
    const std::u16string name = LoadFileOf(file).name;
    if (fileObject) CallPlainMethod(*fileObject, u"xvlDocClose");

    const DispatchPtr document = RequiredGlobal(u"Document");
    CMacroValue raw;
    {
        // The block ends the wait before NormalizeLoadResult or ShowErrorByCode can put up a
        // message.
        ScopedFileWait wait;
        wait.Begin();
        RequireMember(CallMethodByName(*document, u"LoadFormat", &raw, CMacroArgSpec().SetValueRef(&file),
                                       CMacroArgSpec().SetValueRef(&password)));
        wait.End();
    }
    const int32_t r = NormalizeLoadResult(Dereferenced(raw).ToLong());
    if (fileObject) CallPlainMethod(*fileObject, u"Close");
    // Whatever is left after normalising is itself used as the message code, and it is also the
    // command's result.
    if (r != 0) {
        static_cast<void>(ShowErrorByCode(r, 1));  // information only
    } else if (IsRecording()) {
        CMacroValue statement;
        statement.MakeArray();
        PutTextItem(statement, 1, name);
        RecordStatement(kFormatLoadStatement, statement);
    }
    RefreshToolboxScreen();
    result.SetLong(r);
}

// Reads parameter 1 as the name, 2 as the password, 3 as the format, 4 as the kind and 5 as the
// count. A missing file returns early, before the document, the macro or the toolbox is touched.
int32_t ExecutePrintMerge(const CMacroValue& data) {
    CMacroValue parameters;
    ParametersOf(data, parameters);
    const std::u16string name = TextElement(parameters, 1);
    const int32_t format = LongElement(parameters, 3);
    const int32_t kind = LongElement(parameters, 4);
    const int32_t count = LongElement(parameters, 5);
    // A merge file that is not there is refused before the document takes it: its records would
    // be read from nothing.
    if (!name.empty() && !FileExistsAsFile(name)) {
        static_cast<void>(ShowErrorByCode(document_file_message::kMergeFileMissing, 1));  // information only
        return document_file_message::kMergeFileMissing;
    }
    const DispatchPtr document = RequiredGlobal(u"Document");
    // The range goes to the document before the file name does, and only when a file is being set;
    // clearing the merge file never sends it.
    if (kind == kCalculationRangeKind && !name.empty()) PassCalculationRange(*document);
    if (name.empty()) {
        // An empty name clears the setting, so neither format nor count is passed along with the
        // two empty texts.
        RequireMember(CallMethodByName(*document, u"SetPrintMergeFileName", nullptr, CMacroArgSpec().SetWide(u""),
                                       CMacroArgSpec().SetWide(u"")));
    } else {
        CMacroValue password;
        SetTextValue(password, TextElement(parameters, 2));
        RequireMember(CallMethodByName(*document, u"SetPrintMergeFileName", nullptr,
                                       CMacroArgSpec().SetWide(name.c_str()), CMacroArgSpec().SetValueRef(&password),
                                       CMacroArgSpec().SetLong(format), CMacroArgSpec().SetLong(count)));
    }
    if (IsRecording()) {
        CMacroValue statement;
        statement.MakeArray();
        PutTextItem(statement, 1, name);
        // Positions here differ from the dialog's: format moves from 3 to 2 and count from 5 to 3.
        // A count of 0 is left out, and a cleared merge file records just the empty name.
        if (!name.empty()) {
            PutLongItem(statement, 2, format);
            if (count != 0) PutLongItem(statement, 3, count);
        }
        RecordStatement(kPrintMergeStatement, statement);
    }
    RefreshToolboxScreen();
    return 0;
}

void ExecuteDocumentPrintMerge(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(ExecutePrintMerge(Dereferenced(*args.GetItem(0))));
}

void ExecuteDocumentInsertFile(kelto::CMacroArgs& args, CMacroValue& result) {
    CMacroValue parameters;
    ParametersOf(Dereferenced(*args.GetItem(0)), parameters);
    CMacroValue file;
    // Parameter 1 may be a file object, used as it is, or a path, checked through the shared
    // object. If the element is missing, `file` stays empty and the type mismatch below is raised.
    if (const CMacroValue* element = ArrayElement(parameters, 1)) {
        if (ObjectOf(*element)) {
            file.Copy(*element);
        } else {
            // A file named by path is checked with the shared file object, which then holds it.
            const DispatchPtr shared = GetVldocumentObject();
            std::u16string found;
            CMacroValue noNames;
            // No message pointer is passed, so the check shows its own messages. Any nonzero
            // answer ends the command, not only -1, and the caller gets -1 in each case.
            if (FilerManageVldocument(*shared, TextOf(*element), check_mode::kBeforeLoad, found, noNames, nullptr,
                                      false) != 0) {
                result.SetLong(-1);
                return;
            }
            // `file` needs its own reference, because `shared` goes out of scope at the end of
            // this block.
            file.SetObject(shared.Get(), kelto::macro_ref::kAddRef);
        }
    }
    const DispatchPtr fileObject = ObjectOf(file);
    if (!fileObject) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    CMacroValue password;
    SetTextValue(password, TextElement(parameters, 2));
    const int32_t loadType = LoadTypeOfElement(parameters, 3);
    const std::u16string textCodeSet = TextElement(parameters, 4);

    const DispatchPtr edit = RequiredGlobal(u"Edit");
    CMacroValue raw;
    LoadFile loaded;
    {
        ScopedFileWait wait;
        wait.Begin();
        // Name and object type are read before xvlDocClose, while the file object is as it was
        // handed in; the recording below uses both.
        loaded = LoadFileOf(file);
        CallPlainMethod(*fileObject, u"xvlDocClose");
        static_cast<void>(TakeHtmlLoadType());
        // Without a code set the argument is passed as missing rather than as an empty text.
        const CMacroArgSpec codeSet =
            textCodeSet.empty() ? CMacroArgSpec().SetMissing() : CMacroArgSpec().SetWide(textCodeSet.c_str());
        RequireMember(CallMethodByName(*edit, u"InsertFile", &raw, CMacroArgSpec().SetValueRef(&file),
                                       CMacroArgSpec().SetValueRef(&password), CMacroArgSpec().SetLong(loadType),
                                       codeSet));
        wait.End();
    }
    const int32_t r = NormalizeLoadResult(Dereferenced(raw).ToLong());
    // Gets the normalised result, and runs before the file object is closed.
    JumpToFileDialogSearchString(r);
    CallPlainMethod(*fileObject, u"Close");
    if (r != 0) {
        static_cast<void>(ShowErrorByCode(r, 1));  // information only
    } else if (IsRecording()) {
        const int32_t recordedType = RecordedLoadType(loadType, loaded.objectType);
        CMacroValue statement;
        statement.MakeArray();
        PutTextItem(statement, 1, loaded.name);
        // Positions match the dialog's parameters: name at 1, load type at 3, code set at 4.
        // Position 2, the password, is not filled.
        PutLongItem(statement, 3, recordedType);
        if (RecordsTextCodeSet(recordedType, textCodeSet)) PutTextItem(statement, 4, textCodeSet);
        RecordStatement(kInsertFileStatement, statement);
    }
    result.SetLong(r);
}

}  // namespace klib
