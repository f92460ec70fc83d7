// Binary registry values come from outside: any bytes either decode as a whole array blob or are
// refused; a decoded array encodes again, into a blob that decodes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "host/objects/registry_array_blob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    kelto::CMacroValue decoded;
    if (!khost::DecodeArrayBlob(bytes, decoded)) return 0;
    const auto again = khost::EncodeArrayBlob(*decoded.GetArray());
    kelto::CMacroValue redecoded;
    if (!again || !khost::DecodeArrayBlob(*again, redecoded)) std::abort();
    return 0;
}
