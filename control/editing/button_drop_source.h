#pragma once
// The source side of a drag made with the left button: it goes on while the button is held,
// drops when it goes up, gives up on Escape, and leaves the cursor to the drag loop. It lives on
// the stack of the drag: the counts only keep the protocol.

#include <atomic>
#include <cstdint>

#include "platform/com/drop_source.h"
#include "platform/win/messages.h"

namespace vlk {

class CButtonDropSource final : public plat::IDropSource {
public:
    plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        if (out == nullptr) return plat::E_POINTER;
        if (iid == plat::IID_IUnknown || iid == plat::IID_IDropSource) {
            *out = static_cast<plat::IDropSource*>(this);
            AddRef();
            return plat::S_OK;
        }
        *out = nullptr;
        return plat::E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override { return --references_; }
    plat::HRESULT QueryContinueDrag(bool escapePressed, uint32_t keyState) override {
        if (escapePressed) return plat::DRAGDROP_S_CANCEL;
        return (keyState & plat::win::MK_LBUTTON) == 0 ? plat::DRAGDROP_S_DROP : plat::S_OK;
    }
    plat::HRESULT GiveFeedback(uint32_t) override { return plat::DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    std::atomic<uint32_t> references_{1};
};

}  // namespace vlk
