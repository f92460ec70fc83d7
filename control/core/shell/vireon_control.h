#pragma once
// The document control object, an OLE control on the control base (CVlControl). The engine
// objects keep a pointer to the control that owns their document and reach through it the undo
// journal and the document's modified state.
//
// The control holds the engine of one document: the undo journal (whose replays go through
// the site that the window code provides) and the document model, built by CreateEngine (the
// window creation's InitEngine builds it that way too, with the rest of the engine from the
// engine assembly, engine_assembly.h). It owns the model through IDocumentModel and knows
// nothing else of it; the document layer (control/document/document_engine.h) gives the
// model's factory and hands the model out with its tables.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "control/core/olebase/vl_control.h"
#include "control/core/shell/control_message_handlers.h"
#include "control/core/shell/document_exchange.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/draw_lock_stack.h"
#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/frame_ui_helper.h"
#include "control/core/shell/host_session.h"
#include "control/core/shell/side_data_store.h"
#include "control/core/shell/style_stream_state.h"
#include "platform/com/unknown.h"
#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"
#include "platform/win/accelerators.h"
#include "platform/win/messages.h"

namespace plat {
class IStorage;
}

namespace kelto {
class CMacroValue;
}

namespace vlk {

class CFrameUIHelper;
class CPointModeObject;
class CTextServicesContext;
class IDeviceFontHandles;
class CUndoJournal;
class IControlPanes;
class IControlPrinting;
class IControlDocumentSite;
class IFunctionModeObserver;
class IImeStateKeeper;
class IControlEventSink;
class IControlRedraw;
class IUndoControlSite;

// Function numbers of a recorded macro that mark an operation's course rather than a call.
namespace macro_marker {
inline constexpr int32_t kBegin = static_cast<int32_t>(0x80000000u);
inline constexpr int32_t kAbandoned = static_cast<int32_t>(0x80000001u);
inline constexpr int32_t kComplete = static_cast<int32_t>(0x80000002u);
}  // namespace macro_marker

class CVireonControl : public CVlControl {
public:
    // Bits that SetModified puts into the document state flags.
    static constexpr uint32_t kModifiedStateBits = 0xC8000000;

    CVireonControl();
    ~CVireonControl() override;
    CVireonControl(const CVireonControl&) = delete;
    CVireonControl& operator=(const CVireonControl&) = delete;

    // ---- The live list of controls ----
    // Every control is linked into the process-wide list at construction, ordered by serial
    // number: 1 for the first, then the last control's serial + 1; when that wraps, the first
    // free number from 1 (none free raises the class library's memory exception). Destroying the
    // last live control frees the run-time libraries.
    uint32_t GetSerial() const { return serial_; }
    CVireonControl* GetPrevControl() const { return prevControl_; }
    CVireonControl* GetNextControl() const { return nextControl_; }
    static CVireonControl* FirstLiveControl();
    static CVireonControl* LastLiveControl();

    // ---- The engine build and the window creation ----
    // Builds the engine once (nothing when it is built): the undo journal and the document model
    // (CreateEngine's code, the model and its undo site from the engine assembly), the document
    // and panes objects, the drawing-lock stack, the container document, the pane manager, the
    // layout manager and the edit root object, the view packets. Without an installed engine
    // assembly, or when no edit root object can be made, the build stops and stays undone; any
    // other failure raises the class library's memory exception (what was built is left to the
    // teardown).
    void InitEngine() override;
    bool IsEngineBuilt() const { return engineBuilt_; }
    // Builds the engine of a control without a window: auxiliaryMode 1, 2 or 3 for a snapshot,
    // an import or an export, 4 for a background print job's copy; owner is the control that
    // made it (not owned). The build's exception passes.
    void BuildHelperEngine(int32_t auxiliaryMode, CVireonControl* owner);
    int32_t GetAuxiliaryMode() const { return auxiliaryMode_; }
    CVireonControl* GetAuxiliaryOwner() const { return auxiliaryOwner_; }
    // The window creation: builds the engine when not built, runs the control base's creation
    // handler, creates the first tile child (FirstTileRect), applies the view settings, sets
    // status flag 18, connects the input method, switches to function mode 1 and announces the
    // window. 0; -1 (the window is refused) when the base refuses, the engine is not built or a
    // class-library exception is caught.
    int32_t OnCreate(int32_t width, int32_t height);
    // The first tile child's rectangle in a window of that size: the window's client area,
    // stretched up and left so that the tile is never smaller than 240 x 140.
    static plat::gfx::Rect FirstTileRect(int32_t width, int32_t height);
    bool IsWindowCreated() const { return windowCreated_; }
    // A container document of the control's own (CVireClientDoc, from the engine assembly),
    // made only for a model that holds none; null without an assembly or when memory runs out.
    std::unique_ptr<CVlClientDoc> CreateClientDoc() override;
    // The model's container document: the document's frames' objects and the control's one
    // container, so that they activate in place in this control.
    CVlClientDoc* GetShownClientDoc() const override { return model_ != nullptr ? model_->GetClientDoc() : nullptr; }
    // A control whose engine was built without a window starts in function mode 1, as a window
    // creation would leave it; no event is fired and the caret is untouched. Nothing once a mode
    // was set.
    void StartWithoutWindow();

