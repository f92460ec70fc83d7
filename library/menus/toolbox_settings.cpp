/*
 * Holds the one settings record of the toolbox and the named procedures that store into it or
 * answer from it. Setters convert their first argument with the helpers below, getters write into
 * the result, and each getter gives what was stored last. Numbers are kept without a range check.
 */
#include "library/menus/toolbox_settings.h"

#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"

namespace klib {
namespace {

using kelto::CMacroValue;

// The caller must pass an argument: item 0 is used without a test, and a reference is followed to
// the value behind it.
const CMacroValue& SettingArgument(kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetItem(0)); }
int32_t LongSetting(kelto::CMacroArgs& args) { return kelto::runtime::ConvertToLong(SettingArgument(args)); }
bool BoolSetting(kelto::CMacroArgs& args) { return kelto::runtime::ConvertToBool(SettingArgument(args)); }

// With no object the result is left as it came in. Otherwise it takes a count of its own, so
// releasing the result does not end the hold that the settings have.
void GiveObject(const plat::ComPtr<kelto::CDispatchPart>& object, CMacroValue& result) {
    if (object) result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace

ToolboxSettings& TheToolboxSettings() {
    static ToolboxSettings* const settings = new ToolboxSettings;
    return *settings;
}

void TbxSetStdLstIndex(kelto::CMacroArgs& args, CMacroValue&) { TheToolboxSettings().standardListIndex = LongSetting(args); }
void TbxGetStdLstIndex(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(TheToolboxSettings().standardListIndex); }
void TbxSetSrcNew(kelto::CMacroArgs& args, CMacroValue&) { TheToolboxSettings().searchNew = BoolSetting(args); }
void TbxSetFDrop(kelto::CMacroArgs& args, CMacroValue&) { TheToolboxSettings().dropped = BoolSetting(args); }
// Flags go out as -1 for true and 0 for false.
void TbxGetFDrop(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(TheToolboxSettings().dropped ? -1 : 0); }
void TbxGetDropObj(kelto::CMacroArgs&, CMacroValue& result) { GiveObject(TheToolboxSettings().dropObject, result); }
void TbxSetTBtnWidth(kelto::CMacroArgs& args, CMacroValue&) { TheToolboxSettings().buttonWidth = LongSetting(args); }
void TbxGetTBtnWidth(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(TheToolboxSettings().buttonWidth); }
// Kept as a number, not as a flag, so a 2 comes back as 2.
void TbxSetTBtnAutoSize(kelto::CMacroArgs& args, CMacroValue&) { TheToolboxSettings().buttonAutoSize = LongSetting(args); }
void TbxGetTBtnAutoSize(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(TheToolboxSettings().buttonAutoSize); }
void SetTbxCstmMode(kelto::CMacroArgs& args, CMacroValue&) { TheToolboxSettings().customiseMode = BoolSetting(args); }
void GetTbxCstmMode(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(TheToolboxSettings().customiseMode ? -1 : 0); }
void SetCstmTgtBtn(kelto::CMacroArgs& args, CMacroValue&) { TheToolboxSettings().customiseTarget = ObjectOf(SettingArgument(args)); }
void GetCstmTgtBtn(kelto::CMacroArgs&, CMacroValue& result) { GiveObject(TheToolboxSettings().customiseTarget, result); }

}  // namespace klib
