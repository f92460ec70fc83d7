/*
 * Copies a range of a store to a stream in two passes, first all units in chunks, then all records
 * as runs. An empty range writes no units and puts no runs, but the run writer is still finished.
 */
#include "control/textstore/text_element_writer.h"

#include <algorithm>

#include "control/textstore/buf_stream_writer.h"
#include "control/textstore/record_runs.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {
// Units read and written at a time, on the stack.
constexpr int32_t kBulkUnits = 4096;
}  // namespace

void WriteTextElements(CTextStore& store, CBufStreamWriter& writer, int32_t from, int32_t end) {
    const auto refused = [] { throw plat::CArchiveException(plat::CArchiveException::genericException); };
    char16_t units[kBulkUnits];
    for (int32_t pos = from; pos < end;) {
        const int32_t got = store.ReadUnitsInBulk(pos, std::min(kBulkUnits, end - pos), units);
        // A short count is accepted and the loop goes on from there; zero would never advance pos.
        if (got <= 0) refused();
        static_cast<void>(writer.WriteChars(units, static_cast<uint32_t>(got)));  // the writer raises on a failed write
        pos += got;
    }
    CRecordRunWriter runs(writer);
    // The units are already written, so the records must cover exactly as many elements.
    if (end > from && store.ReadRecordRuns(from, end - from, [&](const CTextAttrRecord& record, int32_t count) {
            runs.Put(record, static_cast<uint32_t>(count));
        }) != end - from) {
        refused();
    }
    runs.Finish();
}

}  // namespace vlk
