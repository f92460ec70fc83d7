#pragma once
// The input context of a window, taken for one operation and released when it ends (or when
// Release is called first).

#include "platform/ime/ime_library.h"

namespace vlk {

class CImeWindowContext {
public:
    explicit CImeWindowContext(plat::win::WindowHandle window)
        : window_(window), context_(window != 0 ? plat::ime::IvGetContext(window) : 0) {}
    ~CImeWindowContext() { Release(); }
    CImeWindowContext(const CImeWindowContext&) = delete;
    CImeWindowContext& operator=(const CImeWindowContext&) = delete;

    // 0 when the window has none.
    plat::ime::Context Get() const { return context_; }
    void Release() {
        if (window_ != 0) plat::ime::IvReleaseContext(window_, context_);
        window_ = 0;
    }

private:
    plat::win::WindowHandle window_;
    plat::ime::Context context_;
};

}  // namespace vlk
