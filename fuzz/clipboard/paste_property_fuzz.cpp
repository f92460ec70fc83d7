// Reads arbitrary bytes as a transfer document's "PasteProperty" stream. What reads must write
// back to bytes that read to the same property.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vlk::CPasteProperty property;
    if (vlk::DecodePasteProperty(std::span<const uint8_t>(data, size), property) != vlk::transfer_code::kOk) return 0;
    const std::vector<uint8_t> bytes = vlk::EncodePasteProperty(property);
    vlk::CPasteProperty again;
    if (bytes.empty() || vlk::DecodePasteProperty(bytes, again) != vlk::transfer_code::kOk ||
        vlk::EncodePasteProperty(again) != bytes) {
        std::abort();
    }
    return 0;
}
