#pragma once
// The keyboard focus back to the document window (`WindowHandle` of the global "Window") after a
// toolbox box: directly, or through the host's `SetFocus` of "KeltoStatus".

namespace klib {

void FocusDocumentWindow();
void FocusDocumentThroughStatus();

}  // namespace klib
