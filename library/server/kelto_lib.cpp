/*
 * Sets up the library when its system object is made and takes the shared state down again when
 * that object goes. The constructor takes the application lock, stores the host edition, connects
 * parts of the library to each other through function pointers, registers procedures and brings in
 * the preload library. The destructor unregisters, releases and clears module by module, and gives
 * the lock back as its last step. The object has no data members of its own: what these calls set
 * and clear is kept by the modules, not per object.
 */
#include "library/server/kelto_lib.h"

#include "library/chart/chart_activation.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_wizard_state.h"
#include "library/chart/saved_sheet_data.h"
#include "library/commands/application_events.h"
#include "library/commands/calc_library.h"
#include "library/commands/char_information_display.h"
#include "library/commands/command_state.h"
#include "library/commands/document_window_setup.h"
#include "library/commands/format_range_services.h"
#include "library/commands/function_mode_events.h"
#include "library/commands/guidance_events.h"
#include "library/commands/help_command_runs.h"
#include "library/commands/help_ids.h"
#include "library/commands/mode_gadgets.h"
#include "library/commands/pane_events.h"
#include "library/commands/part_save_command.h"
#include "library/commands/print_dialog_args.h"
#include "library/commands/range_page_style_command.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/status_guidance.h"
#include "library/commands/toolbox_init_timer.h"
#include "library/commands/window_activation.h"
#include "library/documents/kelto_documents.h"
#include "library/errors/coded_message_lookup.h"
#include "library/file/album_leaves.h"
#include "library/file/converter_availability.h"
#include "library/file/default_file_path.h"
#include "library/file/dialog_handover.h"
#include "library/file/document_management.h"
#include "library/file/external_converters.h"
#include "library/file/file_dialog_state.h"
#include "library/file/filer_global_store.h"
#include "library/file/hyperlink_command_line.h"
#include "library/file/hyperlink_places.h"
#include "library/file/hyperlink_procedures.h"
#include "library/file/quit_state.h"
#include "library/file/send_to_list.h"
#include "library/file/shortcut_menus.h"
#include "library/drawing/execute_settings.h"
#include "library/file/shortcut_object.h"
#include "library/format/char_attribute_toggle.h"
#include "library/format/dialogs/combo_list_helpers.h"
#include "library/format/dialogs/dialog_values.h"
#include "library/format/dialogs/drawing_object.h"
#include "library/format/dialogs/font_information.h"
#include "library/format/toolbox_format_procedures.h"
#include "library/frame/host_edition.h"
#include "library/frame/library_app_lock.h"
#include "library/insert/field_state_clear.h"
#include "library/keisenmode/keisen_mode_entry.h"
#include "library/macros/macro_containers.h"
#include "library/macros/macro_libraries.h"
#include "library/macros/recording_procedures.h"
#include "library/menus/addon_packages.h"
#include "library/menus/macro_buttons.h"
#include "library/menus/popup_height.h"
#include "library/menus/popup_menus.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_icons.h"
#include "library/menus/toolbox_init_display.h"
#include "library/menus/toolbox_press_requests.h"
#include "library/menus/toolbox_state.h"
#include "library/menus/url_combo.h"
#include "library/messages/message_box_state.h"
#include "library/messages/message_dialog_hooks.h"
#include "library/messages/message_state_procedures.h"
#include "library/proofing/hyphenation_state.h"
#include "library/shell/shell_link_file.h"
#include "library/startup/color_palettes.h"
#include "library/startup/command_line_actions.h"
#include "library/startup/dialog_data.h"
#include "library/startup/function_key_row.h"
#include "library/startup/help_command_requests.h"
#include "library/startup/help_commands.h"
#include "library/startup/help_openers.h"
#include "library/startup/macro_file_state.h"
#include "library/startup/preload_library.h"
#include "library/startup/service_objects.h"
#include "library/startup/stationary_icon_events.h"
#include "library/startup/toolbox_button_handlers.h"
#include "library/view/pane_splitting.h"

