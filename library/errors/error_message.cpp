#include "library/errors/error_message.h"

namespace klib {

PLAT_IMPLEMENT_DYNAMIC(CErrorMessage, plat::CCmdTarget)

}  // namespace klib
