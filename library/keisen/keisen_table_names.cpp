#include "library/keisen/keisen_table_names.h"

namespace klib {

PLAT_IMPLEMENT_DYNAMIC(CKeisenTableNames, plat::CCmdTarget)

}  // namespace klib
