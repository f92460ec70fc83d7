#include "control/textstore/text_element_writer.h"

#include <algorithm>

#include "control/textstore/buf_stream_writer.h"
#include "control/textstore/record_runs.h"
#include "control/textstore/text_segment_format.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

void WriteTextElements(CTextStore& store, CBufStreamWriter& writer, int32_t from, int32_t end) {
    const auto refused = [] { throw plat::CArchiveException(plat::CArchiveException::genericException); };
    char16_t units[kTextUnitChunk];
    for (int32_t pos = from; pos < end;) {
        const int32_t got = store.GetChars(pos, std::min(kTextUnitChunk, end - pos), units);
        if (got <= 0) refused();
        static_cast<void>(writer.WriteChars(units, static_cast<uint32_t>(got)));  // the writer raises on a failed write
        pos += got;
    }
    CRecordRunWriter runs(writer);
    CTextAttrRecord records[kTextRecordChunk];
    for (int32_t pos = from; pos < end;) {
        const int32_t got = store.GetCharAttrs(pos, std::min(kTextRecordChunk, end - pos), records);
        if (got <= 0) refused();
        runs.Put(records, static_cast<uint32_t>(got));
        pos += got;
    }
    runs.Finish();
}

}  // namespace vlk
