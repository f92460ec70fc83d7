#include "library/keisen/keisen_table_name.h"

namespace klib {

PLAT_IMPLEMENT_DYNAMIC(CKeisenTableName, plat::CCmdTarget)

}  // namespace klib