    // The IDocument and IPanes objects (one reference held on each; released at teardown) and
    // the IVLKelto object (made at construction when an engine assembly is installed).
    // Each is held as its dispatch part.
    void SetAutomationObjects(plat::ComPtr<kelto::CDispatchPart> document, plat::ComPtr<kelto::CDispatchPart> panes);
    kelto::CDispatchPart* GetDocumentObject() const { return documentObject_.Get(); }
    kelto::CDispatchPart* GetPanesObject() const { return panesObject_.Get(); }
    kelto::CDispatchPart* GetKeltoObject() const { return keltoObject_.Get(); }

    // ---- The window procedure ----
    // The control's messages: WM_HELP is swallowed (0); the input method's undo message undoes
    // wParam steps (stopping when nothing is left) with the caret hidden and the passed-time
    // clock paused, 1; "POST_FIRE_EVENT" with wParam 34 fires xvlDocumentButtonClicked for the
    // click queued under the id in lParam (1; 0 for an id not queued or another wParam);
    // everything else goes to DispatchMessage. Afterwards a pending LastError message is shown
    // through xvlInquireInstruction (button set 100) and cleared, unless an inquiry runs.
    intptr_t WindowProc(const plat::win::Message& message) override;
    // Queues a document button's click {tag type, tag text} and posts "POST_FIRE_EVENT" (34, id)
    // to the control's window; the id (from 1), 0 when the control has no window or the post
    // fails (nothing is then queued).
    uint32_t QueueButtonClick(int32_t tagType, std::u16string tagText);
    // The window messages that the control registered; 0 until its first message.
    uint32_t GetPostFireEventMessage() const { return postFireEventMessage_; }
    static uint32_t InputMethodUndoMessage();
    // The pending message number (LastError): WindowProc shows it once the message is answered.
    int32_t GetLastError() const { return lastError_; }
    void SetLastError(int32_t error) { lastError_ = error; }
    // Whether a message is being shown through xvlInquireInstruction.
    bool IsInInquiry() const { return inInquiry_; }

    // ---- Background pagination and the container's notices ----
    // Starts window timer 15 with that elapse when background pagination is wanted and no timer
    // runs; keeps the number the system answers (0 when refused). Never re-arms a running timer.
    // Returns the running timer's number, 0 when none.
    uint32_t StartIdleTimer(uint32_t elapse);
    bool IsIdleTimerEnabled() const { return idleTimerEnabled_; }
    void SetIdleTimerEnabled(bool on) { idleTimerEnabled_ = on; }
    uint32_t GetIdleTimerId() const { return idleTimerId_; }
    void SetIdleTimerId(uint32_t id) { idleTimerId_ = id; }
    // A command of the container: 11 and 13 refresh the active tile's rulers, 14 every sheet;
    // 0 for those, code - 14 for any other code (nothing done).
    int32_t SiteCommand(int32_t code);
    // The control's private notification interface: its first method is SiteCommand.
    class CSiteNotify final : public plat::IUnknown {
    public:
        // {7E002B92-517D-11D0-803F-0020AFF60A06}
        static constexpr plat::IID kIid{0x7E002B92, 0x517D, 0x11D0, {0x80, 0x3F, 0x00, 0x20, 0xAF, 0xF6, 0x0A, 0x06}};

        explicit CSiteNotify(CVireonControl& control) : control_(control) {}
        [[nodiscard]] plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override;
        uint32_t AddRef() override;
        uint32_t Release() override;
        // SiteCommand's result; the code of a caught class-library exception.
        [[nodiscard]] virtual plat::HRESULT Command(int32_t code);
        // Not implemented: E_NOTIMPL.
        [[nodiscard]] virtual plat::HRESULT Second(int32_t value);
        [[nodiscard]] virtual plat::HRESULT Third(int32_t value);

    private:
        CVireonControl& control_;
    };
    // The private notification interface the container calls.
    CSiteNotify& SiteNotify() { return siteNotify_; }

    // ---- Operations of the control base ----
    // Persistent properties: the version 1.0 (0x10000), then the base's.
    void DoPropExchange(plat::CPropExchange& exchange) override;
    // The base's reset, then the document state flags 0.
    void OnResetState() override;
    // The OLE misc status the module registers the control with (kControlMiscStatus).
    uint32_t GetMiscStatusBits() override;
    // The control's class, kControlClassId; E_POINTER for a null out.
    [[nodiscard]] plat::HRESULT GetClassID(plat::CLSID* out) override;
    // The base's new storage (a null storage raises E_INVALIDARG), then the document is no
    // longer bound to a file.
    plat::HRESULT InitNewStorage(plat::IStorage* storage) override;

    // Makes a new, unopened document model; a memory shortage raises.
    using DocumentModelFactory = std::unique_ptr<IDocumentModel> (*)();

    // Builds the undo journal, then a model from `makeModel` (never null), which it holds and
    // opens on this control (the model's tables register their journal codes as they are made;
    // the document layer's CreateEngine(control, site) passes its own model). Returns the
    // model's open result; a memory shortage raises the class library's memory exception and
    // leaves nothing built.
    [[nodiscard]] int32_t CreateEngine(IUndoControlSite& site, DocumentModelFactory makeModel);
    // Lets the window-side objects, the edit root object, the document model and the undo
    // journal go, in this order (while the model goes the control holds none).
    void DestroyEngine();

