/*
 * Constructing a HostObjects fills the registries that scripts and documents draw on, and
 * destroying it takes the entries down. Objects go into the global name table first, component
 * classes into the class registry next, then the application object and the procedure libraries,
 * and the hyperlink opener is hooked in at the end. The status bar and the window collection are
 * shared: the same instances serve the application object and their own global names. The object
 * itself keeps only the result of making the system library.
 */
#include "host/objects/host_objects.h"

#include "chartserver/chart_server.h"
#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "host/objects/application_object.h"
#include "host/objects/control_factory.h"
#include "host/objects/debug_dialogs_object.h"
#include "host/objects/dialog_positions.h"
#include "host/objects/dialogs_object.h"
#include "host/objects/drawing_library_procedures.h"
#include "host/objects/drive_procedures.h"
#include "host/objects/engine_procedures.h"
#include "host/objects/help_record.h"
#include "host/objects/host_macros.h"
#include "host/objects/hyperlink_opener.h"
#include "host/objects/keys_object.h"
#include "host/objects/macro_engine_object.h"
#include "host/objects/macro_engine_state.h"
#include "host/objects/macros_object.h"
#include "host/objects/menubars_object.h"
#include "host/objects/projects_object.h"
#include "host/objects/proofread_engine_object.h"
#include "host/objects/registry_object.h"
#include "host/objects/status_bar_object.h"
#include "host/objects/status_object.h"
#include "host/objects/stdlib_object.h"
#include "host/objects/system_library.h"
#include "host/objects/tool_windows_object.h"
#include "host/objects/toolbars_object.h"
#include "host/objects/windows_collection.h"
#include "platform/com/sgml_library.h"
#include "platform/objects/drawing_control.h"
#include "platform/objects/html_controls.h"
#include "platform/objects/stand_in_servers.h"
#include "host/session/session_object.h"

namespace khost {

// Results of the class registrations are discarded, so a component that fails to register does not
// stop start-up.
HostObjects::HostObjects() {
    // These two come before the application object because its constructor takes both. The local
    // references stay alive until they are moved into the name table below.
    auto statusBar = kelto::AdoptDispatch(new CStatusBarObject);
    auto windows = kelto::AdoptDispatch(new CWindowsCollection);
    // The plain pointer is kept only to call WorkPlace() on the concrete class. Ownership passes
    // to `application`, which must therefore outlive that call.
    auto* applicationObject = new CApplicationObject(statusBar, windows);
    auto application = kelto::AdoptDispatch(applicationObject);
    // Passed without a move, because the same reference is needed again for SetApplicationObject.
    kelto::RegisterGlobalObject(u"APPLICATION", application);
    kelto::RegisterGlobalObject(u"WorkPlace", applicationObject->WorkPlace());
    kelto::RegisterGlobalObject(u"DebugDialogs", kelto::AdoptDispatch(new CDebugDialogsObject));
    kelto::RegisterGlobalObject(u"Dialogs", kelto::AdoptDispatch(new CDialogsObject));
    kelto::RegisterGlobalObject(u"Keys", kelto::AdoptDispatch(new CKeysObject));
    kelto::RegisterGlobalObject(u"KeltoStatus", kelto::AdoptDispatch(new CStatusObject));
    kelto::RegisterGlobalObject(u"MacroEngine", kelto::AdoptDispatch(new CMacroEngineObject));
    kelto::RegisterGlobalObject(u"MenuBars", kelto::AdoptDispatch(new CMenuBarsObject));
    kelto::RegisterGlobalObject(u"Projects", kelto::AdoptDispatch(new CProjectsObject));
    kelto::RegisterGlobalObject(u"ProofreadEngine", kelto::AdoptDispatch(new CProofreadEngineObject));
    kelto::RegisterGlobalObject(u"Registry", kelto::AdoptDispatch(new CRegistryObject));
    kelto::RegisterGlobalObject(u"StatusBar", std::move(statusBar));
    kelto::RegisterGlobalObject(u"Stdlib", kelto::AdoptDispatch(new CStdlibObject));
    kelto::RegisterGlobalObject(u"ToolBars", kelto::AdoptDispatch(new CToolBarsObject));
    kelto::RegisterGlobalObject(u"ToolWindows", kelto::AdoptDispatch(new CToolWindowsObject));
    kelto::RegisterGlobalObject(u"Windows", std::move(windows));
    RegisterSessionObject();
    // The documents' macro engines, embedded pictures, the figure mode's drawing control and
    // the documents' SGML library are made through the class registry.
    static_cast<void>(RegisterMacroComponent());
    static_cast<void>(plat::objects::RegisterStandInServers(plat::TheClassRegistry()));
    static_cast<void>(plat::objects::RegisterDrawingControl(plat::TheClassRegistry()));
    static_cast<void>(plat::objects::RegisterHtmlControls(plat::TheClassRegistry()));
    static_cast<void>(kchart::RegisterChartServer(plat::TheClassRegistry()));
    static_cast<void>(plat::RegisterSgmlLibraryStandIn());
    // Last use of the local reference, so it can be moved. The object is now known both by its
    // global name and as the application object.
    kelto::SetApplicationObject(std::move(application));
    kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CHostMacros));
    kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CEngineProcedures));
    kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CDialogPositions));
    kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CDriveProcedures));
    kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CDrawingLibraryProcedures));
    // Registered last, after the host's own libraries, so that theirs are found first for a shared
    // name. When no library comes back, nothing is registered and start-up goes on; systemLibrary_
    // then holds the reason for SystemLibraryResult.
    if (auto library = CreateSystemLibrary(systemLibrary_)) kelto::RegisterProcedureLibrary(std::move(library));
    ClearHelpRecord();
    // The opener works through the "Windows" object and a procedure called by name, so it is
    // hooked in only once the objects and libraries above are registered.
    InstallHyperlinkOpener();
}

// The hooks go first, so that neither the control factory nor the opener can be called while the
// objects behind them are being released. Classes follow, then the procedure libraries and the
// named objects.
HostObjects::~HostObjects() {
    // The constructor sets no factory; this drops whichever one was set since.
    SetControlFactory(nullptr);
    RemoveHyperlinkOpener();
    static_cast<void>(UnregisterMacroComponent());
    plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
    kchart::UnregisterChartServer(plat::TheClassRegistry());
    static_cast<void>(plat::TheClassRegistry().UnregisterClass(plat::objects::kDrawingControlClsid));
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
    // Reset comes after the libraries and global objects have been cleared, so it runs once those
    // registrations no longer hold the macro engine object.
    TheMacroEngineState().Reset();
}

}  // namespace khost
