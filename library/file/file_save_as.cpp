/*
 * Drives one late-bound save call on the document from a 13-element macro array, then brings the
 * recent-file list, caption and URL box in line with the outcome. The dialog entry unwraps that
 * array from the dialog data, builds the macro statement before the save and records it only after
 * a result of 0. The engine reads the old type and name before the call and the new ones after it.
 * Comparing them decides whether the user is asked about removing the older-version file.
 */
#include "library/file/file_save_as.h"

#include <array>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/file_save.h"
#include "library/file/file_save_lower_version.h"
#include "library/file/load_services.h"
#include "library/frame/macro_recording.h"
#include "library/file/macro_value_reading.h"
#include "library/file/save_types.h"
#include "library/file/url_box.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// The element count and the type code on the next line are both 13 but independent of each other.
constexpr int32_t kSaveAsParameters = 13;
constexpr int32_t kFootnoteFormat = 13;
constexpr int32_t kUnicodeText = 32768;
constexpr int32_t kRtfRecordedAs = 102;
constexpr int32_t kSavedAsStatement = 1458;

// The elements 1 to 13 of a parameter array; a missing one reads as empty.
class SaveAsParameters {
public:
    // Macro arrays are read from 1 and the storage from 0, hence the i + 1.
    explicit SaveAsParameters(const CMacroValue& array) {
        for (int32_t i = 0; i < kSaveAsParameters; ++i) {
            if (const CMacroValue* element = ArrayElement(array, i + 1)) items_[i].Copy(*element);
        }
    }
    // The index is the macro number and is not checked: p[13] is items_[12], while 0 or 14 would
    // reach outside the array.
    CMacroValue& operator[](int32_t index) { return items_[index - 1]; }

private:
    std::array<CMacroValue, kSaveAsParameters> items_;
};

// A target may be a file object or a plain text. Both are reduced to a name here, because the path
// comparison and the recent-file list work on text.
std::u16string TargetName(CMacroValue& target) {
    if (const DispatchPtr file = ObjectOf(target)) return ReadTextMember(*file, u"FullName");
    return TextOf(target);
}

void CloseIfObject(CMacroValue& value) {
    if (const DispatchPtr file = ObjectOf(value)) CallPlainMethod(*file, u"Close");
}

// The type argument of SaveAs: always a type name.
void SaveTypeName(const CMacroValue& type, CMacroValue& out) {
    if (IsTextValue(type)) {
        out.Copy(type);
    } else {
        SetTextValue(out, TypeNameFromCode(type.ToLong()));
    }
}

// Both separators count, so paths and URLs work alike. A name without a separator comes back
// whole, and one that ends in a separator gives an empty text.
std::u16string FilePart(std::u16string_view name) {
    const size_t separator = name.find_last_of(u"\\/");
    return std::u16string(separator == std::u16string_view::npos ? name : name.substr(separator + 1));
}

void AddToRecentFiles(const std::u16string& name) {
    CMacroValue entry;
    SetTextValue(entry, name);
    CallProcedure(u"KELTOINSERTFILELIST", nullptr, CMacroArgSpec().SetValueRef(&entry));
}

// The array must have been made with MakeArray before, since the pointer is used without a check.
void PutStatementItem(CMacroValue& array, int32_t index, CMacroValue& item) {
    array.GetArray()->Slot(kelto::MacroArray::Key{index}).Copy(item);
}

