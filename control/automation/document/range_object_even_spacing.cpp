// IRange's test of evenly spaced text over the range (IsExecutable 1).

#include "control/automation/document/range_object.h"
#include "control/fieldhandlers/even_spacing_handler.h"

namespace vlk {

int32_t CRangeObject::CheckEvenSpacing(CEditPublic& root) {
    CEvenSpacingHandler handler(root, *range_);
    return handler.Check();
}

}  // namespace vlk
