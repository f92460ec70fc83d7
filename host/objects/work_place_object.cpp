#include "host/objects/work_place_object.h"

namespace khost {

// No panel is shown in a headless host: nothing is left on screen to take away.
void CWorkPlaceObject::Dispel(kelto::CMacroArgs&, kelto::CMacroValue&) {}

}  // namespace khost
