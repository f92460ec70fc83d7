#include "library/keys/key_assigns.h"

namespace klib {

PLAT_IMPLEMENT_DYNAMIC(CKeyAssigns, plat::CCmdTarget)

}  // namespace klib
