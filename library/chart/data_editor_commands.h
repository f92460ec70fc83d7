#pragma once
// The data editor: the commands of the data sheet's shortcut menu "データ編集" (clear, cut, copy,
// paste, row insertion and deletion, undo) on the data sheet control the host handed over, the
// menu registered and its entries enabled. Changes group into one global undo step of the
// control. A failing call of the control is reported and answered by the data editor's error
// message; the commands that need the held control do nothing while none is held.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GRH_DE_SETSHEET(control): holds the control (nothing held for Nothing), releasing the one before.
void SetDataEditorSheetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRH_DE_SETKEIRETU(ignored): the control's global undo information discarded.
void DataEditorDisposeUndoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRH_DE_DELETE, GRH_DE_CUT, GRH_DE_COPY, GRH_DE_PASTE, GRH_DE_LINEINSERT, GRH_DE_LINEDELETE:
// on the current worksheet's selection, or the current cell when nothing is selected.
void DataEditorClearProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DataEditorCutProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DataEditorCopyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DataEditorPasteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DataEditorInsertRowsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DataEditorDeleteRowsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRH_DE_UNDO: the last global undo group of the control taken back.
void DataEditorUndoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRH_DE_CHECKGRAYOUTMODE(menu bar, control): row commands off on the names row, paste as the
// clipboard allows, undo while the control has something to undo.
void DataEditorMenuStateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRH_DE_REGISTSHORTCUTMENU: the menu bar "データ編集" added with its entries and macros.
void RegisterDataEditorMenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRH_DE_SYNTAXERRORMSG(ignored): the data editor's error message.
void DataEditorErrorMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRH_DE_PASTERANGEAFTER, GRH_DE_PASTERANGEBEFORE, TVL_LOADCOMMANDLIBRARY,
// TVL_UNLOADCOMMANDLIBRARY: these take their arguments and have nothing to do.
void DataEditorNoWorkProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
