/*
 * Accepts the macro call, changes nothing and leaves the result alone.
 */
#include "host/objects/host_macros.h"

namespace khost {

void ChangeTbxLikeDialog(kelto::CMacroArgs&, kelto::CMacroValue&) {}

}  // namespace khost
