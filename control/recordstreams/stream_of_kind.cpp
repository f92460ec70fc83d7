/*
 * Opens or creates the one stream of a given kind, runs the caller's function on it and turns a
 * missing stream or an empty result into success.
 */
#include "control/recordstreams/stream_of_kind.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/records/record_streams.h"

namespace vlk {

int32_t ReadStreamOfKind(plat::IStorage* storage, uint16_t kind, const StreamPass& reader) {
    const RecordStreamId id = RecordStreamId::OfKind(kind);
    plat::ComPtr<plat::IStream> stream = OpenRecordStream(storage, id);
    if (!stream) return engine_result::kOk;
    return reader(stream.Get());
}

int32_t WriteStreamOfKind(plat::IStorage* storage, uint16_t kind, const StreamPass& writer) {
    const RecordStreamId id = RecordStreamId::OfKind(kind);
    int32_t result = engine_result::kCannotCreate;
    {
        // The inner scope releases the stream before the storage is asked to delete it.
        plat::ComPtr<plat::IStream> stream = CreateRecordStream(storage, id);
        if (!stream) return result;
        result = writer(stream.Get());
    }
    if (result != kRecordNothingToWrite) return result;
    static_cast<void>(DeleteRecordStream(storage, id));
    return engine_result::kOk;
}

}  // namespace vlk
