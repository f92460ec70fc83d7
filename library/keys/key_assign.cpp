#include "library/keys/key_assign.h"

namespace klib {

PLAT_IMPLEMENT_DYNAMIC(CKeyAssign, plat::CCmdTarget)

}  // namespace klib