namespace klib {

// Supplies the runtime class that the class object in library_classes.cpp is given to make these
// objects. The base named here is plat::CCmdTarget, although the class derives directly from the
// CAutomationObject template.
PLAT_IMPLEMENT_DYNCREATE(CKeltoLib, plat::CCmdTarget)

namespace {

// What the message boxes use of the commands and the status bar.
MessageDialogHooks LibraryMessageDialogHooks() {
    // The six functions form three pairs: begin and end, hide and show, pause and resume. Both
    // halves of a pair should be replaced together, or a message box would start something with
    // one module and finish it with another.
    MessageDialogHooks hooks;
    hooks.beginOperation = &KeltoBeginOperation;
    hooks.endOperation = &KeltoEndOperation;
    hooks.hideFunctionKey = &HideFunctionKey;
    hooks.showFunctionKey = &ShowFunctionKey;
    hooks.pauseRecording = &PauseRecordingForMessage;
    hooks.resumeRecording = &ResumeRecording;
    return hooks;
}

}  // namespace

CKeltoLib::CKeltoLib() {
    // Taken before anything else, so that the module is already held while the calls below run. It
    // is matched by the Unlock at the end of the destructor.
    LibraryAppLock().Lock();
    // The edition is detected once here and kept; GetMyProcess later answers from the stored value
    // without detecting it again.
    StoreHostEdition(DetectHostEdition());
    SetMessageDialogHooks(LibraryMessageDialogHooks());
    SetHyperlinkOpener(&OpenHyperlinkTarget);
    // The three handlers are told apart by position alone, so their order must follow the
    // declaration of the type they fill. The same holds for the two help starts below.
    SetToolboxButtonHandlers({&CheckToolBoxButtonPress, &RunWButtonCommand, &RunWButtonCharStyle});
    SetStationaryMenuShower(&ShowStationaryMenu);
    SetKeisenModeEnd(&KeisenFunctionOut);
    SetShortcutMenuPreparer(&AdjustPopupTop);
    SetShortcutPrinterReader(&PrinterOfShortcutFile);
    RegisterToolboxFormatProcedures();
    RegisterMessageStateProcedures();
    // FormatRangeCommandHooks is called here and its result is handed on, whereas most of the
    // setters around it are given the address of a function to call later.
    SetRangeCommandHooks(FormatRangeCommandHooks());
    SetHelpCommandStarts({&RunHelpCommand, &RunHelpCommandWithSelection});
    InstallChartEventHandlers();
    // Loading comes before the notice, because the notice is meant for the library that this line
    // loads. It also stands after the hooks and registrations, so these are in place by the time
    // the preload library hears that the object is made.
    LoadPreloadLibrary();
    SendPreloadNotice(preload_notice::kLibraryMade);
}

// Takes down the state that the library's modules gathered while the object lived. As the class
// has no data members, no member destructor does any of this: a module that starts to keep objects
// or state beyond a call needs its own line here, before the Unlock. The pointers given to the
// setters in the constructor are not reset; they are addresses of functions, valid as long as the
// module is loaded, and the next constructor sets them again.
CKeltoLib::~CKeltoLib() {
    ReleaseCurrentSplitter();
    // These two calls undo the two Register calls of the constructor; a further registration there
    // needs its counterpart here.
    UnregisterToolboxFormatProcedures();
    UnregisterMessageStateProcedures();
    // Gives back the use of the preload library that the constructor took with LoadPreloadLibrary.
    ReleasePreloadLibrary(true);
    ReleaseServiceObjects();
    ReleaseIconTables();
    ResetToolboxState();
    ClearDialogDataStore();
    ClearParentDialog();
    ClearComboRangeLabels();
    ReleaseFontInformation();
    ReleasePaletteObjects();
    ReleaseDrawObject();
    ResetExecuteSettings();
    ReleaseFontCareerObject();
    ClearHelpCommandState();
    ClearSavedHelpFiles();
    ClearHyperlinkState();
    ClearHyperlinkAddress();
    ReleaseSendToState();
    ReleaseShortcutObject();
    ClearUrlComboState();
    ClearAddOnPackageList();
    ReleaseSharedFileObjects();
    ReleaseDialogObject();
    FreeCalcLibrary();
    ReleaseAlbumObjects();
    ReleaseSelectedContent();
    ReleaseCurrentDialog();
    ClearFilerGlobalStore();
    ClearAplDefaultFilePath();
    ForgetInstalledComponents();
    ReleaseExtConverters();
    ClearCommandState();
    ClearPrintDialogArgs();
    ClearPartSaveState();
    ClearRangePageStyleState();
    ClearFieldLibraryState();
    ReleaseChartModuleState();
    ClearSavedSheet();
    ReleaseProofreadingObjects();
    ReleaseChartWizardState();
    ReleaseKeltoDocuments();
    ClearHelpIdStack();
    ClearWindowActivationState();
    ClearStatusGuidanceState();
    ClearGuidanceEvents();
    ResetModeGadgets();
    ClearCharInformation();
    ClearQuitState();
    ClearPaneEventState();
    ClearApplicationEventState();
    ResetSelectionState();
    ResetToolboxInitMarks();
    ClearToolboxInitTimerState();
    ClearMacroFileLoadFailed();
    ReleaseSharedErrMsgFile();
    ClearMessageBoxState();
    ReleaseMacroRecorder();
    ReleaseMacroRunObjects();
    ReleaseSystemMacroCollection();
    // Must stay last: once the lock is given back the module may be unloaded, and the calls above
    // still run its code and touch its state.
    LibraryAppLock().Unlock();
}

}  // namespace klib
