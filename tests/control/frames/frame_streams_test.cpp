#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/fileio/doc_element_info.h"
#include "control/frames/chunk_buffer.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_stream_set.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "platform/storage/memory_storage.h"

namespace vlk {
namespace frame_streams_test {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;
constexpr uint32_t kReadMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READ;

plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    return storage;
}

std::u16string Wide(const char* name) { return std::u16string(name, name + std::char_traits<char>::length(name)); }

void PutStream(plat::IStorage* storage, const char* name, const Bytes& bytes) {
    plat::ComPtr<plat::IStream> stream;
    ASSERT_TRUE(plat::Succeeded(storage->CreateStream(Wide(name).c_str(), kCreateMode, stream.Out())));
    uint32_t written = 0;
    if (!bytes.empty()) {
        ASSERT_TRUE(plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
    }
}

Bytes StreamBytes(plat::IStorage* storage, const char* name) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(Wide(name).c_str(), kReadMode, stream.Out()))) return {};
    Bytes bytes(1 << 16);
    uint32_t read = 0;
    EXPECT_TRUE(plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)));
    bytes.resize(read);
    return bytes;
}

void AppendU16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void AppendU32(Bytes& out, uint32_t value) {
    AppendU16(out, value >> 16);
    AppendU16(out, value & 0xFFFF);
}

Bytes Chunk(uint16_t tag, const Bytes& body) {
    Bytes chunk;
    AppendU16(chunk, tag);
    AppendU16(chunk, static_cast<uint32_t>(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Header(uint16_t version) {
    Bytes body;
    AppendU16(body, version);
    AppendU16(body, 1);
    return Chunk(0x0001, body);
}

Bytes CountChunk(uint32_t count) {
    Bytes body;
    AppendU32(body, count);
    return Chunk(0x0101, body);
}

// The body of a frame record chunk: index, kind, then the frame's common record.
Bytes FrameRecordBody(const CDocFrame& frame, int32_t index, bool current, int32_t figureShift = 0) {
    CChunkBuffer buffer;
    buffer.AppendU32(static_cast<uint32_t>(index));
    buffer.AppendU16(frame.GetKind());
    frame.WriteCommonRecord(buffer, current, figureShift);
    return Bytes(buffer.GetBody().begin(), buffer.GetBody().end());
}

Bytes NameChunk(uint32_t index, const std::u16string& name) {
    Bytes body;
    AppendU32(body, index);
    for (size_t i = 0; i < kFrameNameUnits + 1u; ++i) AppendU16(body, i < name.size() ? name[i] : 0);
    return Chunk(0x0701, body);
}

const Bytes kEndChunk = Chunk(0xFFFF, {});

// Writes the frame elements of a table of merge fields as a document save lays them out.
void SaveMergeFields(CDocFrameTable& table, plat::IStorage* storage) {
    CDocElementInfo info;
    CFrameStreamSet streams(&table, storage, CFrameStreamSet::Mode::kSave, &info);
    ASSERT_TRUE(streams.PrepareForSave());
    plat::IStream* frames = streams.GetFrameStream();
    ASSERT_NE(frames, nullptr);
    CChunkBuffer buffer;
    buffer.AppendU32(static_cast<uint32_t>(table.GetLiveFrameCount()));
    ASSERT_NE(buffer.WriteChunk(frames, FrameChunkTag::kFrameCount), 0u);
    FrameIterator it;
    while (table.NextFrame(it, false) != 0) {
        buffer.Assign(FrameRecordBody(*it.frame, it.index, true));
        ASSERT_NE(buffer.WriteChunk(frames, FrameChunkTag::kFrameRecord), 0u);
    }
    buffer.Clear();
    ASSERT_NE(buffer.WriteChunk(streams.GetFrameNameStream(), FrameChunkTag::kEnd), 0u);
    it = FrameIterator{};
    while (table.NextFrame(it, false) != 0) ASSERT_EQ(it.frame->Save(streams), 1);
}

// A table with one merge field at index 0 (merge item 7), saved into a storage.
struct SavedMergeField {
    SavedMergeField() {
        CDocFrameTable source(nullptr);
        auto field = std::make_unique<CMergeFieldDocFrame>();
        field->SetMergeItem(7);
        field->SetOffset(1200, 3400);
        EXPECT_EQ(source.RegisterFrame(std::move(field)), 0);
        SaveMergeFields(source, storage.Get());
        frameStream = StreamBytes(storage.Get(), "Frame");
        recordBody = Bytes(frameStream.begin() + 20, frameStream.end());
    }

    plat::ComPtr<plat::IStorage> storage = NewStorage();
    Bytes frameStream;
    Bytes recordBody;  // of the one frame record chunk
};

TEST(FrameStreams, OneLayoutBoxStartsTheFrameStreamWithItsHeaderCountAndRecordHead) {
    CDocFrameTable table(nullptr);
    ASSERT_EQ(table.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>()), 0);
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    CDocElementInfo info;
    {
        CFrameStreamSet streams(&table, storage.Get(), CFrameStreamSet::Mode::kSave, &info);
        plat::IStream* frames = streams.GetFrameStream();
        ASSERT_NE(frames, nullptr);
        CChunkBuffer buffer(CChunkBuffer::kWriterCapacity);
        buffer.AppendU32(1);
        ASSERT_EQ(buffer.WriteChunk(frames, FrameChunkTag::kFrameCount), 8u);
        buffer.Assign(FrameRecordBody(*table.GetFrame(0), 0, true));
        ASSERT_EQ(buffer.WriteChunk(frames, FrameChunkTag::kFrameRecord), 4u + 56u);
    }
    const Bytes stream = StreamBytes(storage.Get(), "Frame");
    ASSERT_EQ(stream.size(), 8u + 8u + 60u);
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 20),
              (Bytes{0x00, 0x01, 0x00, 0x04, 0x00, 0x02, 0x00, 0x01, 0x01, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x01,
                     0x02, 0x00, 0x38}));
}

