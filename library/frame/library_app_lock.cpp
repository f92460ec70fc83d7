/*
 * Hands out one shared lock, built on the first call.
 */
#include "library/frame/library_app_lock.h"

namespace klib {

plat::COleAppLock& LibraryAppLock() {
    static plat::COleAppLock lock;
    return lock;
}

}  // namespace klib
