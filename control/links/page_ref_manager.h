#pragma once
// The document's page-reference settings and the links of its page references; made on first
// request and initialised from the control.

#include "control/links/control_bound_table.h"

namespace vlk {

class CPageRefManager : public CControlBoundTable {};

}  // namespace vlk