    // Writes the document into a storage, or reads one from it, in a format code (3 and 4 the
    // record streams, 5 and 6 the named streams of the earlier and the current layout) with the
    // flags of the save or the load (mode in bits 0-3). The document model does the work; the
    // result is its engine code when rawResult is set, else the message code for the host (0 for
    // success). A save's -32 and -1 are reported as -3, a write failure. The storage is not
    // committed: the caller commits a save that succeeded. Without an engine: -32.
    [[nodiscard]] virtual int32_t SaveToStorage(plat::IStorage* storage, int32_t formatCode, uint32_t flags, bool rawResult);
    [[nodiscard]] virtual int32_t LoadFromStorage(plat::IStorage* storage, int32_t formatCode, uint32_t flags, bool rawResult);
    // The base's storage protocol steps keep their names beside these.
    using CVlControl::LoadFromStorage;
    using CVlControl::SaveToStorage;

    CUndoJournal* GetUndoJournal() const { return journal_.get(); }
    // The journal replays through `site` from now on, which the control keeps as long as the
    // journal; the site before goes. Nothing without a journal, for a null site or while a
    // replay runs.
    void InstallUndoSite(std::unique_ptr<IUndoControlSite> site);
    IDocumentModel* GetDocumentModel() const { return model_.get(); }

    // Marks the document modified: the document state flags take kModifiedStateBits and the
    // control's modified flag is set.
    void SetModified();
    // Clears the document's modified bit (bit 31 of the state flags) and the control's flag.
    void ClearModified();
    uint32_t GetDocumentStateFlags() const { return documentStateFlags_; }
    void SetDocumentStateFlags(uint32_t flags) { documentStateFlags_ = flags; }
    // How many times a paste of the control's own document and block formats inserts the
    // clipboard contents in a row; the document's paste settings object writes it (1 until then).
    // Stored as given: the paste reads a count below 1 as 1.
    int32_t GetPasteTimes() const { return pasteTimes_; }
    void SetPasteTimes(int32_t times) { pasteTimes_ = times; }

    // The owners and the kept records of the document's view and edit style streams.
    CStyleStreamState& StyleStreams() { return styleStreams_; }
    const CStyleStreamState& StyleStreams() const { return styleStreams_; }

    // ---- The document made empty ----
    // Makes the document empty (IDocument's Clear, a failed load, a new document): function mode
    // 1, the model cleared (side notes included), the style-stream records of the document before
    // forgotten, the pagination cleared and the first paper laid out, the panes bound to the
    // emptied document, the document object's part (its style formats emptied, its file
    // forgotten unless the view is kept), the undo journal cleared; without keepView the host is
    // told the document's new name. Nothing happens without an engine. A memory shortage raises
    // the class library's memory exception.
    void ClearDocument(bool keepView);
    // Makes the document empty as ClearDocument does and resets every sheet; the document object
    // keeps its file when the container keeps the view settings (IsPersistenceEnabled). The host
    // is not told of a new name.
    void ResetDocument();
    // The automation document object of this control (not owned); null until it attaches.
    void SetDocumentSite(IControlDocumentSite* site) { documentSite_ = site; }
    IControlDocumentSite* GetDocumentSite() const { return documentSite_; }

    // ---- Events to the host (control_event_sink.h; not owned, null: none) ----
    void SetEventSink(IControlEventSink* sink) { eventSink_ = sink; }
    // xvlInquireInstruction: the answer the host stored, -1 when none (or no host listens).
    int32_t FireInquireInstruction(uint32_t messageCode, int32_t buttonSet);
    void FireGuidance(int32_t code);
    // xvlWaitGuidance with its Mode (background printing).
    void FireWaitGuidance(int32_t mode);
    // xvlInquirePassword: false when the host cancels or none listens.
    [[nodiscard]] bool FireInquirePassword(std::u16string& password);
    // Tells the host the document's file name (the OLE rename notice); none when memory runs out
    // for the name.
    void SendOnRename();

    // ---- Events of the sheets (C2) ----
    // xvlInputStyleChanged with its sixteen flags, bits 0x0001 to 0x8000 of `bits`.
    void FireInputStyleChanged(uint32_t bits);
    // ---- end of events of the sheets ----

    // ---- Events of editing ----
    // xvlRangeStatusChanged (Type, Status).
    void FireRangeStatusChanged(int32_t type, int32_t status);
    // While macro recording is on: xvlMacroRecord with a function number (or a macro_marker)
    // and its values; a string argument of a value type. Nothing otherwise.
    void FireMacroRecord(int32_t function, std::initializer_list<int32_t> values);
    void FireMacroString(int32_t function, int32_t type, std::u16string_view text);
    bool IsMacroRecording() const { return macroRecording_; }
    void SetMacroRecording(bool on) { macroRecording_ = on; }
    // The control's refusal sound (the host hears it through its event sink).
    void Beep();

    // ---- The draw lock ----
    // The control's draw-lock stack (draw_lock_stack.h). EnterDrawLock pushes a value (bit 0
    // set also enters the lock's critical section), LeaveDrawLock pops the calling thread's
    // latest entry. Nested entries of one thread are fine; prefer CDrawLockScope.
    CDrawLockStack& GetDrawLockStack() { return drawLock_; }
    void EnterDrawLock(int32_t value) { drawLock_.Push(value); }
    void LeaveDrawLock() { drawLock_.Pop(); }

