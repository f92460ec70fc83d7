#include "library/shell/shortcut.h"

#include "platform/base/ole_app_lock.h"

namespace klib {

PLAT_IMPLEMENT_DYNCREATE(CVlShrct, plat::CCmdTarget)

CVlShrct::CVlShrct() { plat::OleLockApp(); }

CVlShrct::~CVlShrct() { plat::OleUnlockApp(); }

void CVlShrct::GetErrorCode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(errorCode_); }

}  // namespace klib
