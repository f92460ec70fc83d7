// The process-wide list of live controls, ordered by serial number. It belongs to the
// user-interface thread and is not locked.

#include <unistd.h>

#include "control/core/shell/control_instance_key.h"
#include "control/core/shell/vireon_control.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

CVireonControl* gFirstControl = nullptr;
CVireonControl* gLastControl = nullptr;

}  // namespace

CVireonControl* CVireonControl::FirstLiveControl() { return gFirstControl; }

CVireonControl* CVireonControl::LastLiveControl() { return gLastControl; }

// Serials start at 1 in each process, so the process id is needed to tell controls of two
// processes apart.
ControlInstanceKey GetInstanceKey(const CVireonControl& control) {
    return {control.GetSerial(), static_cast<uint32_t>(getpid())};
}

// Gives the control its serial and its place together, which keeps the list ascending.
void CVireonControl::LinkLiveControl() {
    if (gLastControl == nullptr) {
        serial_ = 1;
        gFirstControl = gLastControl = this;
        return;
    }
    const uint32_t next = gLastControl->serial_ + 1;
    // Past 0xFFFFFFFF the unsigned sum becomes 0, which is reserved for a control that is not
    // linked.
    if (next != 0) {
        serial_ = next;
        prevControl_ = gLastControl;
        gLastControl->nextControl_ = this;
        gLastControl = this;
        return;
    }
    // The serials wrapped: take the first number not in use, in order from 1.
    uint32_t candidate = 1;
    // The candidate climbs while it meets equal serials, and the first larger one marks a gap:
    // with 1, 2 and 4 in use, it reaches 3 and the control goes in before 4.
    for (CVireonControl* visited = gFirstControl; visited != nullptr; visited = visited->nextControl_) {
        if (candidate == visited->serial_) {
            if (++candidate == 0) break;
            continue;
        }
        if (candidate > visited->serial_) continue;
        serial_ = candidate;
        prevControl_ = visited->prevControl_;
        nextControl_ = visited;
        (prevControl_ != nullptr ? prevControl_->nextControl_ : gFirstControl) = this;
        visited->prevControl_ = this;
        return;
    }
    throw plat::CMemoryException();
}

// Resetting the serial to 0 makes a second call do nothing, and clearing the links leaves the
// control ready to be linked again.
void CVireonControl::UnlinkLiveControl() {
    if (gFirstControl == nullptr || serial_ == 0) return;
    (prevControl_ != nullptr ? prevControl_->nextControl_ : gFirstControl) = nextControl_;
    (nextControl_ != nullptr ? nextControl_->prevControl_ : gLastControl) = prevControl_;
    prevControl_ = nextControl_ = nullptr;
    serial_ = 0;
}

}  // namespace vlk