    // ---- The edit root object and the function mode ----
    // The edit root object (owned); null until the engine build makes it. Replacing it lets the
    // old one go; the new one's caret takes the control's function mode.
    void SetEditRoot(std::unique_ptr<IEditRootLink> root);
    IEditRootLink* GetEditRoot() const { return editRoot_.get(); }
    // The function mode (1 normal, 5 point, 0 neutral, ...); 0 on a new control until its window is
    // created (or its engine is built without a window, document_engine.h).
    int32_t GetFunctionMode() const { return functionMode_; }
    // Switches the function mode: the same mode answers 1 and does nothing; when the caret
    // refuses its mode (error 103 or 104 on the caret), 0 and nothing changes. Otherwise xvlFunctionOut with a non-zero old mode, the document's
    // passed-time clock paused in mode 11, status flag 24 held in mode 10 and 30 in mode 11, the
    // caret switched to its mode (mode 16 keeps the caret's mode and holds the caret hidden until
    // left; a control without an edit root object has no caret), the mode stored, xvlFunctionIn
    // with a non-zero new mode; 1.
    int32_t SetFunctionMode(int32_t mode);
    // The caret mode that a function mode gives; -1 for mode 16, which keeps the caret's mode.
    static int32_t CaretModeOf(int32_t functionMode);
    // The KeyAssign property: 1 selects the first of a mode's two key tables. The selection-edit
    // switch follows it: on with the first key assignment, whose keys build selections in the
    // control, off with the second, whose ranges the host marks in range mode.
    int32_t GetKeyAssign() const { return keyAssign_; }
    void SetKeyAssign(int32_t value) {
        keyAssign_ = value;
        selectionEdit_ = value == 1 ? 1 : 0;
    }
    // Loads accelerator resource id of the control's module (control_key_tables.h) as the key
    // table; 0 unloads (no table, no command translation). False, with the loaded table kept,
    // when the module has no such resource.
    [[nodiscard]] bool LoadKeyTable(int32_t id);
    // The number of the loaded table; 0 for none.
    int32_t GetLoadedKeyTable() const { return loadedKeyTable_; }
    // The selection-edit switch: 1 lets typing replace an open selection (as the edit setup's
    // ReplaceSelected allows).
    int32_t GetSelectionEdit() const { return selectionEdit_; }
    void SetSelectionEdit(int32_t value) { selectionEdit_ = value; }

    // ---- Control state ----
    // 1: leaving a mode goes to mode 0 instead of 1.
    int32_t GetNeutralMode() const { return neutralMode_; }
    void SetNeutralMode(int32_t mode) { neutralMode_ = mode; }
    // The page that the visual list shows.
    uint16_t GetVisualListPage() const { return visualListPage_; }
    void SetVisualListPage(uint16_t page) { visualListPage_ = page; }
    // The 1-based status flags; numbers outside 1..kStatusFlagCount are ignored (test: false).
    static constexpr int32_t kStatusFlagCount = 256;
    void SetStatusFlag(int32_t flag);
    void ClearStatusFlag(int32_t flag);
    bool TestStatusFlag(int32_t flag) const;
    // Whether `capacity` bytes hold the document saved in `requestedCode`: the estimate is the
    // document's size less one, plus 4096 for the codes 3, 4, 8 and 9, doubled for 5 and 10.
    // With save flag 8 the selected range is measured instead: the control keeps no selection,
    // so that range is empty.
    bool HasRoomFor(int32_t requestedCode, uint32_t saveFlags, uint32_t capacity) const;

    // ---- Edit root and caret modes, continued ----
    // The input method's state keeper and the function-mode observer (not owned; null: none).
    // With the window's focus, a switch from a typing mode (1, 9) to another mode saves the
    // input method's state and turns it off, a switch back to a typing mode restores it; mode
    // 14 on either side leaves it alone.
    void SetImeStateKeeper(IImeStateKeeper* keeper) { imeKeeper_ = keeper; }
    void SetModeObserver(IFunctionModeObserver* observer) { modeObserver_ = observer; }

private:
    void CarryImeState(int32_t oldMode, int32_t newMode);

    IImeStateKeeper* imeKeeper_ = nullptr;
    IFunctionModeObserver* modeObserver_ = nullptr;
    std::unique_ptr<CFrameUIHelper> frameUIHelper_;

public:
    // ---- end of edit root and caret modes, continued ----

    // ---- Mouse tracking and caret surroundings, continued ----
    // xvlPresentStyleChanged (Font, Point, ParagraphStyle) from change bits 0x01, 0x02, 0x10.
    void FirePresentStyleChanged(uint32_t changeBits);
    // xvlCursorOnUnknownTag with the tag's text as shown to the host.
    void FireCursorOnUnknownTag(std::u16string_view text);
    // ---- end of mouse tracking and caret surroundings, continued ----

