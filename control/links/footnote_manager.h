#pragma once
// The document's footnote settings and the links of its footnotes; made on first request and
// initialised from the control.

#include "control/links/control_bound_table.h"

namespace vlk {

class CFootnoteManager : public CControlBoundTable {};

}  // namespace vlk
