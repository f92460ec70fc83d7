/*
 * Reads the units in chunks into one stack buffer that each chunk overwrites, then walks the
 * records with a callback that drops them, so the buffer here does not grow with n.
 */
#include "control/textstore/text_element_check.h"

#include <algorithm>

#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/record_runs.h"
#include "control/textstore/text_segment_format.h"
#include "platform/base/exceptions.h"

namespace vlk {

void CheckTextElements(CBufStreamBase& reader, uint32_t n) {
    char16_t units[kTextUnitChunk];
    for (uint32_t done = 0; done < n;) {
        const uint32_t ask = std::min<uint32_t>(kTextUnitChunk, n - done);
        // A short read shows only in the returned count.
        if (reader.ReadChars(units, ask) != ask) throw plat::CArchiveException(plat::CArchiveException::endOfFile);
        done += ask;
    }
    CRecordRunReader(reader).Read(n, [](const CTextAttrRecord*, uint32_t) {});
}

}  // namespace vlk