    // ---- Window and panes ----
    // The control's window; 0 for a control without one (a print document's control).
    plat::win::WindowHandle GetWindow() const { return window_; }
    void SetWindow(plat::win::WindowHandle window) { window_ = window; }
    // The window side's objects (pane manager, active-tile record, document view state, feedback
    // marks, input-method helper), owned; control/window/tiles/control_panes.h reaches them.
    // Replacing them lets the old ones go.
    void SetPanes(std::unique_ptr<IControlPanes> panes);
    IControlPanes* GetPanes() const { return panes_.get(); }
    // The frame helper of frames active in place; null: the control has no OLE container
    // document. The window side makes it with the control's panes; owned.
    CFrameUIHelper* GetFrameUIHelper() const { return frameUIHelper_.get(); }
    void SetFrameUIHelper(std::unique_ptr<CFrameUIHelper> helper) { frameUIHelper_ = std::move(helper); }
    // Set: the next paint of a sheet ends by invalidating the whole sheet once more.
    bool GetRepaintAll() const { return repaintAll_; }
    void SetRepaintAll(bool on) { repaintAll_ = on; }
    // While set, the sheets swallow mouse messages.
    bool IsUserInterfaceDisabled() const { return userInterfaceDisabled_; }
    void SetUserInterfaceDisabled(bool on) { userInterfaceDisabled_ = on; }
    // While set, key translation and the input method's composition messages are ignored.
    bool IsInputBlocked() const { return inputBlocked_; }
    void SetInputBlocked(bool on) { inputBlocked_ = on; }
    // While set, the sheets do not accept dropped files.
    bool ForbidsDroppedFiles() const { return forbidDroppedFiles_; }
    void SetForbidDroppedFiles(bool on) { forbidDroppedFiles_ = on; }
    // The drawing option word; the line drawing sets it for its duration.
    int32_t GetDrawingOption() const { return drawingOption_; }
    void SetDrawingOption(int32_t option) { drawingOption_ = option; }
    // The control's logical palette, made once from the standard palette with the control;
    // sheet painting and the draft canvases select and realise it.
    const plat::gfx::Palette* GetControlPalette() const { return &palette_; }
    // ---- end of window and panes ----

    // ---- Text services, point mode, sheets, dropped files and the application object ----
    // The text and font services context (text_services_context.h), made by the engine build;
    // null before. It goes after the run-time libraries at teardown.
    CTextServicesContext* GetTextServices() const { return textServices_.get(); }
    // The page-parameter library's device handles the context's device font is made with (not
    // owned; null: none); set before the engine build.
    void SetDeviceFontHandles(IDeviceFontHandles* handles) { deviceFontHandles_ = handles; }
    // The machine's fonts changed: the context makes its device font again when it has one.
    void InformFontChanged();

    // The object of the point mode (owned; point_mode_object.h); null when the mode is not on.
    // Replacing it, clearing it and the teardown delete the old one, which ends the mode.
    void SetPointModeObject(std::unique_ptr<CPointModeObject> object);
    CPointModeObject* GetPointModeObject() const { return pointModeObject_.get(); }

    // The active sheet window of the active tile child (the print-image sheet, or the draft
    // view's main-text sheet); 0 without window-side objects, an active tile child or sheet.
    plat::win::WindowHandle GetActiveSheet() const;
    // The tile child window under a point of the control's client area: from the control down
    // through the visible child under the point to the first window of the tile-child class;
    // 0 when the point lies on the control itself or on no tile child.
    plat::win::WindowHandle FindTileChildAt(plat::gfx::Point point) const;
    // Sends a fresh WM_MOUSEMOVE to the window of the tile child under the pointer (the pointer's
    // position now), so that it chooses the cursor again: the point in that window's client
    // coordinates, MK_SHIFT and MK_CONTROL from the keys held now. Nothing when the pointer lies
    // on no tile child or on no window of it.
    void ResendMouseMove() const;
    // WM_DROPFILES: focuses the control's window when the focus lies outside it, reads the
    // dropped names (at most 32767, what the 16-bit count holds) and the point, ends the drop
    // and fires xvlDropFiles with the count, the names as strings in a value list
    // (variant_array.h) and the point (each coordinate held within 16 bits). A handle that is not
    // a live drop fires nothing, nor does a drop whose names cannot be held.
    void OnDropFiles(uintptr_t drop);
    // The automation runtime's application object with a reference of the caller's; null while
    // the host has set none. The automation objects' Application members answer it.
    static plat::ComPtr<kelto::CDispatchPart> GetApplicationObject();

private:
    IDeviceFontHandles* deviceFontHandles_ = nullptr;
    std::unique_ptr<CTextServicesContext> textServices_;
    std::unique_ptr<CPointModeObject> pointModeObject_;

public:
    // ---- end of text services, point mode, sheets, dropped files and the application object ----

    // ---- Printing ----
    // The document printer (control/view/print/document_printer.h makes it on first use),
    // owned; it goes first when the engine goes. Replacing it lets the old one go.
    void SetPrinting(std::unique_ptr<IControlPrinting> printing);
    IControlPrinting* GetPrinting() const { return printing_.get(); }
    // ---- end of printing ----

    // ---- Host session and status flags ----
    // The status flags live in eight 32-bit words here until the host opens a session; from then
    // on every set, clear and test goes to the host's "COMMAND" entry (host_session.h) and these
    // words are no longer written. Flag n is bit (n - 1) % 32 of word (n - 1) / 32.
    static constexpr size_t kStatusFlagWords = 8;
    using StatusFlagWords = std::array<uint32_t, kStatusFlagWords>;
    const StatusFlagWords& GetStatusFlagWords() const { return statusFlags_; }

