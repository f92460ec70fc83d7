/*
 * Opens, reopens, stamps and reads definition files through late-bound calls on the host's
 * "Projects" object and turns the runtime errors of opening and saving into negative codes.
 * OpenToolBoxFile is the single way to open a file: reopening, reading a stored image and the
 * named procedures go through it, and SetToolBoxRevision reaches it through ReopenDefinitionFile.
 * The open project travels in the caller's CMacroValue, which is emptied or refilled on the way,
 * so an object taken from it before a reopening must be fetched again. The element search and
 * removal do not catch errors; those pass to the caller.
 */
#include "library/menus/definition_file_access.h"

#include <unistd.h>

#include "common/runtime/macro_error_report.h"
#include "common/runtime/macro_object.h"
#include "common/runtime/value_convert.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/definition_file_wait.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/registry_settings.h"
#include "library/startup/system_project.h"
#include "platform/text/char_map.h"
#include "platform/util/path_map.h"

namespace klib {
namespace {

namespace code = definition_file_code;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Mode 3 gets the same write check before opening as mode 0.
constexpr int32_t kWritableAlternateMode = 3;

// The range also holds the separate voiced and semi-voiced marks U+FF9E and U+FF9F, so in HanToZen
// a mark stays in the same run as the letter before it.
bool IsHalfWidthKatakana(char16_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

// A file that exists and may not be written.
bool IsWriteProtected(std::u16string_view fileName) {
    // A name without a local path, or a file that does not exist, counts as not protected, which
    // leaves it to the opening to report the real failure.
    const auto local = plat::ProcessPathMapper().ToLocalAbsolute(fileName);
    return local && ::access(local->c_str(), F_OK) == 0 && ::access(local->c_str(), W_OK) != 0;
}

// The open mode that gives a file of that type the read-only state.
int32_t OpenModeFor(int32_t type, bool readOnly) {
    if (!readOnly) return definition_open_mode::kWritable;
    return type == 1 ? definition_open_mode::kMenuReadOnly : definition_open_mode::kToolboxReadOnly;
}

// A project that does not answer ReadOnly counts as writable.
bool ReadOnlyOf(kelto::CDispatchPart& project) {
    CMacroValue state;
    return GetPropertyByName(project, u"ReadOnly", state) && kelto::runtime::ConvertToBool(state);
}

// The object property of an object into `result`; false when it has no such object.
bool ObjectProperty(kelto::CDispatchPart& object, const char16_t* name, CMacroValue& result) {
    return GetPropertyByName(object, name, result) && ObjectOf(result);
}

// The user's definition file of that kind, as the profile's file settings name it.
std::u16string DefinitionFileName(int32_t kind) {
    CMacroValue name;
    ReadProfileSetting(u"\\General\\File", kind == 1 ? u"Menu" : u"ToolBox", name);
    // A setting that is not a string gives an empty file name rather than a converted one.
    return name.GetType() == kelto::macro_type::kString ? TextOf(name) : std::u16string();
}

}  // namespace

// The close comes before the clearing because the value is what leads to the project. The value is
// emptied even when Close raises a runtime error.
void CloseLeftProject(CMacroValue& result) {
    if (const auto project = ObjectOf(result)) {
        try {
            static_cast<void>(CallMethodByName(*project, u"Close", nullptr));
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
        }
    }
    result.Clear();
}

// The number counts only within its class: class 120 gives -1 for 320, -2 for 321 and -99 for any
// other number. The busy class gives -31 whatever the number, and it is the only source of the
// code on which OpenToolBoxFile tries again.
int MapProjectErrorCode(uint32_t errorClass, int32_t number) {
    namespace pec = project_error_class;
    switch (errorClass) {
        case pec::kMemory:
            return number == 332 ? code::kProjectLimit : number == 1 ? code::kOutOfMemory : code::kOtherError;
        case pec::kBusy:
            return code::kSharingViolation;
        case pec::kFile:
            return number == 320 ? code::kFileNotFound : number == 321 ? code::kBadPath : code::kOtherError;
        case pec::kElement:
            return number == 101 || number == 322 ? code::kMissingElement : code::kOtherError;
        case pec::kAccess:
            return number == 330 ? code::kProjectState : number == 351 ? code::kAccessDenied : code::kOtherError;
        case pec::kFormat:
            return number == 331 ? code::kProjectFormat : code::kOtherError;
        default:
            return code::kOtherError;
    }
}

int MapProjectError(const kelto::CMacroException& error) {
    const kelto::MacroErrorReport* report = error.GetReport();
    return report ? MapProjectErrorCode(report->category, report->number) : code::kOtherError;
}

int CaughtProjectError(const kelto::CMacroException& error) {
    // The bare throw passes on the exception being handled, unchanged. Outside a handler it would
    // end the process through std::terminate.
    if (IsNotImplementedError(error)) throw;
    kelto::ResetMacroError();
    return MapProjectError(error);
}

int OpenToolBoxFile(std::u16string_view fileName, int32_t mode, CMacroValue& result) {
    result.Clear();
    // This check comes before the lookup of "Projects", so a protected file gives -32 even where
    // that object is missing. The read-only modes 1 and 5 skip it.
    if ((mode == definition_open_mode::kWritable || mode == kWritableAlternateMode) && IsWriteProtected(fileName)) {
        return code::kAccessDenied;
    }
    const auto projects = GetGlobalObject(u"Projects");
    if (!projects) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    const std::u16string name(fileName);
    // With a file that stays busy, attempts 0, 1 and 2 are each followed by a wait of 1000 ms;
    // attempt 3 no longer passes the test against kBusyRetryWaits and returns -31 after about
    // three seconds.
    for (int attempt = 0;; ++attempt) {
        bool opened = false;
        try {
            opened = CallMethodByName(*projects, u"Open", &result, CMacroArgSpec().SetWide(name.c_str()),
                                      CMacroArgSpec().SetLong(mode));
        } catch (const kelto::CMacroException& error) {
            kelto::ResetMacroError();
            const int failure = MapProjectError(error);
            if (failure == code::kSharingViolation && attempt < kBusyRetryWaits) {
                result.Clear();
                WaitBeforeRetry(kBusyRetryWaitMs);
                continue;
            }
            // The failed call may already have put a project into the result; closing it keeps it
            // from staying open unnoticed.
            CloseLeftProject(result);
            return failure;
        }
        // False means that the call could not be made, not that the file failed to open. The raise
        // stands outside the try block, so it leaves the function as an error and is not turned
        // into a code.
        if (!opened) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
        return code::kOk;
    }
}

// An error while reading the state or closing leaves the caller's value as it was, because it is
// emptied only after the close has succeeded.
int ReopenDefinitionFile(CMacroValue& project, int32_t type, bool readOnly) {
    const auto object = ObjectOf(project);
    if (!object) return code::kOtherError;
    std::u16string fileName;
    bool current = false;
    try {
        current = ReadOnlyOf(*object);
        if (current == readOnly) return code::kOk;
        CMacroValue name;
        // The name has to be read before Close, since it is the only record of which file to open
        // again.
        if (GetPropertyByName(*object, u"FileName", name)) fileName = TextOf(name);
        static_cast<void>(CallMethodByName(*object, u"Close", nullptr));
    } catch (const kelto::CMacroException& error) {
        kelto::ResetMacroError();
        return MapProjectError(error);
    }
    project.Clear();
    const int reopened = OpenToolBoxFile(fileName, OpenModeFor(type, readOnly), project);
    // Example: a menu file open read-only on a protected disk is closed, mode 0 gives -32, and
    // mode 1 then opens it again. The caller gets -32 together with a usable project; after other
    // opening failures the value is empty.
    if (reopened != code::kAccessDenied) return reopened;
    const int previous = OpenToolBoxFile(fileName, OpenModeFor(type, current), project);
    return previous == code::kOk ? code::kAccessDenied : previous;
}

void GetSystemElements(CMacroValue& elements) {
    elements.Clear();
    const auto system = FindSystemProject();
    if (system) static_cast<void>(ObjectProperty(*system, u"Elements", elements));
}

int GetStoredImage(CMacroValue& image, std::u16string_view name, int32_t kind, int32_t source,
                   CMacroValue& project) {
    image.Clear();
    CMacroValue elements;
    if (source == 0) {
        GetSystemElements(elements);
    } else if (source == 1) {
        // A project that the caller already holds is used again, so several images can be read
        // with a single opening.
        if (!ObjectOf(project)) {
            const int opened = OpenToolBoxFile(DefinitionFileName(kind), OpenModeFor(kind, true), project);
            if (opened != code::kOk) return opened;
        }
        static_cast<void>(ObjectProperty(*ObjectOf(project), u"Elements", elements));
    } else {
        return code::kOk;
    }
    try {
        const auto collection = ObjectOf(elements);
        CMacroValue element;
        if (collection) {
            const std::u16string text(name);
            CallDefaultMember(*collection, element, CMacroArgSpec().SetWide(text.c_str()));
        }
        const auto found = ObjectOf(element);
        if (found && CallMethodByName(*found, u"Get", &image)) return code::kOk;
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
    image.Clear();
    // This also closes a project that the caller passed in open, so after -13 the next read opens
    // the file anew.
    if (source == 1) CloseLeftProject(project);
    return code::kElementUnreadable;
}

// For a toolbox file open read-only the path is: reopen with mode 0, write Revision 3, save,
// reopen with mode 5. When the file is already writable, both reopenings do nothing.
int SetToolBoxRevision(CMacroValue& project, int32_t type) {
    const auto object = ObjectOf(project);
    if (!object) return code::kOtherError;
    bool remembered = false;
    try {
        remembered = ReadOnlyOf(*object);
    } catch (const kelto::CMacroException& error) {
        kelto::ResetMacroError();
        return MapProjectError(error);
    }
    if (const int writable = ReopenDefinitionFile(project, type, false); writable != code::kOk) return writable;
    try {
        // The object is fetched again because the reopening may have replaced the project; the
        // earlier one would then be the closed project.
        const auto reopened = ObjectOf(project);
        static_cast<void>(PutPropertyByName(*reopened, u"Revision", CMacroArgSpec().SetLong(type == 1 ? 2 : 3)));
        static_cast<void>(CallMethodByName(*reopened, u"Save", nullptr));
    } catch (const kelto::CMacroException& error) {
        kelto::ResetMacroError();
        return MapProjectError(error);
    }
    // The result is that of restoring the state, so a negative code here can follow a successful
    // save.
    return ReopenDefinitionFile(project, type, remembered);
}

int FindElementByName(kelto::CDispatchPart& collection, std::u16string_view name, CMacroValue& element) {
    CMacroValue count;
    const int32_t total =
        GetPropertyByName(collection, u"Count", count) ? kelto::runtime::ConvertToLong(count) : 0;
    // Indexes start at 1. Among elements of the same name the one with the highest index is found,
    // and a collection without Count is treated as empty.
    for (int32_t index = total; index >= 1; --index) {
        CallDefaultMember(collection, element, CMacroArgSpec().SetLong(index));
        const auto candidate = ObjectOf(element);
        CMacroValue candidateName;
        if (candidate && GetPropertyByName(*candidate, u"Name", candidateName) &&
            candidateName.GetType() == kelto::macro_type::kString && TextOf(candidateName) == name) {
            return 1;
        }
    }
    // The value still holds the last candidate looked at, which must not pass for a match.
    element.Clear();
    return 0;
}

int DeleteElementByName(kelto::CDispatchPart& collection, std::u16string_view name, int32_t mode) {
    CMacroValue element;
    // The search comes first in either mode, so Remove is not called for a name that the
    // collection lacks.
    if (FindElementByName(collection, name, element) == 0) return 0;
    if (mode == 1) {
        if (const auto found = ObjectOf(element)) static_cast<void>(CallMethodByName(*found, u"Delete", nullptr));
    } else {
        const std::u16string text(name);
        static_cast<void>(CallMethodByName(collection, u"Remove", nullptr, CMacroArgSpec().SetWide(text.c_str())));
    }
    return 1;
}

std::u16string HanToZen(std::u16string_view name) {
    // Without a "(" the find gives npos and the whole name is kept; a name that starts with "("
    // gives an empty result.
    const std::u16string_view kept = name.substr(0, name.find(u'('));
    std::u16string converted;
    converted.reserve(kept.size());
    for (size_t i = 0; i < kept.size();) {
        size_t end = i;
        while (end < kept.size() && IsHalfWidthKatakana(kept[end])) ++end;
        if (end == i) {
            converted += kept[i++];
            continue;
        }
        // A whole run is converted at once because a voiced letter takes two half-width
        // characters: U+FF76 U+FF9E becomes the single U+30AC. Converted one by one, the letter
        // and its mark would stay apart.
        converted += plat::MapChars(kept.substr(i, end - i), plat::char_map::kFullWidth);
        i = end;
    }
    return converted;
}

void OpenToolBoxFileProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    CMacroValue project;
    if (OpenToolBoxFile(TextOf(*args.GetItem(0)), definition_open_mode::kToolboxReadOnly, project) == code::kOk) {
        result.Copy(project);
    }
}

void OpenToolBoxFile2Procedure(kelto::CMacroArgs& args, CMacroValue& result) {
    CMacroValue project;
    const int32_t mode = kelto::runtime::ConvertToLong(*args.GetItem(1));
    if (OpenToolBoxFile(TextOf(*args.GetItem(0)), mode, project) == code::kOk) result.Copy(project);
}

void HanToZenProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, HanToZen(TextOf(*args.GetItem(0))));
}

}  // namespace klib
