/*
 * Decides whether a file about to be loaded can be converted on this installation, and answers the
 * macros that ask about components or file types. The component flags are read from the registry
 * at the first question and then kept until ForgetInstalledComponents drops them, so a change of
 * the key goes unnoticed until then. FilerConverterDisabled first asks whether the file is an old
 * native document, and only if it is not does it look at the source application recorded on the
 * file object.
 */
#include "library/file/converter_availability.h"

#include <array>
#include <optional>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/document_management.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/registry_settings.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr std::u16string_view kFileGroupSelectionKey = u"\\Common\\SETUP\\FileGroupSelection";
constexpr int32_t kComponentV34 = 1;
constexpr int32_t kComponentWord = 2;
constexpr int32_t kMessageConverterOff = 0x103084d;
constexpr int32_t kMessagePathTooLong = 0x103084a;
constexpr int32_t kLongestShortPath = 64;

using Components = std::array<bool, 4>;

// Empty means "not read yet", which differs from a set of flags that are all off.
std::optional<Components>& StoredComponents() {
    static std::optional<Components> components;
    return components;
}

// The file-group selection key has no repair of its own: a failed read is taken as it is.
void NoRepair(std::u16string_view) {}

// A value that is no array and a name that is not in it both read as false, so an absent entry
// counts as not installed.
bool ValueAsFlag(const CMacroValue& values, std::u16string_view name) {
    const CMacroValue& array = Dereferenced(values);
    if (array.GetType() != kelto::macro_type::kArray || !array.GetArray()) return false;
    const CMacroValue* found = array.GetArray()->Find(kelto::MacroArray::Key{std::u16string(name)});
    return found && Dereferenced(*found).ToBool();
}

Components ReadComponents() {
    // Indexes 0 and 3 start as true and are not looked up in the key. The two converters start as
    // false and stay so when the key has no values, unlike a failed read, which turns them on.
    Components components{true, false, false, true};
    try {
        CMacroValue keyArray;
        ReadKeyArray(kFileGroupSelectionKey, NoRepair, keyArray);
        if (const CMacroValue* values = KeyValuesOf(keyArray, kFileGroupSelectionKey)) {
            components[kComponentV34] = ValueAsFlag(*values, u"10751");
            components[kComponentWord] = ValueAsFlag(*values, u"10753");
        }
    } catch (const kelto::CMacroException&) {
        // A key that cannot be read leaves nothing switched off.
        kelto::ResetMacroError();
        // Overwrites whatever the try block had already set, so a read that fails halfway leaves
        // no mixture of flags.
        components.fill(true);
    }
    return components;
}

// An empty string stands for an unknown source. It equals neither "MS Word" nor "RTF", so
// FilerConverterDisabled lets such a file pass.
std::u16string SourceApplication(kelto::CDispatchPart& file) {
    CMacroValue info;
    RequireMember(GetPropertyByName(file, u"xvlBeforeConvertType", info));
    const CMacroValue& array = Dereferenced(info);
    if (array.GetType() != kelto::macro_type::kArray || !array.GetArray()) return {};
    const CMacroValue* found = array.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"APPLICATION")});
    return found ? TextOf(*found) : std::u16string();
}

bool IsOldNativeDocument(kelto::CDispatchPart& file) {
    CMacroValue object;
    // The caller owns `file`, so the value takes a reference of its own to give back when it goes
    // out of scope.
    object.SetObject(&file, kelto::macro_ref::kAddRef);
    return IsKeltoFile(object, 4, false, 3);
}

// The utility object shortens the full name and the host's LenC procedure measures the result, so
// the limit applies to the short form: a length of 64 still passes, 65 is refused.
int32_t ShortPathLength(kelto::CDispatchPart& file) {
    CMacroValue fullName;
    RequireMember(GetPropertyByName(file, u"FullName", fullName));
    const DispatchPtr utility = GetDocumentUtility();
    CMacroValue shortPath;
    RequireMember(
        CallMethodByName(*utility, u"GetShortPath", &shortPath, CMacroArgSpec().SetValueRef(&Dereferenced(fullName))));
    CMacroValue length;
    CallProcedure(u"LenC", &length, CMacroArgSpec().SetValueRef(&Dereferenced(shortPath)));
    return Dereferenced(length).ToLong();
}

// The returned pointer holds a reference. Callers use it as a temporary, which lives to the end of
// the full expression and so keeps the file held during the call.
DispatchPtr RequiredObject(kelto::CMacroArgs& args) {
    DispatchPtr file = ObjectOf(*args.GetItem(0));
    RequireMember(static_cast<bool>(file));
    return file;
}

}  // namespace

bool IsComponentInstalled(int32_t index) {
    if (!StoredComponents()) StoredComponents() = ReadComponents();
    // An index outside 0 to 3 answers false instead of reaching past the array.
    return index >= 0 && index < static_cast<int32_t>(StoredComponents()->size()) && (*StoredComponents())[index];
}

void ForgetInstalledComponents() { StoredComponents().reset(); }

bool FilerConverterDisabled(kelto::CDispatchPart& file) {
    int32_t message = 0;
    if (IsOldNativeDocument(file)) {
        // The component is asked first, so the path is shortened and measured only when the
        // converter is there, and one message at most is shown.
        if (!IsComponentInstalled(kComponentV34)) {
            message = kMessageConverterOff;
        } else if (ShortPathLength(file) > kLongestShortPath) {
            message = kMessagePathTooLong;
        }
    } else {
        const std::u16string application = SourceApplication(file);
        // RTF files are always converted: their converter is part of every installation.
        if (application == u"MS Word" && !IsComponentInstalled(kComponentWord)) message = kMessageConverterOff;
    }
    if (message == 0) return false;
    static_cast<void>(ShowErrorByCode(message, 1));  // an information message: its answer is not asked
    return true;
}

void FilerConverterDisabledProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetBool(FilerConverterDisabled(*RequiredObject(args)));
}

// Index 0 is true on both paths of ReadComponents, as is index 3, so the key's contents do not
// change this answer; the call may still cause the first read.
void IsInstallQFindProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(IsComponentInstalled(0)); }
void IsInstallV34Procedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetBool(IsComponentInstalled(kComponentV34));
}
void IsInstallWordProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetBool(IsComponentInstalled(kComponentWord));
}
// Answers without the stored flags, and so without reading the registry.
void IsInstallRtfProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(1); }
void IsInstallFindFileProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(IsComponentInstalled(3)); }

void IsWordFileProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetBool(SourceApplication(*RequiredObject(args)) == u"MS Word");
}

void IsRtfFileProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetBool(SourceApplication(*RequiredObject(args)) == u"RTF");
}

}  // namespace klib
