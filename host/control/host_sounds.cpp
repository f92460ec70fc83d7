/*
 * Answers the recorded wave requests, one a line, and then clears the record so that a request is
 * reported once.
 */
#include <string>

#include "host/control/host_object.h"
#include "host/objects/host_value.h"
#include "platform/modules/wave_sounds.h"
#include "platform/util/utf16_string.h"

namespace khost {

void CHostObject::PlayedSounds(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::string lines;
    for (const plat::WaveRequest& request : plat::PlayedWaveRequests()) {
        if (!lines.empty()) lines += '\n';
        // A request for "ding" that waits and does not loop reads "ding 1 0".
        lines += request.resource + (request.wait ? " 1" : " 0") + (request.loop ? " 1" : " 0");
    }
    plat::ClearPlayedWaveRequests();
    SetResultText(result, plat::Utf8ToUtf16(lines));
}

}  // namespace khost
