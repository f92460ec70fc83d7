#include "library/documents/kelto_window.h"

namespace klib {

PLAT_IMPLEMENT_DYNAMIC(CKeltoWindow, plat::CCmdTarget)

}  // namespace klib
