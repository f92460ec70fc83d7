// Arbitrary calls of a pane's setup objects (the draft setup, the image and print setups and
// the grid), by DISPID through their dispatch parts, over the first of two tiles of a shown
// control window, which paints what the calls left in the screen type they leave. The input is
// a run of steps:
//   byte 0: the object (modulo 5: draft, image, print, grid, or the panes' screen type);
//   byte 1: the DISPID, from 1 modulo the object's members (the screen type modulo 3);
//   then, for a call, its shape and arguments (support/decoded_call.h).
// Every input starts from the settings the tiles were made with. Whatever the values, every
// zoom a setup writes is a usable one, no tile is left held and the window paints; only
// crashes and hangs matter beyond that.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "control/automation/document/draft_setup.h"
#include "control/automation/document/image_setup.h"
#include "control/automation/document/vireon_panes.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "control/view/panes/view_zoom_codes.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "fuzz/support/decoded_call.h"
#include "fuzz/support/fixed_document_environment.h"
#include "platform/win/windows.h"

namespace {

using namespace vlk;
namespace win = plat::win;

constexpr size_t kMaxCalls = 48;
constexpr size_t kPumpLimit = 2000;
// The highest DISPID of each object's members: draft, image, print, grid.
constexpr std::array<int32_t, 4> kMemberCounts = {17, 34, 34, 15};

void Check(bool condition) {
    if (!condition) std::abort();
}

class FuzzPaneSetups {
public:
    FuzzPaneSetups() {
        fuzz_support::UseFixedDocumentEnvironment();
        win::ResetWindows();
        Check(CreateEngine(control_, site_) == 1);
        CTextStore* body = GetDocumentModel(control_)->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        const std::u16string text = u"一行目の文。\t二列目\r二行目の文です。\rThe third line.";
        Check(body != nullptr && body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) > 0);
        Check(GetLayoutManager(control_)->ResetLayout(0) == 1);
        Check(CreateControlWindow(control_, plat::gfx::Rect{0, 0, 160, 120}, 0) != nullptr);
        CPaneManager& manager = Manager();
        CTileChild* first = manager.GetFirstTile();
        Check(first != nullptr && win::MoveWindow(first->GetHandle(), {0, 0, 160, 60}));
        second_ = manager.CreateTile(first, {0, 60, 160, 120});
        Check(second_ != nullptr);
        manager.RebuildTileList();
        first_ = first;
        initial_ = *GetTileViewSettings(first);
        initialDefault_ = *manager.GetDefaultViewSettings();
        pane_ = kelto::AdoptDispatch(new CVireonPanes(control_));
        objects_[0] = kelto::AdoptDispatch(new CDraftSetup(control_, pane_.Get(), first));
        objects_[1] = kelto::AdoptDispatch(new CImageSetup(control_, pane_.Get(), first, kTargetImage));
        objects_[2] = kelto::AdoptDispatch(new CImageSetup(control_, pane_.Get(), first, kTargetPrint));
        kelto::CMacroArgs none(0);
        objects_[1]->InvokeByDispid(objects_[1]->GetDispidOfName(u"Grid"), u"Grid", kelto::invoke_flag::kPropertyGet,
                                    none, grid_);
        auto* grid = dynamic_cast<kelto::CDispatchPart*>(grid_.GetObject());
        Check(grid != nullptr);
        objects_[3] = plat::ComPtr<kelto::CDispatchPart>(grid);
        Pump();
    }

    // The tiles and the defaults as they were made (only those changed are applied again).
    void Reset() {
        SetScreenType(Manager(), initialDefault_.GetScreenType());
        if (!Manager().GetDefaultViewSettings()->IsEqual(initialDefault_)) {
            Check(SetDefaultViewSettings(&Manager(), initialDefault_) == 1);
        }
        for (CTileChild* tile : {first_, second_}) {
            if (!GetTileViewSettings(tile)->IsEqual(initial_)) Check(SetTileViewSettings(tile, initial_) == 1);
        }
    }

    void Step(fuzz_support::Reader& in) {
        const size_t which = in.Byte() % (objects_.size() + 1);
        if (which == objects_.size()) {
            SetScreenType(Manager(), in.Byte() % 3);
            return;
        }
        const int32_t dispid = 1 + in.Byte() % kMemberCounts[which];
        kelto::CMacroValue result;
        static_cast<void>(fuzz_support::InvokeDecodedCall(*objects_[which], dispid, in, result));
        CheckState();
    }

    static void Pump() {
        win::Message message;
        for (size_t done = 0; done < kPumpLimit && win::PeekMessage(message, true); ++done) win::DispatchMessage(message);
    }

private:
    CPaneManager& Manager() {
        CPaneManager* manager = GetPaneManager(&control_);
        Check(manager != nullptr);
        return *manager;
    }

    void CheckState() const {
        Check(!first_->IsHeld());
        const CViewSettings* settings = GetTileViewSettings(first_);
        Check(settings != nullptr);
        for (const int32_t target : {kTargetDraft, kTargetImage, kTargetPrint}) {
            // A zoom put is held within the view's zooms; a fit may show less than the smallest.
            const int32_t zoom = settings->GetTargetBlock(target).zoom;
            Check(zoom >= 1 && zoom <= kMaxZoom);
        }
    }

    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    CTileChild* first_ = nullptr;
    CTileChild* second_ = nullptr;
    CViewSettings initial_;
    CViewSettings initialDefault_;
    plat::ComPtr<kelto::CDispatchPart> pane_;
    kelto::CMacroValue grid_;
    std::array<plat::ComPtr<kelto::CDispatchPart>, 4> objects_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzPaneSetups setups;
    setups.Reset();
    fuzz_support::Reader in(data, size);
    for (size_t call = 0; call < kMaxCalls && !in.Empty(); ++call) setups.Step(in);
    FuzzPaneSetups::Pump();
    return 0;
}
