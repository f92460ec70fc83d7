/*
 * Hands every caller the same lock object, built on first use.
 */
#include "control/core/olebase/control_app_lock.h"

namespace vlk {

plat::COleAppLock& ControlAppLock() {
    static plat::COleAppLock lock;
    return lock;
}

}  // namespace vlk
