#pragma once
// The application lock of the system library's deliverable: every live object of the library's
// classes and every server lock of their class objects holds it, and the deliverable can be
// unloaded only when nothing does. The document control keeps a lock of its own.

#include "platform/base/ole_app_lock.h"

namespace klib {

plat::COleAppLock& LibraryAppLock();

}  // namespace klib
