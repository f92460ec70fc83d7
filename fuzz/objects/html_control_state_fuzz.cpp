// The stream an HTML control keeps its state in, read for each control: what reads writes back
// to the same bytes' meaning (encoding it again reads the same state) and stays within bounds.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz/common/fuzz_check.h"
#include "platform/objects/html_controls.h"

using namespace plat::objects;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    constexpr std::array<std::u16string_view, 7> kControls{kPictureControlProgId, kMovieControlProgId, kJavaControlProgId,
                                                           kPlugInControlProgId,  kMarqueeControlProgId,
                                                           kAnimationGifControlProgId, kAudioVideoControlProgId};
    for (const std::u16string_view progId : kControls) {
        HtmlControlState state;
        if (!ParseHtmlControlState(progId, bytes, state)) continue;
        kelto::fuzz::Check(state.properties.size() <= kMaxKeptItems && state.records.size() <= kMaxKeptItems &&
                           state.fileName.size() <= kMaxKeptUnits);
        HtmlControlState again;
        kelto::fuzz::Check(ParseHtmlControlState(progId, EncodeHtmlControlState(state), again));
        kelto::fuzz::Check(again.properties.size() == state.properties.size() && again.records == state.records &&
                           again.fileName == state.fileName && again.width == state.width);
    }
    return 0;
}
