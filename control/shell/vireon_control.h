#pragma once
// The document control object. The engine objects keep a pointer to the control that owns
// their document; the control itself is defined with the control shell's window code.

namespace vlk {

class CVireonControl;

}  // namespace vlk
