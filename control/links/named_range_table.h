#pragma once
// The document's table of named ranges; made on request and initialised from the control.

#include "control/links/control_bound_table.h"

namespace vlk {

class CNamedRangeTable : public CControlBoundTable {};

}  // namespace vlk
