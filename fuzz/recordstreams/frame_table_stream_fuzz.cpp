// Reads arbitrary bytes as the stream of the frame table (kind 0x15); see frame_object_stream_fuzz.h.
#include "fuzz/recordstreams/frame_object_stream_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return vlk::frame_object_fuzz::Run(data, size, vlk::ReadFrameTableStream, vlk::WriteFrameTableStream);
}