    // Opens a session with the host's record: 0, and nothing changes, for a null record or one
    // whose identifying value is not the agreed one (AgreedSessionValue); 0 with no session when
    // the record's module is not a loaded module of the module table or has no "COMMAND" entry.
    // Else asks the host to open (operation 8, the open block, the current session handle) and
    // keeps the handle the host gives; a refusal leaves no session and answers 0. The control
    // counts as attached to a host from the first call with an accepted record on. The result:
    // the session handle, or 0.
    [[nodiscard]] int32_t EstablishSession(const HostSessionRecord* record);
    // With a session: operation 9. Then forgets the session (the flags stay with the host).
    void EndSession();
    bool HasHostSession() const { return session_.IsOpen(); }
    const CHostSession& GetHostSession() const { return session_; }
    // Set when the host opens a session or a container loads a document into the control
    // (SetHostAttached, in the document exchange's section).
    bool IsHostAttached() const { return hostAttached_; }
    // Up to eight flag numbers in one call; 0 entries are skipped. With a session one operation 1
    // (or 3) per non-zero entry, in argument order.
    void SetStatusFlags(int32_t f1, int32_t f2 = 0, int32_t f3 = 0, int32_t f4 = 0, int32_t f5 = 0,
                        int32_t f6 = 0, int32_t f7 = 0, int32_t f8 = 0);
    void ClearStatusFlags(int32_t f1, int32_t f2 = 0, int32_t f3 = 0, int32_t f4 = 0, int32_t f5 = 0,
                          int32_t f6 = 0, int32_t f7 = 0, int32_t f8 = 0);
    // The window gained (state 1) or is losing (state 0) the focus: operation 10 or 11 with a
    // session; other states and no session do nothing.
    void NotifyHostFocus(int32_t state);
    // The window was deactivated (state 0: operation 7) or activated (1 or 2: operation 6); other
    // states and no session do nothing.
    void NotifyHostActivation(int32_t state);
    // Operation 14's answer (0 when the host writes nothing); 0 without a session.
    [[nodiscard]] int32_t QueryHost() const;
    // Reports a size change of the window (0 restored, 1 minimised, 2 maximised, 3 and 4 other
    // windows changed) with operation 12; status flag 132 then follows the type the host left
    // (set for 1, cleared for 0, 2, 3 and 4). Answers that type; without a session nothing
    // happens and the type comes back unchanged.
    int32_t ReportWindowSize(int32_t sizeType);

private:
    // The flags set on a new control.
    static StatusFlagWords InitialStatusFlags();

    StatusFlagWords statusFlags_ = InitialStatusFlags();
    CHostSession session_;
    bool hostAttached_ = false;

public:
    // ---- end of host session and status flags ----

    // ---- Automation interface, events and macro recording ----
    // Fires event `dispid` of IVLKeltoEvents (control_events.h) to the host's sink with one value
    // a parameter, in the event's order; afterwards the values hold what the host wrote into the
    // by-reference ones. Nothing without a sink, for an unknown event or a wrong value count.
    void FireEvent(int32_t dispid, std::span<kelto::CMacroValue> values);
    // FireEvent with the event's parameters from `values` in order: integers, booleans and
    // positions take their value (0 past the end of `values`), other parameters stay empty.
    void FireEventValues(int32_t dispid, std::initializer_list<int32_t> values);
    // xvlFunctionIn (entered) or xvlFunctionOut with the mode.
    void FireFunctionModeEvent(bool entered, int32_t mode);

    // LastError as the LastError property reads it: the value, which is then cleared.
    int32_t TakeLastError();
    // Stores `value` in LastError and raises the automation error 0x800A0005 (illegal call).
    [[noreturn]] void ThrowIllegalCall(int32_t value);
    // Clears LastError and raises the automation error 0x800A0007 (out of memory).
    [[noreturn]] void ThrowOutOfMemory();

    // The host's answer to the running xvlInquireInstruction (-1 while none).
    void SetInquireInstructionResult(int32_t result) { inquiryResult_ = result; }
    // 1 when the answer to the question is 4, 6, 20 or -1 (no answer: consent), else 0.
    int32_t ConfirmInstruction(uint32_t messageCode, int32_t buttonSet);
    // Shows a message with button set 100 at once; while another inquiry runs it stays in
    // LastError for the window procedure to show after the current one.
    void ShowMessage(uint32_t messageCode);
    // xvlDocumentButtonClicked (Tag, TagType, ShiftState).
    void FireDocumentButtonClicked(std::u16string_view tagText, int32_t tagType, int32_t shiftState);
    // xvlPostCardPrinted with a continue answer that starts false; the host's answer.
    bool FirePostCardPrinted();

    // The window side's drawing switch (control_redraw.h; not owned, null: none).
    void SetRedrawSite(IControlRedraw* site) { redrawSite_ = site; }
    IControlRedraw* GetRedrawSite() const { return redrawSite_; }

    // NeutralMode put: stores the value; 1 remembers the function mode and switches to mode 0,
    // 0 switches back to the remembered mode (and shows the caret); the value is answered.
    int32_t PutNeutralMode(int32_t value);
    // The function mode that NeutralMode 1 left.
    int32_t GetFunctionModeBeforeNeutral() const { return functionModeBeforeNeutral_; }

    // QuitType, which the control only stores.
    int32_t GetQuitType() const { return quitType_; }
    void SetQuitType(int32_t value) { quitType_ = value; }
    // DisposeKeyEvent: the host consumed the key of the xvlKeyEvent being fired.
    bool IsKeyDisposed() const { return keyDisposed_; }
    void SetKeyDisposed(bool on) { keyDisposed_ = on; }
    // The class library's stock border style.
    int32_t GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int32_t style) { borderStyle_ = style; }
    // HelpContextID: {help key, help context number} pairs; the help hit test answers the
    // number of the first pair with the key, 0 for none.
    struct HelpContext {
        int32_t key;
        int32_t context;
    };
    void SetHelpContexts(std::vector<HelpContext> contexts) { helpContexts_ = std::move(contexts); }
    const std::vector<HelpContext>& GetHelpContexts() const { return helpContexts_; }
    int32_t HelpContextOf(int32_t helpKey) const;

