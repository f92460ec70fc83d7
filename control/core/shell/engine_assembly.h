#pragma once
// The process-wide builder of the parts of a control that lie above the control's own layer:
// the document model, the automation document and panes objects, the pane
// manager with its default view packet, the edit root object and the layout manager, the window
// parts that the window creation makes, the container document, the IVLKelto object and the
// document exchange. The control reaches them only through this interface; the module (or a
// test) installs one builder before the first control builds its engine, and the deliverable's
// implementation (control/deliverable/engine_assembly.cpp) is the one the module installs.

#include <cstdint>
#include <memory>

#include "common/dispatch/dispatch_part.h"
#include "control/core/shell/control_message_handlers.h"
#include "control/core/shell/undo_control_site.h"
#include "control/core/shell/vireon_control.h"
#include "platform/com/unknown.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CVlClientDoc;
class IDocumentExchange;

class IEngineAssembly {
public:
    virtual ~IEngineAssembly() = default;

    // ---- The engine build (CVireonControl::InitEngine and CreateEngine) ----
    // What makes the control's document model (a new, unopened model; never null).
    virtual CVireonControl::DocumentModelFactory ModelFactory() = 0;
    // The build after the model is open: the default view packet, the IDocument object
    // (initialised, attached as the control's document site) and the IPanes object, handed to
    // the control through SetAutomationObjects; the view packet's class-default view settings.
    // Raises the memory exception on any failure (what was built is left to the teardown).
    virtual void BuildDocumentObjects(CVireonControl& control) = 0;
    // The build after the container document is attached: the pane manager with the active-tile
    // record, the layout manager laid out up to paper 0 and the edit root object (when the
    // control has none), the default view packet with the registry's view settings handed to
    // the pane manager, and the pane manager's saved-state record. False when no edit root
    // object could be made (the build stops and is tried again at the next window creation);
    // other failures raise the memory exception.
    [[nodiscard]] virtual bool BuildViewParts(CVireonControl& control) = 0;

    // ---- The window creation (CVireonControl::OnCreate) ----
    // Creates the first tile child on `tileRect` (control client coordinates, child, visible
    // and clip-children) with the control as owner; applies the view settings (from the default
    // view packet when `persistenceEnabled` is 0, else from the pane manager's defaults: the
    // comment line, the page-divide line and the screen type) and hands the pane manager a copy
    // of the default view packet. Raises the class library's exceptions on failure.
    virtual void CreateFirstTile(CVireonControl& control, const plat::gfx::Rect& tileRect, bool persistenceEnabled) = 0;
    // Creates the input-method state keeper and connects it to the sheet (its input context
    // open, its conversion mode set); the control is told of it through SetImeStateKeeper.
    virtual void ConnectInputMethod(CVireonControl& control) = 0;
    // After the first switch to function mode 1: the conversion library gets the control's
    // window for its progress messages.
    virtual void AnnounceWindow(CVireonControl& control) = 0;

    // ---- The lazily made parts ----
    // A container document of the control's own (CVireClientDoc), for a model that holds none;
    // null when memory runs out.
    virtual std::unique_ptr<CVlClientDoc> CreateClientDoc(CVireonControl& control) = 0;
    // The IVLKelto object of the control, its dispatch part with one reference; the control's
    // interface map answers IVLKelto, IDispatch and the runtime's private interface with it.
    virtual plat::ComPtr<kelto::CDispatchPart> MakeKeltoAutomation(CVireonControl& control) = 0;
    // The document exchange the control forwards its exchange operations to.
    virtual std::unique_ptr<IDocumentExchange> MakeDocumentExchange(CVireonControl& control) = 0;
    // The handlers of the control window's messages and of its key tables' commands; null (the
    // default) leaves the window with the class library's handling only.
    virtual std::unique_ptr<IControlMessageHandlers> MakeMessageHandlers(CVireonControl& /*control*/) {
        return nullptr;
    }
    // The undo journal's site for an engine with panes, caret and layout, made once the view
    // parts exist; null (the default) keeps the site of the build, which serves no view.
    virtual std::unique_ptr<IUndoControlSite> MakeUndoSite(CVireonControl& /*control*/) { return nullptr; }
};

// The builder that controls use; null until one is installed. Installing replaces the one
// before (not owned: the installer keeps it alive while controls use it).
void SetEngineAssembly(IEngineAssembly* assembly);
IEngineAssembly* GetEngineAssembly();

}  // namespace vlk
