// An embedded picture activated in place inside its control's window and deactivated again: the
// control in place in a stand-in host, its container document holding one item of the stand-in
// picture server at its position in the control's window.

#include <benchmark/benchmark.h>

#include <memory>

#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item.h"
#include "control/core/olebase/vl_control.h"
#include "platform/com/class_registry.h"
#include "platform/com/ole_client_site.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/win/windows.h"

namespace {

class ItemControl final : public vlk::CVlControl {
public:
    std::unique_ptr<vlk::CVlClientDoc> CreateClientDoc() override { return std::make_unique<vlk::CVlClientDoc>(this); }
};

// One host, control and item serve the whole benchmark, so the timed part is the activating verb
// and the state check, not the set-up. A failed step skips the loop but still falls through to the
// teardown at the end.
void BM_ActivateInPlace(benchmark::State& state) {
    static_cast<void>(plat::objects::RegisterStandInServers(plat::TheClassRegistry()));
    auto* control = new ItemControl();
    auto* ole = static_cast<plat::IOleObject*>(control->GetInterface(plat::IID_IOleObject));
    const plat::win::WindowHandle hostWindow =
        plat::win::CreateWindow({u"Host", 0, {0, 0, 400, 300}, true, plat::win::DefaultWindowProc});
    plat::COleClientSiteStandIn::Setup setup;
    setup.window = hostWindow;
    // In the host window's coordinates: 310 - 10 by 210 - 10 gives the control 300 by 200, which
    // lies wholly inside the 400 by 300 clip.
    setup.position = {10, 10, 310, 210};
    setup.clip = {0, 0, 400, 300};
    const plat::ComPtr<plat::COleClientSiteStandIn> host = plat::COleClientSiteStandIn::Create(setup);
    auto* item = new vlk::CVlClientItem();
    // The site goes in before the verb that activates against it; if it is refused, the short
    // circuit leaves the verb unsent.
    if (plat::Failed(ole->SetClientSite(host.Get())) ||
        plat::Failed(ole->DoVerb(plat::OLEIVERB_UIACTIVATE, nullptr, host.Get(), 0, hostWindow, nullptr))) {
        state.SkipWithError("the control did not activate in place");
    } else {
        control->EnsureClientDoc(nullptr);
        if (!control->GetClientDoc()->AddItem(item) ||
            plat::Failed(item->CreateFromClass(plat::objects::kTestPictureClsid, false))) {
            state.SkipWithError("no picture");
        } else {
            // The second rectangle is the control's own 300 by 200 area with its origin at zero,
            // and the item's 100 by 60 lies within it.
            item->SetItemPosition({20, 20, 120, 80}, {0, 0, 300, 200});
            for (auto _ : state) {
                // A success code alone is not enough: the item must also have reached the active
                // state.
                if (plat::Failed(item->RunVerb(plat::OLEIVERB_INPLACEACTIVATE)) ||
                    item->GetItemState() != plat::COleClientItem::kActiveState) {
                    state.SkipWithError("the picture did not activate in place");
                    break;
                }
                // Deactivating, untimed, lets the next run activate the item afresh instead of
                // finding it already active.
                state.PauseTiming();
                static_cast<void>(item->InPlaceDeactivateObject());
                state.ResumeTiming();
            }
        }
    }
    if (auto* inPlace = static_cast<plat::IOleInPlaceObject*>(control->GetInterface(plat::IID_IOleInPlaceObject))) {
        static_cast<void>(inPlace->UIDeactivate());
    }
    // The site is detached before the control's reference is released, and the host window is
    // destroyed only after both.
    static_cast<void>(ole->SetClientSite(nullptr));
    control->ExternalRelease();
    static_cast<void>(plat::win::DestroyWindow(hostWindow));
    plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
}
BENCHMARK(BM_ActivateInPlace)->Unit(benchmark::kMicrosecond);

}  // namespace
