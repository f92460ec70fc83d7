#pragma once
// A memory storage with a record serializer over it and the records of a stream as tag and
// body bytes, for the serializer tests (quiet_record_steps.h: steps that succeed without
// writing anything).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "control/frames/doc_frame_table.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stream_of_kind.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/recordstreams/quiet_record_steps.h"

namespace vlk::record_serializer_test {

struct StoredRecord {
    uint16_t tag = 0;
    std::vector<uint8_t> body;
    bool operator==(const StoredRecord&) const = default;
};

class SerializerFixture : public ::testing::Test {
protected:
    SerializerFixture() { EXPECT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage_.Out()))); }

    // A serializer of a main pass (format code 3 keeps no figures) over the storage.
    std::unique_ptr<CRecordSerializer> Serializer(RecordSerializerSteps steps, bool saving, int32_t formatCode = 3,
                                                  int32_t passKind = record_pass_kind::kMain) {
        RecordSerializerDocument document;
        document.frames = [this] { return &frames_; };
        auto serializer = std::make_unique<CRecordSerializer>(std::move(document), std::move(steps));
        RecordPass pass;
        pass.kind = passKind;
        pass.formatCode = formatCode;
        pass.saving = saving;
        serializer->Setup(pass, storage_.Get());
        return serializer;
    }

    bool HasStream(uint16_t kind) const {
        return static_cast<bool>(OpenRecordStream(storage_.Get(), RecordStreamId::OfKind(kind)));
    }

    // The records of a record-list stream; empty when it is absent.
    std::vector<StoredRecord> Records(uint16_t kind) const {
        std::vector<StoredRecord> records;
        const int32_t read = ReadStreamOfKind(storage_.Get(), kind, [&](plat::IStream* stream) {
            return ReadRecordList(stream, [&](plat::IStream* at, uint16_t tag, uint32_t length) {
                StoredRecord record{tag, std::vector<uint8_t>(length)};
                const int32_t got = ReadRecordBytes(at, record.body);
                records.push_back(std::move(record));
                return got;
            });
        });
        EXPECT_EQ(read, 1);
        return records;
    }

    // Writes a record-list stream of the records.
    void WriteRecords(uint16_t kind, const std::vector<StoredRecord>& records) {
        ASSERT_EQ(WriteStreamOfKind(storage_.Get(), kind, [&](plat::IStream* stream) {
            return WriteRecordList(stream, [&](plat::IStream* at, uint32_t* total) {
                for (const StoredRecord& record : records) {
                    const int32_t written = WriteRecord(at, record.tag, [&](plat::IStream* out, uint32_t* length) {
                        *length = static_cast<uint32_t>(record.body.size());
                        return record.body.empty() ? 1 : WriteRecordBytes(out, record.body);
                    }, total);
                    if (written != 1) return written;
                }
                return 1;
            });
        }), 1);
    }

    plat::ComPtr<plat::IStorage> storage_;
    CDocFrameTable frames_{nullptr};
};

// Copies a kept body through its own writer and reader: 1, or the first failure.
inline int32_t CopyKeptBody(const KeptRecordBody& from, KeptRecordBody& to) {
    plat::ComPtr<plat::IStorage> storage;
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out())) ||
        plat::Failed(storage->CreateStream(u"k", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                           stream.Out()))) {
        return -7;
    }
    uint32_t length = 0;
    if (const int32_t written = from.Write(stream.Get(), &length); written != 1) return written;
    if (plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) return -3;
    return to.Read(stream.Get(), length);
}

}  // namespace vlk::record_serializer_test
