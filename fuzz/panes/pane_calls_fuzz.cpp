// Arbitrary calls of the panes collection, its pane objects and the splitter object of split
// mode (IPanes, IPane, ISplitter), by DISPID through their dispatch parts, on a control whose
// 500 x 400 window shows a short laid-out text. The input is a run of calls:
//   byte 0: the object: 0 the collection, 1 the splitter of the last Split call, any other
//   value the pane object (value - 2) modulo the panes kept;
//   byte 1: the DISPID, modulo the object's members (IPanes -4 to 12, IPane 1 to 43, ISplitter
//   1 to 3);
//   then the call's shape and arguments (support/decoded_call.h).
// Whatever the calls, the collection keeps one pane object for each tile of the pane manager,
// in a list with no tile twice, each naming a tile of the manager, and the function mode stays
// a known one. Each input runs on a new window of the control, with one tile.
#include <cstdint>
#include <set>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_pane.h"
#include "control/automation/document/vireon_panes.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/point_mode_object.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/layout/pages/layout_manager.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/pane_manager.h"
#include "fuzz/support/decoded_call.h"
#include "fuzz/support/fixed_document_environment.h"
#include "platform/base/clock.h"
#include "platform/win/windows.h"
#include "fuzz/common/fuzz_check.h"

namespace {

using namespace vlk;
namespace win = plat::win;

constexpr size_t kMaxCalls = 48;
constexpr int32_t kLastFunctionMode = 16;
// The DISPID ranges of the three interfaces.
constexpr int32_t kPanesFirst = -4;
constexpr int32_t kPanesLast = 12;
constexpr int32_t kPaneLast = 43;
constexpr int32_t kSplitterLast = 3;
// IPane's Split, which hands out the splitter object.
constexpr int32_t kPaneSplit = 35;

using kelto::fuzz::Check;

class FuzzPanes {
public:
    FuzzPanes() {
        win::ResetWindows();
        Check(CreateEngine(control_, site_) == 1);
        Check(GetLayoutManager(control_)->ResetLayout(0) == 1);
        panes_ = new CVireonPanes(control_);
        control_.SetAutomationObjects(plat::ComPtr<kelto::CDispatchPart>(), kelto::AdoptDispatch(panes_));
    }
    ~FuzzPanes() { control_.DestroyEngine(); }
    FuzzPanes(const FuzzPanes&) = delete;
    FuzzPanes& operator=(const FuzzPanes&) = delete;

    // The calls on a window made for them, with one tile; the window goes afterwards.
    void Run(const uint8_t* data, size_t size) {
        window_ = CreateControlWindow(control_, plat::gfx::Rect{0, 0, 500, 400}, 0);
        Check(window_ != nullptr && panes_->GetPaneCount() == 1);
        // A hidden window: the calls' redraws paint nothing.
        static_cast<void>(win::ShowWindow(window_->GetHandle(), false));
        Calls(data, size);
        control_.SetPointModeObject(nullptr);
        DestroyControlWindow(control_);
        Check(panes_->GetPaneCount() == 0);
        control_.GetUndoJournal()->Clear();
        if (control_.GetFunctionMode() != 1) static_cast<void>(control_.SetFunctionMode(1));
    }

private:
    void Calls(const uint8_t* data, size_t size) {
        fuzz_support::Reader in(data, size);
        plat::ComPtr<kelto::CDispatchPart> splitter;
        for (size_t call = 0; call < kMaxCalls && !in.Empty(); ++call) {
            const uint8_t which = in.Byte();
            const uint8_t member = in.Byte();
            kelto::CDispatchPart* part = nullptr;
            int32_t dispid = 0;
            if (which == 0) {
                part = &panes_->DispatchPart();
                dispid = kPanesFirst + member % (kPanesLast - kPanesFirst + 1);
            } else if (which == 1) {
                part = splitter.Get();
                dispid = 1 + member % kSplitterLast;
            } else if (panes_->GetPaneCount() > 0) {
                part = &panes_->GetPaneAt((which - 2) % panes_->GetPaneCount())->DispatchPart();
                dispid = 1 + member % kPaneLast;
            }
            if (part == nullptr) continue;
            kelto::CMacroValue result;
            static_cast<void>(fuzz_support::InvokeDecodedCall(*part, dispid, in, result));
            // The splitter a pane's Split handed out is kept for the calls after it; no other
            // object is (the application object's members would write files).
            if (auto* made = result.GetType() == kelto::macro_type::kObject
                                 ? dynamic_cast<kelto::CDispatchPart*>(result.GetObject())
                                 : nullptr;
                made != nullptr && which >= 2 && dispid == kPaneSplit) {
                splitter = plat::ComPtr<kelto::CDispatchPart>(made);
            }
            CheckPanes();
        }
    }

    void CheckPanes() const {
        const CPaneManager* manager = GetPaneManager(&control_);
        Check(manager != nullptr && panes_->GetPaneCount() == manager->GetTileCount());
        std::set<win::WindowHandle> seen;
        for (int32_t i = 0; i < panes_->GetPaneCount(); ++i) {
            const CVireonPane* pane = panes_->GetPaneAt(i);
            Check(pane->GetTile() != nullptr && seen.insert(pane->GetTileWindow()).second);
        }
        Check(control_.GetFunctionMode() >= 0 && control_.GetFunctionMode() <= kLastFunctionMode);
    }

    plat::VirtualClock clock_;
    plat::ScopedClock clockScope_{clock_};
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    CVireonPanes* panes_ = nullptr;
    CControlWindow* window_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::UseFixedDocumentEnvironment();
    static FuzzPanes panes;
    panes.Run(data, size);
    return 0;
}