    // Macro recording: while it is off every form does nothing and answers 0; else each fires
    // xvlMacroRecord (function number, an array of values) and answers 1.
    // RecordMacroCall: no values. RecordMacroCall1: one long.
    int32_t RecordMacroCall(int32_t function);
    int32_t RecordMacroCall1(int32_t function, int32_t value);
    // Element i a long of values[i].
    int32_t FireMacroRecordValues(int32_t function, std::span<const int32_t> values);
    // A typed element: type 1 empty, 2 a short, 3 a long (value), 5 a double (number), 8 a
    // string (text, copied).
    struct MacroArg {
        int32_t type;
        int32_t value;
        std::u16string_view text;
        double number = 0;
    };
    // Element i from args[i]; another type fires nothing and answers 0.
    int32_t FireMacroRecordTyped(int32_t function, std::span<const MacroArg> args);
    // An array of `count` elements, empty but for the placed ones (element offset, typed value);
    // another type or an offset outside the array fires nothing and answers 0.
    struct PlacedMacroArg {
        int32_t offset;
        MacroArg arg;
    };
    int32_t FireMacroRecordPlaced(int32_t function, int32_t count, std::span<const PlacedMacroArg> args);
    // The value as the caller built it.
    int32_t FireMacroRecordVariant(int32_t function, const kelto::CMacroValue& value);
    // ---- end of automation interface, events and macro recording ----

    // ---- Document exchange ----
    // The document's side data (side_data_store.h), saved and loaded with the document by the
    // document model (control/document/side_note_stream.h); emptied with the document.
    CSideDataStore& SideData() { return sideData_; }
    const CSideDataStore& SideData() const { return sideData_; }
    // The exchange the control's whole-document operations go to (document_exchange.h), owned;
    // null until the engine assembly or a test gives one.
    void SetDocumentExchange(std::unique_ptr<IDocumentExchange> exchange) { exchange_ = std::move(exchange); }
    IDocumentExchange* GetDocumentExchange() const { return exchange_.get(); }
    // Set while the document is bound to a file of its own: at first and after a file load;
    // cleared by a new storage and by a load from a storage or from data. A document not bound
    // to a file is saved by its container, not to a file.
    bool IsFileBound() const { return fileBound_; }
    void SetFileBound(bool on) { fileBound_ = on; }
    // Set once a host has given the control a document (a load from a storage, data or a file);
    // the flag is the session's (IsHostAttached).
    void SetHostAttached(bool on) { hostAttached_ = on; }
    // The control base's document operations, done by the exchange; without one they fail
    // (false, a null block). The native format is "QXW8", the native class kNativeDocumentClassId.
    plat::GlobalBlock RenderFirstPage() override;
    void RegisterNativeFormat(uint32_t* format) override;
    void GetNativeClassId(plat::CLSID* clsid) override;
    bool LoadNativeStorage(plat::IStorage* storage) override;
    bool SaveNativeStorage(plat::IStorage* storage) override;
    bool LoadForeignStorage(plat::IStorage* storage) override;
    bool LoadNativeData(const plat::GlobalBlock& block) override;
    plat::GlobalBlock GetNativeData() override;
    bool LoadFile(const char16_t* path, uint32_t mode) override;
    bool SaveFile(const char16_t* path, bool remember) override;
    // The native class with a "VLNative000" stream (the base's format test does not apply).
    bool IsNativeStorage(plat::IStorage* storage) override;

private:
    CSideDataStore sideData_;
    std::unique_ptr<IDocumentExchange> exchange_;
    bool fileBound_ = true;

public:
    // ---- end of document exchange ----

    // ---- Key filter and key tables ----
public:
    // The control's message filter, ahead of the window: 1 when the message was consumed (an
    // embedded object in function mode 10 took it, the key table turned it into a command that
    // has run, or the host disposed of its xvlKeyEvent), 0 when it goes on to the window. Only
    // messages for the control's window or its descendants are filtered, and only while the
    // key-event translation switch is on and the container's UI is not dead.
    int32_t PreTranslateMessage(const plat::win::Message& message);
    // 1 when the key with the shift state (bit 0 Shift, 1 Ctrl, 2 Alt) is reported to the host
    // as xvlKeyEvent in the current state: the ruled-line table state's list or the function
    // mode's list for the key assignment; never Ctrl+G or Ctrl+J while range marking state 1 runs.
    int32_t IsReportedKey(int32_t virtualKey, int32_t shiftState) const;
    // The loaded key table's handle; 0 for none.
    plat::win::AcceleratorHandle GetKeyTable() const { return keyTable_; }
    // The document's key-event translation switch (IDocument TranslateKeyEvent): while off the
    // filter passes every message on. On at the start.
    bool IsKeyEventTranslation() const { return keyEventTranslation_; }
    void SetKeyEventTranslation(bool on) { keyEventTranslation_ = on; }

private:
    plat::win::AcceleratorHandle keyTable_ = 0;
    bool keyEventTranslation_ = true;

public:
    // ---- end of key filter and key tables ----