// The statement that replays a save-as: name, title, type, fast, read-only, link item, visual,
// visual page and text code set, as far as the type takes them.
void BuildSavedAsStatement(SaveAsParameters& p, const std::u16string& name, CMacroValue& statement) {
    statement.MakeArray();
    // Code 102 is turned into 15 before the plain test, so it also loses the title, fast and
    // visual items that plain types do not record.
    int32_t type = TypeCodeOf(p[5]);
    if (type == kRtfRecordedAs) type = 15;
    const bool plain = (type >= 10 && type <= kFootnoteFormat) || type == 15;
    CMacroValue item;
    SetTextValue(item, name);
    PutStatementItem(statement, 1, item);
    // From the type on, statement numbers run one behind the parameter numbers: p[5] goes to 4,
    // p[7] to 6, p[10] to 9. Number 3 stays unfilled, and neither p[3] nor p[4], the password and
    // the keyword, enters the recorded macro.
    if (!plain) PutStatementItem(statement, 2, p[2]);
    item.Clear();
    // Type 32768 is written as 10 and told apart by the text "Unicode" in item 10 below.
    item.SetLong(type == kUnicodeText ? 10 : type);
    PutStatementItem(statement, 4, item);
    if (!plain) {
        item.Clear();
        // The flag is recorded as a choice number, 2 for set and 1 for not set, instead of as a
        // truth value.
        item.SetLong(p[6].ToLong() != 0 ? 2 : 1);
        PutStatementItem(statement, 5, item);
    }
    PutStatementItem(statement, 6, p[7]);
    if (type == 11) PutStatementItem(statement, 7, p[8]);
    if (!plain) {
        PutStatementItem(statement, 8, p[9]);
        // The page number is recorded only when the visual flag before it is set.
        if (p[9].ToBool()) PutStatementItem(statement, 9, p[10]);
    }
    const std::u16string codeSet = TextOf(p[13]);
    item.Clear();
    if (type == kUnicodeText) {
        SetTextValue(item, u"Unicode");
        PutStatementItem(statement, 10, item);
    } else if ((type == 10 || type == 11 || type == 12 || type == 16) && !codeSet.empty()) {
        // An empty code set leaves item 10 out altogether, as do types such as 13 and 15 that take
        // none.
        SetTextValue(item, codeSet);
        PutStatementItem(statement, 10, item);
    }
}

}  // namespace

// An empty result also means that no older file will be offered for removal. The views point at
// literals and stay valid.
std::u16string_view VersionSuffix(int32_t previousType) {
    switch (previousType) {
        case 30: return u"Ver.3";
        case 40: return u"Ver.4";
        case 50: case 51: return u"Ver.5";
        case 60: case 61: return u"Ver.6";
        case 70: case 71: return u"Ver.7";
        default: return {};
    }
}

bool IsSamePathIgnoringExtension(std::u16string_view first, std::u16string_view second) {
    const auto stem = [](std::u16string_view name) {
        const size_t period = name.rfind(u'.');
        // The period stays in the stem, so "REPORT.QXW" and "report.txt" match as "report.", but
        // "report" without an extension matches neither.
        return period == std::u16string_view::npos ? name : name.substr(0, period + 1);
    };
    return plat::EqualsNoCaseAscii<char16_t>(stem(first), stem(second));
}

