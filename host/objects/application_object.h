#pragma once
// The host's application object ("APPLICATION"): its name, its folder, and the status bar,
// windows, work place and command set it owns.

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/command_set_object.h"
#include "host/objects/timers_collection.h"
#include "host/objects/work_place_object.h"

namespace khost {

class CApplicationObject : public kelto::CAutomationObject<CApplicationObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CApplicationObject(plat::ComPtr<kelto::CDispatchPart> statusBar, plat::ComPtr<kelto::CDispatchPart> windows)
        : statusBar_(std::move(statusBar)), windows_(std::move(windows)),
          workPlace_(kelto::AdoptDispatch(new CWorkPlaceObject)),
          commandSet_(kelto::AdoptDispatch(new CCommandSetObject)),
          timers_(kelto::AdoptDispatch(new CTimersCollection(HostTimerClock()))) {}

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStatusBar(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWindows(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWorkPlace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    const plat::ComPtr<kelto::CDispatchPart>& WorkPlace() const { return workPlace_; }
    void GetCommandSet(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ChartFormats(name or index?): the user's saved chart formats (the collection without an
    // argument, else its item); empty when the collection cannot be made. An unknown name or
    // index is the collection's invalid-call error.
    void GetChartFormats(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // IsStationaryManager(): false; this host is never the stationary manager.
    void IsStationaryManager(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The folder of the host program with its separator at the end (where its tables, such as
    // the merge table "KEH_MRG.TBL", lie): a Windows-style path where a drive maps it, else local.
    void GetPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The screen width the toolbar layout was saved for; 0 until one is stored.
    void GetResolute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutResolute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the application is the active one (kept as set; true at start).
    void GetActive(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutActive(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Quit(): the application is asked to end. This host ends when its script or its start-up
    // has run, so it notes the request (Quitting reads it, true from then on).
    void Quit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetQuitting(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The main window's full-screen display, its caption and caption colour, and the help file
    // and help command that its Help menu opens: kept as set (the host shows no main window).
    void GetDisplayFullScreen(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisplayFullScreen(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHelpFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHelpFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHelpCommand(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHelpCommand(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetForeColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutForeColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the host runs embedded in another program or as its automation server: this host
    // is started on its own, so neither.
    void GetRunEmbedded(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRunAutomation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // XVLINIT: true while start-up runs, until the library puts false; AutoRedraw: whether the
    // main window repaints as it changes. Both kept as set.
    void GetInitializing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutInitializing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Printer(): the application's printer, the default printer until another is chosen; its
    // name. This host has no printer dialog, so nothing else is chosen.
    void Printer(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The main window's state (0 normal, 1 maximised, 2 minimised) and place, kept as set.
    void GetWindowState(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWindowState(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the application may end at a log-off: true at start, kept as the library sets it.
    void GetCanUnload(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCanUnload(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the main window shows: true at start, false once the application unloads.
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the user may close the application: true at start, false while the print image
    // is shown; kept as the library sets it.
    void GetCanClose(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCanClose(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The client area where the toolbars float: the frame's whole width and height from its left top, as
    // this host's frame has no border (application_client_area.cpp).
    void GetClientLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetClientTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetClientWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetClientHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The global "ToolBars".
    void GetToolBars(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The host's "Projects".
    void GetProjects(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The application's named timers (timers_collection.h).
    void GetTimers(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The command line of a second start of the program, which the host hands over before it
    // calls ONEXECUTED; a script sets it to play such a start. Empty at first.
    void GetCommandLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCommandLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Help(file, command, data?): what the help would open, noted (help_record.h); LastHelp
    // gives the last as "file|command|data", "" before any.
    void Help(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLastHelp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // RegisterMessage(name): the window message of that name (the same number for the same name).
    void RegisterMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The main window's handle: 0, this host shows no main window.
    void GetHwnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    plat::ComPtr<kelto::CDispatchPart> statusBar_;
    std::u16string printerName_;
    plat::ComPtr<kelto::CDispatchPart> windows_;
    plat::ComPtr<kelto::CDispatchPart> workPlace_;
    plat::ComPtr<kelto::CDispatchPart> commandSet_;
    plat::ComPtr<kelto::CDispatchPart> timers_;
    int32_t resolute_ = 0;
    bool active_ = true;
    bool quitting_ = false;
    bool fullScreen_ = false;
    std::u16string helpFile_;
    std::u16string commandLine_;
    int32_t helpCommand_ = 0;
    std::u16string caption_;
    int32_t foreColor_ = 0;
    bool initializing_ = true;
    int32_t windowState_ = 0;
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool autoRedraw_ = true;
    bool canUnload_ = true;
    bool visible_ = true;
    bool canClose_ = true;
};

}  // namespace khost
