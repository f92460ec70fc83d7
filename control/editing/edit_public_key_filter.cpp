// The edit root object's answers to the control's key filter.

#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"

namespace vlk {

bool CEditPublic::IsRuledTableKeyState() const { return ControllerSite().KeyTableOverride() == 1; }

}  // namespace vlk
