#pragma once
// The document's note table: the comments attached to points of the text; made on request and
// initialised from the control.

#include "control/links/control_bound_table.h"

namespace vlk {

class CNoteTable : public CControlBoundTable {};

}  // namespace vlk
