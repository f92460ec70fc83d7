#pragma once
// The document's page-index link table: the index entries marked in the text; made on request and
// initialised from the control.

#include "control/links/control_bound_table.h"

namespace vlk {

class CPageIndexManager : public CControlBoundTable {};

}  // namespace vlk