    // ---- Window messages and commands ----
    // The handlers of the window's messages and of the key tables' commands
    // (control_message_handlers.h), owned. The engine assembly makes them on first need once
    // the engine is built; SetMessageHandlers replaces them (null: none, and none is made).
    void SetMessageHandlers(std::unique_ptr<IControlMessageHandlers> handlers);
    IControlMessageHandlers* GetMessageHandlers();
    // Runs the handler of a key table's command; false when there are no handlers or the
    // number has none. WM_COMMAND carries the command in the low 16 bits of wParam.
    bool RunCommand(uint32_t command);

private:
    std::unique_ptr<IControlMessageHandlers> messageHandlers_;
    bool messageHandlersAsked_ = false;

public:
    // ---- end of window messages and commands ----

protected:
    // The base's interfaces, and IVLKelto, IDispatch and the automation runtime's private
    // interface answered by the IVLKelto object, the private notification interface by its
    // nested object.
    const plat::InterfaceMap& GetInterfaceMap() const override;

    // Messages WindowProc does not answer itself: WM_CREATE creates the window's contents
    // (OnCreate over the client area; the window is refused with -1), WM_COMMAND runs the
    // command (RunCommand; 0), the message handlers answer what they handle, WM_NCDESTROY
    // forgets the window; the rest go to the control base's procedure.
    virtual intptr_t OnMessage(const plat::win::Message& message);

private:
    // A document button's click waiting for its "POST_FIRE_EVENT".
    struct QueuedClick {
        uint32_t id;
        int32_t tagType;
        std::u16string tagText;
    };

    static plat::IUnknown* LocateIdentity(plat::CCmdTarget& target);
    static plat::IUnknown* LocateKelto(plat::CCmdTarget& target);
    static plat::IUnknown* LocateSiteNotify(plat::CCmdTarget& target);
    // The common part of ClearDocument and ResetDocument; false without an engine.
    bool EmptyDocument(bool keepFile);
    void LinkLiveControl();
    void UnlinkLiveControl();
    // Undoes up to `steps` steps with the caret hidden and the passed-time clock paused.
    void UndoInputMethodResult(uintptr_t steps);
    // Fires xvlDocumentButtonClicked for the queued click `id`; false when none is queued.
    bool FireQueuedClick(uint32_t id);
    // Shows the pending LastError message unless an inquiry is running, then clears it.
    void ShowPendingError();

    uint32_t serial_ = 0;
    CVireonControl* prevControl_ = nullptr;
    CVireonControl* nextControl_ = nullptr;
    CSiteNotify siteNotify_{*this};
    bool engineBuilt_ = false;
    bool windowCreated_ = false;
    int32_t auxiliaryMode_ = 0;
    CVireonControl* auxiliaryOwner_ = nullptr;
    uint32_t postFireEventMessage_ = 0;
    uint32_t idleTimerId_ = 0;
    bool idleTimerEnabled_ = false;
    int32_t lastError_ = 0;
    bool inInquiry_ = false;
    std::vector<QueuedClick> queuedClicks_;
    uint32_t lastClickId_ = 0;
    plat::ComPtr<kelto::CDispatchPart> keltoObject_;
    plat::ComPtr<kelto::CDispatchPart> documentObject_;
    plat::ComPtr<kelto::CDispatchPart> panesObject_;
    // The undo journal's replay site of an engine built by InitEngine or installed later; it
    // outlives the journal.
    std::unique_ptr<IUndoControlSite> undoSite_;
    // ---- Automation interface, events and macro recording ----
    // xvlMacroRecord with the function number and its argument value, recording or not; 1.
    int32_t FireMacroEvent(int32_t function, const kelto::CMacroValue& argument);
    int32_t inquiryResult_ = -1;
    IControlRedraw* redrawSite_ = nullptr;
    int32_t functionModeBeforeNeutral_ = 1;
    int32_t quitType_ = 0;
    bool keyDisposed_ = false;
    int32_t borderStyle_ = 0;
    std::vector<HelpContext> helpContexts_;
    // ---- end of automation interface, events and macro recording ----

    std::unique_ptr<CUndoJournal> journal_;
    std::unique_ptr<IDocumentModel> model_;
    std::unique_ptr<IEditRootLink, IEditRootLink::ControlRelease> editRoot_;
    int32_t keyAssign_ = 1;
    int32_t loadedKeyTable_ = 0;
    int32_t selectionEdit_ = 1;
    uint32_t documentStateFlags_ = 0;
    int32_t pasteTimes_ = 1;
    CStyleStreamState styleStreams_;
    IControlDocumentSite* documentSite_ = nullptr;
    IControlEventSink* eventSink_ = nullptr;
    int32_t functionMode_ = 0;
    int32_t neutralMode_ = 0;
    uint16_t visualListPage_ = 0;
    bool macroRecording_ = false;
    CDrawLockStack drawLock_;
    plat::win::WindowHandle window_ = 0;
    std::unique_ptr<IControlPanes> panes_;
    std::unique_ptr<IControlPrinting> printing_;
    bool repaintAll_ = false;
    bool userInterfaceDisabled_ = false;
    bool inputBlocked_ = false;
    bool forbidDroppedFiles_ = false;
    int32_t drawingOption_ = 0;
    plat::gfx::Palette palette_ = plat::gfx::Palette::Standard();
};

}  // namespace vlk
