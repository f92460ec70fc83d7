#include "library/documents/kelto_windows.h"

namespace klib {

PLAT_IMPLEMENT_DYNAMIC(CKeltoWindows, plat::CCmdTarget)

}  // namespace klib
