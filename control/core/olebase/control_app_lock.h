#pragma once
// The application lock of the document control's deliverable: every live control and every
// server lock of the control's class object holds it, and the deliverable can be unloaded only
// when nothing does. The system library keeps a lock of its own.

#include "platform/base/ole_app_lock.h"

namespace vlk {

plat::COleAppLock& ControlAppLock();

}  // namespace vlk
