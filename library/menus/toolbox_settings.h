#pragma once
// Small pieces of toolbox state that the host's toolbox customisation and the toolbox's event
// procedures read and write by name: the standard list's index, the search-new and drop flags,
// the dropped object, the button width and auto-size, the customise mode and its target button.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

struct ToolboxSettings {
    int32_t standardListIndex = 0;
    bool searchNew = false;
    bool dropped = false;
    // Held counted, so that a host object released elsewhere never dangles here.
    plat::ComPtr<kelto::CDispatchPart> dropObject;
    int32_t buttonWidth = 0;
    int32_t buttonAutoSize = 1;
    bool customiseMode = false;
    plat::ComPtr<kelto::CDispatchPart> customiseTarget;
    // The first toolbar's hint mode while the help mode has the hints off.
    int32_t savedHintMode = 0;
};

// Lives as long as the process: never destroyed, so nothing is released after the host is gone.
ToolboxSettings& TheToolboxSettings();

// Named procedures: each setter stores its one argument, each getter gives the value.
void TbxSetStdLstIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetStdLstIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetSrcNew(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetFDrop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetFDrop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The dropped object; empty when there is none.
void TbxGetDropObj(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetTBtnWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetTBtnWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetTBtnAutoSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetTBtnAutoSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetTbxCstmMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetTbxCstmMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETCSTMTGTBTN(button): a value that holds no object clears the target.
void SetCstmTgtBtn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The target button; empty when there is none.
void GetCstmTgtBtn(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
