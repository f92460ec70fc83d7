/*
 * Resets a whole print request to its defaults, then sets its kind.
 */
#include "control/view/print/print_request.h"

namespace vlk {

void InitPrintRequest(CPrintRequest& request, int16_t kind) {
    request = CPrintRequest{};
    request.kind = kind;
}

}  // namespace vlk