TEST(FrameStreams, FigureShiftIsTakenFromFiguresOnlyAndGivenBack) {
    for (const bool current : {true, false}) {
        for (const int16_t kind : {CDocFrame::kFigure, CDocFrame::kMergeField}) {
            CPlainDocFrame frame;
            frame.SetKind(kind);
            frame.SetHOffset(1000);
            CChunkBuffer buffer;
            frame.WriteCommonRecord(buffer, current, 300);
            int32_t stored = 0;
            ASSERT_TRUE(buffer.Skip(16));  // saved order, layer, five 16-bit words
            stored = buffer.TakeI32();
            EXPECT_EQ(stored, kind == CDocFrame::kFigure ? 700 : 1000) << current;

            CPlainDocFrame read;
            read.SetKind(kind);
            CChunkBuffer in;
            in.Assign(buffer.GetBody());
            ASSERT_TRUE(read.ReadCommonRecord(in, current, 300));
            EXPECT_EQ(read.GetHOffset(), 1000) << current << " " << kind;
        }
    }
}

TEST(FrameStreams, PropertyBlockLayoutsRoundTripWhatEachStores) {
    CPlainDocFrame frame;
    frame.SetKind(CDocFrame::kLayoutBox);
    CFrameProperties props;
    props.Type = 2;
    props.PageFrameBasePosition = 1;
    props.CharFrameBasePosition = 3;
    props.HAlign = 4;
    props.VAlign = 5;
    props.HOffset = -6;
    props.VOffset = 7;
    props.Width = 8000;
    props.Height = 9000;
    props.TextMargin = 100;
    props.TextAlign = 3;
    props.TextAlignAsDecoration = 1;
    props.Print = 0;
    props.RecordFlags = 5;
    props.Reserved4 = 77;
    CopyFrameName(props.Name, u"\u6587\u66F8");
    frame.StoreProperties(props);
    frame.SetSavedOrder(4);
    frame.StoreLayer(1);

    struct Layout {
        bool current;
        size_t size;
    };
    for (const Layout layout : {Layout{true, 6 + 44}, Layout{false, 6 + 102}}) {
        CChunkBuffer buffer;
        frame.WriteCommonRecord(buffer, layout.current, 0);
        ASSERT_EQ(buffer.GetLength(), layout.size);
        CPlainDocFrame read;
        read.SetKind(CDocFrame::kLayoutBox);
        CChunkBuffer in;
        in.Assign(buffer.GetBody());
        ASSERT_TRUE(read.ReadCommonRecord(in, layout.current, 0));
        EXPECT_TRUE(in.IsWhollyTaken());
        const CFrameProperties& got = read.GetProperties();
        EXPECT_EQ(read.GetZOrder(), 4);
        EXPECT_EQ(read.GetLayer(), 1);
        EXPECT_EQ(got.Type, 2);
        EXPECT_EQ(got.CharFrameBasePosition, 3);
        EXPECT_EQ(got.VAlign, 5);
        EXPECT_EQ(got.HOffset, -6);
        EXPECT_EQ(got.Height, 9000);
        EXPECT_EQ(got.TextMargin, 100);
        EXPECT_EQ(got.TextAlign, 3);
        EXPECT_EQ(got.TextAlignAsDecoration, 1);
        // The current layout keeps the print word, record flags and reserved word; the older
        // one the name, the others keeping their defaults.
        EXPECT_EQ(got.Print, layout.current ? 0 : 1);
        EXPECT_EQ(got.RecordFlags, layout.current ? 5u : 0u);
        EXPECT_EQ(got.Reserved4, layout.current ? 77 : 0);
        EXPECT_EQ(std::u16string(got.Name), layout.current ? u"" : u"\u6587\u66F8");
    }
    // The not-printed word of the current layout: 1 for Print 0.
    CChunkBuffer buffer;
    frame.WriteCommonRecord(buffer, true, 0);
    EXPECT_EQ(buffer.GetBody()[6 + 34], 0);
    EXPECT_EQ(buffer.GetBody()[6 + 35], 1);
    // A record cut short leaves the frame as it was.
    CPlainDocFrame untouched;
    CChunkBuffer shortRecord;
    shortRecord.Assign(buffer.GetBody().first(buffer.GetLength() - 1));
    EXPECT_FALSE(untouched.ReadCommonRecord(shortRecord, true, 0));
    EXPECT_EQ(untouched.GetProperties().Type, 1);
    EXPECT_EQ(untouched.GetZOrder(), 1);
}

