#pragma once
// The document's numbering settings and the links of its numbering fields; made on first request
// and initialised from the control.

#include "control/links/control_bound_table.h"

namespace vlk {

class CNumberingSettings : public CControlBoundTable {};

}  // namespace vlk
