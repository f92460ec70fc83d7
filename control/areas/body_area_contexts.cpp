#include "control/areas/body_area_contexts.h"

namespace vlk {

int32_t CBodyAreaContext::Open() {
    if (CTextAreaContext::Open() == 0) {
        return 0;
    }
    return SetPageStyle(GetAreaDescriptor().B & 0xFFFF);
}

}  // namespace vlk