TEST(FrameStreams, VersionCheckRefusesNewerStreamsInTheCurrentFormat) {
    struct Case {
        const char* name;
        const char* stream;
        Bytes bytes;
        bool current;
        bool accepted;
        uint16_t version;
    };
    const Case cases[] = {
        {"frame version 2", "Frame", Concat({Header(2), CountChunk(0)}), true, true, 2},
        {"frame version 3, current format", "Frame", Concat({Header(3), CountChunk(0)}), true, false, 3},
        {"frame version 3, older format", "Frame", Concat({Header(3), CountChunk(0)}), false, true, 3},
        {"hyperlink version 2", "HyperLinkFrame", Concat({Header(2), kEndChunk}), true, false, 2},
        {"no header", "Frame", CountChunk(0), true, true, 0},
        {"empty stream", "Frame", {}, true, false, 0},
    };
    for (const Case& c : cases) {
        plat::ComPtr<plat::IStorage> storage = NewStorage();
        PutStream(storage.Get(), c.stream, c.bytes);
        CDocFrameTable table(nullptr);
        table.SetCurrentFormat(c.current ? 1 : 0);
        CFrameStreamSet streams(&table, storage.Get(), CFrameStreamSet::Mode::kLoad);
        EXPECT_EQ(streams.CheckVersions(), c.accepted) << c.name;
        const FrameStreamId id = std::string(c.stream) == "Frame" ? FrameStreamId::kFrame : FrameStreamId::kHyperLinkFrame;
        EXPECT_EQ(streams.GetVersion(id), c.version) << c.name;
    }
    // A stream without header is read from its start: its first chunk is the count.
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    PutStream(storage.Get(), "Frame", CountChunk(0));
    CDocFrameTable table(nullptr);
    EXPECT_EQ(table.LoadFrames(storage.Get(), true), 1);
}

TEST(FrameStreams, MergeFieldsRoundTripWithTheirNames) {
    SavedMergeField saved;
    // A name for no frame is passed over alone; the one after it is read.
    PutStream(saved.storage.Get(), "FrameName",
              Concat({Header(1), NameChunk(9, u"x"), NameChunk(0, u"\u5DEE\u8FBC"), Chunk(0x0702, {1, 2}), kEndChunk}));
    CDocFrameTable table(nullptr);
    ASSERT_EQ(table.LoadFrames(saved.storage.Get(), true), 1);
    auto* field = dynamic_cast<CMergeFieldDocFrame*>(table.GetFrame(0));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetMergeItem(), 7);
    EXPECT_EQ(field->GetHOffset(), 1200);
    EXPECT_EQ(field->GetVOffset(), 3400);
    EXPECT_EQ(std::u16string(field->GetProperties().Name), u"\u5DEE\u8FBC");
    EXPECT_FALSE(field->IsNewlyLoaded());
    EXPECT_EQ(table.IsLoading(), 0);
}

