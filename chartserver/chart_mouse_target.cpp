/*
 * Turns a left press or double click on the active embedded chart into a selection of the element
 * at that point. The target shares ownership of the document, so the document lasts as long as the
 * container holds the target. The target deletes itself when its last reference is released.
 */
#include "chartserver/chart_mouse_target.h"

#include "chartserver/chart_selection.h"
#include "platform/com/ref_count.h"
#include "platform/win/messages.h"

namespace kchart {
namespace {

class CChartMouseTarget final : public plat::IInPlaceMouseTarget {
public:
    explicit CChartMouseTarget(std::shared_ptr<ChartDocument> document) : document_(std::move(document)) {}

    plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        if (out == nullptr) return plat::E_POINTER;
        *out = nullptr;
        // The out pointer is already null here, as COM requires of a refused query.
        if (iid != plat::IID_IUnknown && iid != plat::IID_IInPlaceMouseTarget) return plat::E_NOINTERFACE;
        *out = static_cast<plat::IInPlaceMouseTarget*>(this);
        AddRef();
        return plat::S_OK;
    }
    uint32_t AddRef() override { return count_.Add(); }
    uint32_t Release() override {
        return count_.Release([this] { delete this; });
    }

    plat::HRESULT OnMouseMessage(uint32_t message, uintptr_t, plat::gfx::Point point, const plat::gfx::Rect& place) override {
        // Windows sends the second press of a double click as its own message, so both are taken;
        // S_FALSE leaves the others to the container.
        if (message != plat::win::WM_LBUTTONDOWN && message != plat::win::WM_LBUTTONDBLCLK) return plat::S_FALSE;
        SelectAt(*document_, point, place);
        return plat::S_OK;
    }

private:
    // Private, so that the object can end only through Release.
    ~CChartMouseTarget() = default;

    plat::CRefCount count_;
    std::shared_ptr<ChartDocument> document_;
};

}  // namespace

plat::IInPlaceMouseTarget* NewChartMouseTarget(std::shared_ptr<ChartDocument> document) {
    return new CChartMouseTarget(std::move(document));
}

}  // namespace kchart
