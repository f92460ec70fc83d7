/*
 * Carries the macro procedures that read and change application properties. The file names and the
 * operation settings pass through the profile settings, each group under its own subkey;
 * GeneralFileName and StoreGeneralFileName do that work for C++ callers, and the macro procedures
 * wrap them. The display procedures work on the live host objects instead, and the macro run
 * chains the host's open dialog to the engine's "Run".
 */
#include "library/startup/app_properties.h"

#include "common/runtime/macro_array.h"
#include "common/runtime/value_convert.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/registry_settings.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr std::u16string_view kFileSettings = u"\\General\\File";
// The same subkey from which start-up reads the key assignment and the function-key display.
constexpr std::u16string_view kOperationSettings = u"\\General\\Operation";

std::u16string TextArgument(kelto::CMacroArgs& args) {
    return kelto::runtime::ConvertToText(kelto::Dereferenced(*args.GetItem(0)));
}

void StoreOperationLong(std::u16string_view name, int32_t value) {
    CMacroValue setting;
    setting.SetLong(value);
    WriteProfileSetting(kOperationSettings, name, setting);
}

}  // namespace

std::u16string GeneralFileName(std::u16string_view name) {
    CMacroValue file;
    ReadProfileSetting(kFileSettings, name, file);
    // Tested before the conversion, so a missing setting gives empty text whatever the conversion
    // makes of an empty value.
    return kelto::IsEmptyValue(file) ? std::u16string() : kelto::runtime::ConvertToText(file);
}

void StoreGeneralFileName(std::u16string_view name, std::u16string_view file) {
    CMacroValue value;
    SetTextValue(value, file);
    WriteProfileSetting(kFileSettings, name, value);
}

// The name comes from the header's template argument, not from the macro, whose arguments are
// unused.
void GetGeneralFileNameProcedure(const char16_t* name, kelto::CMacroArgs&, CMacroValue& result) {
    SetTextValue(result, GeneralFileName(name));
}

void SetGeneralFileNameProcedure(const char16_t* name, kelto::CMacroArgs& args, CMacroValue&) {
    StoreGeneralFileName(name, TextArgument(args));
}

void SetRangeStartTypeProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    StoreOperationLong(u"RangeStartType", kelto::Dereferenced(*args.GetItem(0)).ToLong());
}

void SetDisplayEscMenuProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // Goes through ToBool first, so only 1 or 0 can reach the setting.
    StoreOperationLong(u"DisplayESCMenu", kelto::Dereferenced(*args.GetItem(0)).ToBool() ? 1 : 0);
}

void GetDisplayFullScreenProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    const auto application = GetApplication();
    if (!application) RaiseMissingMember();
    CMacroValue shown;
    RequireMemberFound(GetPropertyByName(*application, u"DisplayFullScreen", shown));
    result.SetBool(kelto::Dereferenced(shown).ToBool() ? 1 : 0);
}

void SetDisplayCharInformationProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const bool show = kelto::Dereferenced(*args.GetItem(0)).ToBool();
    // No window is a normal case and only skips the memo. A window without a Memo raises, and then
    // the status bar call below is not reached.
    if (const auto window = GetGlobalObject(u"Window")) {
        const auto memo = RequireObjectProperty(*window, u"Memo");
        RequireMemberFound(PutPropertyByName(*memo, u"DisplayCharInformation", CMacroArgSpec().SetBool(show ? 1 : 0)));
    }
    CallProcedure(u"DISPLAYINFORMATION_STBAR", nullptr, CMacroArgSpec().SetBool(1), CMacroArgSpec().SetBool(1),
                  CMacroArgSpec().SetBool(1));
}

void GetBootErrorProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.Clear(); }

void MacroExecuteProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CMacroValue request;
    request.MakeArray();
    // Refers into request, which therefore has to live until the dialog call is over.
    kelto::MacroArray& fields = *request.GetArray();
    SetTextValue(fields.Slot(kelto::MacroArray::Key{std::u16string(u"TITLE")}), u"マクロを実行");
    SetTextValue(fields.Slot(kelto::MacroArray::Key{std::u16string(u"FILENAME")}), u"*.mtx");
    // Pairs of label and pattern parted by bars, with a double bar at the end: "Text file(*.txt)"
    // goes with *.TXT.
    SetTextValue(fields.Slot(kelto::MacroArray::Key{std::u16string(u"FILTER")}),
                 u"Macro file(*.mtx)|*.MTX|Text file(*.txt)|*.TXT|All files(*.*)|*.*||");
    CMacroValue answer;
    CallProcedure(u"OpenFileDialog", &answer, CMacroArgSpec().SetArray(request.GetArray()));
    const CMacroValue& chosen = kelto::Dereferenced(answer);
    // No array, no FILENAME entry or an empty name: each ends the procedure with nothing run.
    if (chosen.GetType() != kelto::macro_type::kArray || !chosen.GetArray()) return;
    const CMacroValue* file = chosen.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"FILENAME")});
    if (!file) return;
    const std::u16string fileName = kelto::runtime::ConvertToText(kelto::Dereferenced(*file));
    if (fileName.empty()) return;
    // The name is held in a local, so its characters stay valid throughout the call.
    CallProcedure(u"Run", nullptr, CMacroArgSpec().SetWide(fileName.c_str()));
}

}  // namespace klib