TEST(FrameStreams, DamagedElementsFailTheLoadAndLeaveNoFrame) {
    SavedMergeField saved;
    const Bytes& body = saved.recordBody;
    auto withIndex = [&](uint32_t index) {
        Bytes changed = body;
        changed[0] = static_cast<uint8_t>(index >> 24);
        changed[1] = static_cast<uint8_t>(index >> 16);
        changed[2] = static_cast<uint8_t>(index >> 8);
        changed[3] = static_cast<uint8_t>(index);
        return changed;
    };
    Bytes kind9 = body;
    kind9[5] = 9;
    Bytes longer = body;
    longer.push_back(0);
    struct Case {
        const char* name;
        const char* stream;
        Bytes bytes;
    };
    const Case cases[] = {
        {"no count chunk", "Frame", Header(2)},
        {"count chunk of another tag", "Frame", Concat({Header(2), Chunk(0x0102, {0, 0, 0, 1}), Chunk(0x0102, body)})},
        {"short count", "Frame", Concat({Header(2), Chunk(0x0101, {0, 0, 1})})},
        {"fewer records than counted", "Frame", Concat({Header(2), CountChunk(2), Chunk(0x0102, body)})},
        {"record cut short", "Frame", Concat({Header(2), CountChunk(1), Chunk(0x0102, Bytes(body.begin(), body.end() - 1))})},
        {"record longer than its fields", "Frame", Concat({Header(2), CountChunk(1), Chunk(0x0102, longer)})},
        {"empty record", "Frame", Concat({Header(2), CountChunk(1), Chunk(0x0102, {})})},
        {"unknown kind", "Frame", Concat({Header(2), CountChunk(1), Chunk(0x0102, kind9)})},
        {"negative index", "Frame", Concat({Header(2), CountChunk(1), Chunk(0x0102, withIndex(0xFFFFFFFF))})},
        {"index beyond the data", "Frame", Concat({Header(2), CountChunk(1), Chunk(0x0102, withIndex(0x7FFFFFF0))})},
        {"repeated index", "Frame", Concat({Header(2), CountChunk(2), Chunk(0x0102, body), Chunk(0x0102, body)})},
        {"newer version", "Frame", Concat({Header(3), CountChunk(1), Chunk(0x0102, body)})},
        {"empty stream", "Frame", {}},
        {"name cut short", "FrameName", Concat({Header(1), Chunk(0x0701, {0, 0, 0, 0, 0x30})})},
        {"names without end", "FrameName", Concat({Header(1), NameChunk(0, u"a")})},
        {"hyperlink record cut short", "HyperLinkFrame", Concat({Header(1), Chunk(0x0801, {0, 0}), kEndChunk})},
        {"merge field records cut short", "MergeField", Header(1)},
    };
    for (const Case& c : cases) {
        SavedMergeField fresh;
        PutStream(fresh.storage.Get(), c.stream, c.bytes);
        CDocFrameTable table(nullptr);
        EXPECT_EQ(table.LoadFrames(fresh.storage.Get(), true), 0) << c.name;
        EXPECT_EQ(table.GetLiveFrameCount(), 0) << c.name;
        EXPECT_EQ(table.IsLoading(), 0) << c.name;
    }
}

TEST(FrameStreams, CountZeroAndUnknownLinkChunksLoadCleanly) {
    SavedMergeField saved;
    PutStream(saved.storage.Get(), "HyperLinkFrame", Concat({Header(1), Chunk(0x0900, {1, 2, 3}), kEndChunk}));
    CDocFrameTable table(nullptr);
    EXPECT_EQ(table.LoadFrames(saved.storage.Get(), true), 1);
    EXPECT_EQ(table.GetLiveFrameCount(), 1);

    plat::ComPtr<plat::IStorage> empty = NewStorage();
    PutStream(empty.Get(), "Frame", Concat({Header(2), CountChunk(0)}));
    CDocFrameTable none(nullptr);
    EXPECT_EQ(none.LoadFrames(empty.Get(), true), 1);
    EXPECT_EQ(none.GetLiveFrameCount(), 0);
}

}  // namespace frame_streams_test
}  // namespace vlk
