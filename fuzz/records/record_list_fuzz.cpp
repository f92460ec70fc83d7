// Reads arbitrary bytes as a record list whose every record is read as a record body, and as
// one record body of the whole input. A body that reads must write back byte for byte, and
// cutting and restoring a unit of each field must keep the body consistent and unchanged.
#include <cstdint>
#include <vector>

#include "control/records/record_fields.h"
#include "control/records/record_streams.h"
#include "fuzz/common/fuzz_stream.h"

namespace {

using kelto::fuzz::Check;
using kelto::fuzz::StreamOf;

std::vector<uint8_t> BodyBytes(const plat::GrowableBuffer& buffer) {
    std::vector<uint8_t> bytes(buffer.Size());
    Check(buffer.Read(0, bytes) == bytes.size());
    return bytes;
}

// A body that was read: it writes back as read, and survives a cut and a restore of each field.
void ExerciseBody(plat::IStorage* storage, vlk::CRecordFields& fields, plat::GrowableBuffer& buffer) {
    const std::vector<uint8_t> original = BodyBytes(buffer);
    plat::ComPtr<plat::IStream> out = StreamOf(storage, u"out");
    if (!out) return;
    int32_t result = 0;
    const uint32_t written = fields.WriteBody(out.Get(), &result);
    if (fields.FieldCount() == 0) {
        Check(written == 0 && result == vlk::kRecordNothingToWrite);
        return;
    }
    Check(result == 1 && written == original.size());
    for (uint16_t i = 0; i < fields.FieldCount(); ++i) {
        const uint32_t units = fields.UnitCount(i);
        if (units == 0) continue;
        std::vector<uint8_t> unit(fields.UnitSize(i));
        Check(fields.TakeUnits(i, units - 1, 1, unit) == 1);
        Check(fields.InsertUnits(i, units - 1, 1, unit) == 1);
    }
    Check(BodyBytes(buffer) == original);
    vlk::CRecordFields again;
    Check(again.Attach(&buffer, true) == 1 && again.FieldCount() == fields.FieldCount());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    plat::ComPtr<plat::IStream> input = StreamOf(storage.Get(), u"in", {data, size});
    auto buffer = plat::GrowableBuffer::Create();
    if (!input || !buffer) return 0;
    vlk::CRecordFields fields;
    Check(fields.Attach(buffer.get(), false) == 1);

    (void)vlk::ReadRecordList(input.Get(), [&](plat::IStream* stream, uint16_t, uint32_t length) {
        int32_t result = 0;
        const uint32_t read = fields.ReadBody(stream, length, &result);
        Check((read == length && result == 1) || (read == 0 && result != 1 && fields.FieldCount() == 0));
        if (result == 1) ExerciseBody(storage.Get(), fields, *buffer);
        return 1;
    });

    Check(plat::Succeeded(input->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    int32_t result = 0;
    if (fields.ReadBody(input.Get(), static_cast<uint32_t>(size), &result) == size && result == 1) {
        Check(BodyBytes(*buffer) == std::vector<uint8_t>(data, data + size));
        ExerciseBody(storage.Get(), fields, *buffer);
    }
    return 0;
}
