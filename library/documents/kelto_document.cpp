#include "library/documents/kelto_document.h"

namespace klib {

PLAT_IMPLEMENT_DYNAMIC(CKeltoDocument, plat::CCmdTarget)

}  // namespace klib
