#pragma once
// How the host opens the target of a hyperlink move between documents for the hyperlink
// library: the path opened in a window through the system library's KELTOFILENEWOPEN, the new
// window joined to the browse context, the cursor put on the mark.

namespace khost {

void InstallHyperlinkOpener();
void RemoveHyperlinkOpener();

}  // namespace khost