int32_t FilerSaveAs(const CMacroValue& parameters) {
    SaveAsParameters p(parameters);
    const DispatchPtr window = GetGlobalObject(u"Window");
    DispatchPtr document = GetGlobalObject(u"Document");
    if (!window || !document) return save_result::kNoWindow;
    const bool companion = ReadBoolMember(*document, u"xvlQAM");
    // A companion document follows the embedded path throughout: its file information is not read,
    // and the save goes through SaveCopyAs.
    const bool embedded = ReadBoolMember(*window, u"RunEmbedded") || companion;
    CMacroValue type;
    ReadMember(*document, u"Type", type);
    // Taken before the save, because the same variable is filled with the new type afterwards.
    const int32_t previousType = TypeCodeOf(type);
    std::u16string suffix(VersionSuffix(previousType));

    const bool isNew = ReadBoolMember(*document, u"xvlIsNew");
    std::u16string previousName;
    bool editable = false;
    if (!embedded) {
        const DocumentFileInfo info = ReadDocumentFileInfo(*document);
        editable = info.editable;
        previousName = info.fullName;
    }
    // From type 50 on, the suffix survives only for an editable document that is not new. Types 30
    // and 40 skip this test, but the path test below still applies to them when the document is
    // not embedded.
    if ((isNew || !editable) && previousType >= 50) suffix.clear();
    const std::u16string target = TargetName(p[1]);
    // A type 61 document "report.qxw" saved under the same path and stem keeps "Ver.6". Saved as
    // "copy.qxw" it loses the suffix, since the old file is then not being replaced.
    if (!embedded && !IsSamePathIgnoringExtension(previousName, target)) suffix.clear();

    // Asked before the save starts, so declining leaves the document unsaved and only closes a
    // target that was passed as an object.
    if (p[7].ToBool() && ShowErrorByCode(save_result::kReadOnlyQuestion, 1) != message_answer::kGoOn) {
        CloseIfObject(p[1]);
        return save_result::kCancelled;
    }

    ScopedFileWait wait;
    wait.Begin();
    CMacroValue typeName;
    SaveTypeName(p[5], typeName);
    // The document's SaveAs takes the text code set after the type, before the flags; left out
    // (a missing argument) unless it is a text.
    CMacroArgSpec codeSet;
    if (IsTextValue(p[13]) && !TextOf(p[13]).empty()) codeSet.SetValueRef(&p[13]);
    // The backup choice is not an argument of the save, so it has to be set on the document before
    // the call.
    RequireMember(PutPropertyByName(*document, u"xvlMakeBackFile", CMacroArgSpec().SetBool(p[12].ToBool())));
    CMacroValue reply;
    RequireMember(CallMethodByName(*document, embedded ? u"SaveCopyAs" : u"SaveAs", &reply,
                                   CMacroArgSpec().SetValueRef(&p[1]), CMacroArgSpec().SetValueRef(&p[2]),
                                   CMacroArgSpec().SetValueRef(&p[3]), CMacroArgSpec().SetValueRef(&p[4]),
                                   CMacroArgSpec().SetValueRef(&typeName), codeSet,
                                   CMacroArgSpec().SetValueRef(&p[6]), CMacroArgSpec().SetValueRef(&p[7]),
                                   CMacroArgSpec().SetValueRef(&p[8]), CMacroArgSpec().SetValueRef(&p[9]),
                                   CMacroArgSpec().SetValueRef(&p[10]), CMacroArgSpec().SetValueRef(&p[11])));
    wait.End();

    // The document is looked up again so that the type and name read below belong to the one that
    // is current after the save.
    document = GetGlobalObject(u"Document");
    RequireMember(static_cast<bool>(document));
    ReadMember(*document, u"Type", type);
    const int32_t newType = TypeCodeOf(type);
    const int32_t code = CheckFileResult(reply);
    bool removeOlder = false;
    // A non-zero code skips the lists, the caption and the removal, but the URL box and the
    // procedure call at the end still run.
    if (code == 0) {
        // For type 13 the target name is listed, not the document's own, and the caption stays as
        // it is.
        if (TypeCodeOf(p[5]) == kFootnoteFormat) {
            AddToRecentFiles(target);
        } else if (!embedded) {
            // Only noted here. The question comes after the list and caption are updated, and only
            // when the document's new type is 0 or 1.
            removeOlder = (newType == 0 || newType == 1) && !suffix.empty();
            const std::u16string savedName = ReadDocumentFileInfo(*document).fullName;
            AddToRecentFiles(savedName);
            SetWindowCaption(FilePart(savedName), false, true);
        } else {
            AddToRecentFiles(target);
        }
        // Telling the companion application of the save is not built.
        if (companion) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    }
    if (removeOlder) FilerDeleteLowerVersion(suffix, previousName);
    UpdateUrlBox();
    CallProcedure(u"DIZEZ_HLINKCHECKGRAYOUT", nullptr);
    return code;
}

int32_t ExecuteDocumentSaveAs(const CMacroValue& dialogData, bool record) {
    const CMacroValue* parameters = ArrayElement(dialogData, 3);
    if (!parameters || parameters->GetType() != kelto::macro_type::kArray) {
        // The lines below dereference the pointer, so they rely on this raise not returning.
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    CMacroValue target;
    if (const CMacroValue* first = ArrayElement(*parameters, 1)) target.Copy(*first);
    const DispatchPtr dialogFile = ObjectOf(target);
    if (dialogFile) CallPlainMethod(*dialogFile, u"xvlDocClose");
    // Sampled once, so building and recording the statement follow the same decision even if the
    // state changes during the save.
    const bool recording = record && IsRecording();
    CMacroValue statement;
    if (recording) {
        SaveAsParameters p(*parameters);
        // The name is read here because the file object gets its final Close after the save.
        BuildSavedAsStatement(p, dialogFile ? ReadTextMember(*dialogFile, u"FullName") : TextOf(target), statement);
    }
    const int32_t result = FilerSaveAs(*parameters);
    if (recording && result == 0) RecordStatement(kSavedAsStatement, statement);
    if (dialogFile) CallPlainMethod(*dialogFile, u"Close");
    return result;
}

void FilerSaveAsProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(FilerSaveAs(*args.GetItem(0)));
}

// The record argument must be exactly 1; other non-zero values such as -1 count as no recording.
void ExecuteDocumentSaveAsProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(ExecuteDocumentSaveAs(*args.GetItem(0), args.GetItem(1)->ToLong() == 1));
}

}  // namespace klib
