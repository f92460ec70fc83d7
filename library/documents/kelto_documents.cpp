#include "library/documents/kelto_documents.h"

namespace klib {

PLAT_IMPLEMENT_DYNAMIC(CKeltoDocuments, plat::CCmdTarget)

}  // namespace klib
