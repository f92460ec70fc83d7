/*
 * Guards a costly site call with a flag in the shared session.
 */
#include "control/html/html_export_session.h"

#include "control/html/html_export_site.h"

namespace vlk {

void CompleteLayoutOnce(HtmlExportSession& session) {
    if (session.layoutComplete || session.site == nullptr) return;
    // Set before the call, so a nested call returns at once and a failure is not retried.
    session.layoutComplete = true;
    static_cast<void>(session.site->CompleteLayout());
}

}  // namespace vlk
