#pragma once
// The document's SGML object: it connects the outside SGML library (created by the ProgID
// "VL.SGMLLibrary", platform/com/sgml_library.h), hands it the document's callback object
// (sgml_open.h) and mirrors the document's SGML mode into the control's status flags. The
// document object makes it on the first read of its SGML property and holds one reference; the
// last release lets go of the library and the callback.

#include <cstdint>

#include "platform/com/ref_count.h"
#include "platform/com/sgml_library.h"
#include "platform/com/unknown.h"

namespace vlk {

class CSGMLOpen;
class CVireonControl;

class CSGMLControl final {
public:
    // The status flags of the SGML mode: the object sets exactly one of the three mode flags
    // (63, 69, 70) and clears 59, which the document's SGMLMode property sets with 69 for a
    // mode other than 2 and 3.
    static constexpr int32_t kPlainModeFlag = 59;
    static constexpr int32_t kMode2Flag = 63;
    static constexpr int32_t kOtherModeFlag = 69;
    static constexpr int32_t kMode3Flag = 70;

    explicit CSGMLControl(CVireonControl& control) : control_(&control) {}
    CSGMLControl(const CSGMLControl&) = delete;
    CSGMLControl& operator=(const CSGMLControl&) = delete;

    uint32_t AddRef() { return refs_.Add(); }
    uint32_t Release() { return refs_.Release([this] { delete this; }); }

    // Creates the library, hands it a new callback object and keeps it: 1, or 0 with nothing
    // kept when the ProgID is not registered, the library cannot be made or lacks its interface,
    // or memory runs out.
    [[nodiscard]] int ConnectLibrary();
    bool IsConnected() const { return library_.Get() != nullptr; }
    // The control's status flags from the document's SGML mode: mode 2 sets 63, mode 3 sets 70,
    // any other mode sets 69; the other two and 59 are cleared.
    void UpdateStatusFlags(int16_t mode);
    // The same for the document's SGMLMode property, which sets 59 with 69 (plainFlag).
    static void ShowMode(CVireonControl& control, int16_t mode, bool plainFlag);
    // The control goes (or the document lets go of the object): forgets it and drops the
    // document's reference.
    void Detach();

private:
    // The last release: the library and the callback let go.
    ~CSGMLControl();

    plat::CRefCount refs_;
    CVireonControl* control_;  // null once detached
    CSGMLOpen* callback_ = nullptr;  // one reference held
    plat::ComPtr<plat::ISGMLLibrary> library_;
};

}  // namespace vlk
