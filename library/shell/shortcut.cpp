#include "library/shell/shortcut.h"

#include "library/frame/library_app_lock.h"

namespace klib {

PLAT_IMPLEMENT_DYNCREATE(CVlShrct, plat::CCmdTarget)

CVlShrct::CVlShrct() { LibraryAppLock().Lock(); }

CVlShrct::~CVlShrct() { LibraryAppLock().Unlock(); }

void CVlShrct::GetErrorCode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(errorCode_); }

}  // namespace klib
