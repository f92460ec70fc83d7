/*
 * Makes automation objects for scripts by ProgID and gives access to the engine's last error and
 * settings. CreateObject tries the host's own names first, then the chart server, and last the
 * class registry. The last error and the debugger activation live in the one MacroEngineState of
 * the process, so two engine objects see the same values, while the break key setting belongs to
 * the single object. Objects are handed out with a reference of their own, because the local
 * pointer that holds them lets go at return.
 */
#include "host/objects/macro_engine_object.h"

#include "chartserver/chart_server.h"
#include "common/runtime/macro_error.h"
#include "host/objects/album_object.h"
#include "host/objects/owner_draw_function_object.h"
#include "host/objects/backup_directory_object.h"
#include "host/objects/clipboard_object.h"
#include "host/objects/color_palette_object.h"
#include "host/objects/document_information_object.h"
#include "host/objects/document_utility_object.h"
#include "host/objects/engine_error_object.h"
#include "host/objects/font_career_object.h"
#include "host/objects/function_libraries.h"
#include "host/objects/help_commander_object.h"
#include "host/objects/font_information_object.h"
#include "host/objects/gradation_table_object.h"
#include "host/objects/host_value.h"
#include "host/objects/icon_table_object.h"
#include "host/objects/macro_engine_state.h"
#include "host/objects/macros_object.h"
#include "host/objects/printer_objects.h"
#include "host/objects/recording_dialog_object.h"
#include "host/objects/spell_control_object.h"
#include "host/objects/system_library.h"

namespace khost {

// The ProgID is compared exactly, case and version suffix included: "VL.FontCareer" matches a
// branch here, while "VL.FontCareer.1" matches none and goes on to the chart server and the
// registry. A new class needs its full spelling in this chain.
void CMacroEngineObject::CreateObject(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string progId = ArgumentText(args, 0);
    plat::ComPtr<kelto::CDispatchPart> object;
    if (progId == u"VL.Document.1") {
        object = kelto::AdoptDispatch(new CDocumentInformationObject);
    } else if (progId == u"VL.DocumentUtility.1") {
        object = kelto::AdoptDispatch(new CDocumentUtilityObject);
    } else if (progId == u"VL.KeltoMacRec.1") {
        object = kelto::AdoptDispatch(new CMacroRecorderObject);
    } else if (progId == u"VL.Macros.1") {
        object = kelto::AdoptDispatch(new CMacrosObject);
    } else if (progId == u"VL.Clipboard.1") {
        object = kelto::AdoptDispatch(new CClipboardObject);
    } else if (progId == u"VL.IconTable.1") {
        object = kelto::AdoptDispatch(new CIconTableObject);
    } else if (progId == u"VL.FontCareer") {
        object = kelto::AdoptDispatch(new CFontCareerTable);
    } else if (progId == u"VL.PrinterSetup.1") {
        object = kelto::AdoptDispatch(new CPrinterSetupObject);
    } else if (progId == u"VL.PaperInformations.1") {
        object = kelto::AdoptDispatch(new CPaperInformationsObject);
    } else if (progId == u"VL.BackupDirectory.1") {
        object = kelto::AdoptDispatch(new CBackupDirectoryObject);
    } else if (progId == u"VL.KELTOMACRO.1") {
        object = kelto::AdoptDispatch(new CMacroFunctionLibrary);
    } else if (progId == u"VL.PROldStyleFunction.1") {
        // Unlike its neighbours this branch has no `new`: the engine keeps one old-style library,
        // held in MacroEngineState, and a caller shares it with the others.
        object = EngineOldStyleLibrary();
    } else if (progId == u"VL.AppStandardFunction.1") {
        object = kelto::AdoptDispatch(new CNamedFunctionLibrary(u"VLAppFnc"));
    } else if (progId == u"VL.MacroExecLibrary.1") {
        object = kelto::AdoptDispatch(new CMacroExecLibrary);
    } else if (progId == u"VL.HelpCommander.1") {
        object = kelto::AdoptDispatch(new CHelpCommanderObject);
    } else if (progId == u"VL.OwnerDrawFunction") {
        object = kelto::AdoptDispatch(new COwnerDrawFunctionObject);
    } else if (progId == u"KELTO.Album.1") {
        object = kelto::AdoptDispatch(new CAlbumObject);
    } else if (progId == u"VL.FontInformation") {
        object = kelto::AdoptDispatch(new CFontInformationFactory);
    } else if (progId == u"VL.ColorPalette") {
        object = kelto::AdoptDispatch(new CColorPaletteObject);
    } else if (progId == u"VL.Spell.2") {
        object = kelto::AdoptDispatch(new CSpellControlObject);
    } else if (progId == u"VL.GradationTable.1") {
        object = kelto::AdoptDispatch(new CGradationTableObject);
    } else if (auto chart = kchart::CreateChartServerObject(progId)) {
        // `chart` is declared in the condition, so a null answer from the chart server falls
        // through to the registry, and a non-null one is moved out here without another reference
        // count change.
        object = std::move(chart);
    } else {
        // The registry comes last, so a host name above wins over a class registered under the
        // same ProgID. A null object alone decides on failure; the script gets the not-implemented
        // error whatever code `error` holds.
        plat::HRESULT error = plat::S_OK;
        object = CreateLibraryObject(progId.c_str(), error);
        if (!object) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    }
    result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

void CMacroEngineObject::CreateErrorObject(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> error = kelto::AdoptDispatch(new CEngineErrorObject);
    result.SetObject(error.Get(), kelto::macro_ref::kAddRef);
}

// Swaps the setting in one call so that a caller can put it back later. A fresh engine holds true:
// a call with false answers 1 and stores false, and a second call with that answer gives 0 and
// stores true again.
void CMacroEngineObject::GetBreakKeySave(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(breakKeySave_ ? 1 : 0);
    breakKeySave_ = kelto::Dereferenced(*args.GetItem(0)).ToBool();
}

void CMacroEngineObject::GetLastError(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The name, code and message are read at the time of the call; before a first error they are
    // empty, 0 and empty.
    const EngineLastError& last = TheMacroEngineState().LastError();
    const plat::ComPtr<kelto::CDispatchPart> error =
        kelto::AdoptDispatch(new CEngineErrorObject(last.name, last.code, last.message));
    result.SetObject(error.Get(), kelto::macro_ref::kAddRef);
}

void CMacroEngineObject::GetDebuggerActivation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(TheMacroEngineState().debuggerActivation);
}

void CMacroEngineObject::PutDebuggerActivation(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    TheMacroEngineState().debuggerActivation = args.GetPutValue()->ToLong();
}

}  // namespace khost
