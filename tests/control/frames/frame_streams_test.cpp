/*
 * Checks how document frames are written to and read from the chunked streams of a structured
 * storage. Small helpers build chunks byte by byte, so a test can set hand-made streams, intact or
 * damaged, against what the production writer and loader do. SaveFrameElements drives the real
 * stream set over a bare frame table, while Engine wraps a complete control, so the same frames
 * can also travel through a whole document save and load. Storages outlive the tables and engines
 * that filled them, and loading goes into a fresh table or engine in nearly every case, so what
 * comes back can only stem from the stored bytes. The remaining tests cover the common frame
 * record, version checks, clean-up after a failed load, and undo of a figure operation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/fileio/doc_element_info.h"
#include "control/fileio/document_io_flags.h"
#include "control/frames/chunk_buffer.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_doc_frame.h"
#include "control/frames/figure_manager.h"
#include "control/frames/frame_stream_set.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/modules/figures/figure_library.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/document/fixed_document_environment.h"

namespace vlk {
namespace frame_streams_test {

using Bytes = std::vector<uint8_t>;

// STGM_CREATE lets a test replace a stream that a save has already put into the storage, which is
// how a valid document is damaged one stream at a time. Streams of a structured storage are opened
// with exclusive sharing, for reading as well as for writing.
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;
constexpr uint32_t kReadMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READ;

plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    // A function that returns a value can't use the ASSERT macros, which leave with a plain
    // return, so a failure is recorded here and the storage is still handed back.
    EXPECT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    return storage;
}

// Widens byte by byte without any decoding, which is right for the plain ASCII stream names used
// here but not for other text.
std::u16string Wide(const char* name) { return std::u16string(name, name + std::char_traits<char>::length(name)); }

// The ASSERT macros leave only this helper, so a failed write marks the test as failed but the
// caller carries on.
void PutStream(plat::IStorage* storage, const char* name, const Bytes& bytes) {
    plat::ComPtr<plat::IStream> stream;
    ASSERT_TRUE(plat::Succeeded(storage->CreateStream(Wide(name).c_str(), kCreateMode, stream.Out())));
    uint32_t written = 0;
    // An empty vector still creates the stream, with length zero. The cases named "empty stream"
    // need exactly that, as opposed to a stream that does not exist.
    if (!bytes.empty()) {
        ASSERT_TRUE(plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
    }
}

// Reads with a single call into a 65536-byte buffer and trims to the count delivered, so a longer
// stream would come back cut. A missing stream and an empty one both give an empty vector.
Bytes StreamBytes(plat::IStorage* storage, const char* name) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(Wide(name).c_str(), kReadMode, stream.Out()))) return {};
    Bytes bytes(1 << 16);
    uint32_t read = 0;
    EXPECT_TRUE(plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)));
    bytes.resize(read);
    return bytes;
}

// Numbers in the streams are big-endian: the high byte goes first and the narrowing casts drop
// everything above 16 bits, so 0x0102 becomes 01 02.
void AppendU16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void AppendU32(Bytes& out, uint32_t value) {
    AppendU16(out, value >> 16);
    AppendU16(out, value & 0xFFFF);
}

// A chunk is a 16-bit tag, a 16-bit body length and the body, with no padding. The length does not
// count the four leading bytes, and a body must stay below 65536 bytes for it to fit.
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

// Makes the eight bytes that open a stream: tag 1, length 4, the version and a word of 1.
// Header(2) is 00 01 00 04 00 02 00 01.
Bytes Header(uint16_t version) {
    Bytes body;
    AppendU16(body, version);
    AppendU16(body, 1);
    return Chunk(0x0001, body);
}

// The count takes four bytes, so this chunk is also eight bytes long: CountChunk(1) is 01 01 00 04
// 00 00 00 01.
Bytes CountChunk(uint32_t count) {
    Bytes body;
    AppendU32(body, count);
    return Chunk(0x0101, body);
}

// The body of a frame record chunk: index, kind, then the frame's common record.
Bytes FrameRecordBody(const CDocFrame& frame, int32_t index, bool current, int32_t figureShift = 0) {
    CChunkBuffer buffer;
    // The index fills body bytes 0 to 3 and the kind bytes 4 and 5, so the common record begins at
    // byte 6. The damaged-record cases patch these offsets directly.
    buffer.AppendU32(static_cast<uint32_t>(index));
    buffer.AppendU16(frame.GetKind());
    frame.WriteCommonRecord(buffer, current, figureShift);
    return Bytes(buffer.GetBody().begin(), buffer.GetBody().end());
}

Bytes NameChunk(uint32_t index, const std::u16string& name) {
    Bytes body;
    AppendU32(body, index);
    // The name field has a fixed width of kFrameNameUnits + 1 units. Shorter names are filled up
    // with zeros, which also supplies the terminator, so a name may hold at most kFrameNameUnits
    // units.
    for (size_t i = 0; i < kFrameNameUnits + 1u; ++i) AppendU16(body, i < name.size() ? name[i] : 0);
    return Chunk(0x0701, body);
}

// Closes the name and hyperlink streams, which carry no count: FF FF with a length of zero.
// Without it a reader can't tell a finished list from one cut short.
const Bytes kEndChunk = Chunk(0xFFFF, {});

// Writes the frame elements of a table as a document save lays them out (current format):
// frame records, names, each frame's records, the text segments and the figure data.
void SaveFrameElements(CDocFrameTable& table, plat::IStorage* storage) {
    CDocElementInfo info;
    CFrameStreamSet streams(&table, storage, CFrameStreamSet::Mode::kSave, &info);
    // Preparation comes before any stream is asked for or any frame is saved.
    ASSERT_TRUE(streams.PrepareForSave());
    plat::IStream* frames = streams.GetFrameStream();
    ASSERT_NE(frames, nullptr);
    CChunkBuffer buffer;
    // The count goes ahead of the records because the loader reads just that many; it must match
    // the number of frames the walk below visits.
    buffer.AppendU32(static_cast<uint32_t>(table.GetLiveFrameCount()));
    // WriteChunk returns the number of bytes written, with the tag and length included, so zero
    // can only mean failure.
    ASSERT_NE(buffer.WriteChunk(frames, FrameChunkTag::kFrameCount), 0u);
    FrameIterator it;
    while (table.NextFrame(it, false) != 0) {
        // The record stores the saved order, not the live z-order, so the current z-order has to
        // be copied over before the record body is built.
        it.frame->SetSavedOrder(it.frame->GetZOrder());
        buffer.Assign(FrameRecordBody(*it.frame, it.index, true));
        ASSERT_NE(buffer.WriteChunk(frames, FrameChunkTag::kFrameRecord), 0u);
    }
    // The iterator has run to its end, so each further walk over the table needs a fresh one.
    it = FrameIterator{};
    while (table.NextFrame(it, false) != 0) {
        // Frames without a name get no chunk at all; the index written in each name chunk ties it
        // to its frame, so gaps do no harm.
        if (it.frame->GetProperties().Name[0] == 0) continue;
        buffer.Clear();
        buffer.AppendU32(static_cast<uint32_t>(it.index));
        buffer.AppendUnits(std::span<const char16_t>(it.frame->GetProperties().Name, kFrameNameUnits + 1));
        ASSERT_NE(buffer.WriteChunk(streams.GetFrameNameStream(), FrameChunkTag::kFrameName), 0u);
    }
    buffer.Clear();
    // The end chunk is written even when no frame has a name.
    ASSERT_NE(buffer.WriteChunk(streams.GetFrameNameStream(), FrameChunkTag::kEnd), 0u);
    it = FrameIterator{};
    while (table.NextFrame(it, false) != 0) ASSERT_EQ(it.frame->Save(streams), 1);
    // The text segments can be closed only after each frame has had its chance to add to them in
    // the walk above.
    ASSERT_TRUE(streams.CloseTextSegments());
    // Figure data is written only for a table that has figures, so one holding just merge fields
    // leaves this element out.
    if (table.HasFigures() != 0) {
        ASSERT_NE(streams.GetFigureDataStorage(), nullptr);
        ASSERT_EQ(table.GetFigureManager()->Save(streams.GetFigureDataStorage(), true), 1);
    }
}

// A table with one merge field at index 0 (merge item 7), saved into a storage.
struct SavedMergeField {
    // A constructor can't use the ASSERT macros, so failures are recorded with EXPECT. The storage
    // exists by now because its member initializer runs before this body, and the source table is
    // gone when the body ends, leaving only the bytes.
    SavedMergeField() {
        CDocFrameTable source(nullptr);
        auto field = std::make_unique<CMergeFieldDocFrame>();
        field->SetMergeItem(7);
        field->SetOffset(1200, 3400);
        EXPECT_EQ(source.RegisterFrame(std::move(field)), 0);
        SaveFrameElements(source, storage.Get());
        frameStream = StreamBytes(storage.Get(), "Frame");
        // Twenty bytes precede the record body: the 8-byte header, the 8-byte count chunk, and the
        // 4-byte tag and length of the record chunk. With one frame, the rest of the stream is
        // that body.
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
        // The test never writes a header itself, yet finds one when it reads the stream back: the
        // stream set supplies it.
        plat::IStream* frames = streams.GetFrameStream();
        ASSERT_NE(frames, nullptr);
        CChunkBuffer buffer(CChunkBuffer::kWriterCapacity);
        buffer.AppendU32(1);
        ASSERT_EQ(buffer.WriteChunk(frames, FrameChunkTag::kFrameCount), 8u);
        buffer.Assign(FrameRecordBody(*table.GetFrame(0), 0, true));
        // The body has 56 bytes: index 4, kind 2, saved order and layer 6, property block 44.
        // WriteChunk adds the four bytes of tag and length.
        ASSERT_EQ(buffer.WriteChunk(frames, FrameChunkTag::kFrameRecord), 4u + 56u);
    }
    // Read only after the stream set has gone out of scope, so its exclusive hold on the stream
    // has ended.
    const Bytes stream = StreamBytes(storage.Get(), "Frame");
    ASSERT_EQ(stream.size(), 8u + 8u + 60u);
    // In order: header chunk with version 2, count chunk with one frame, then tag 01 02 and length
    // 00 38 of the record chunk, 0x38 being the 56 bytes of its body.
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 20),
              (Bytes{0x00, 0x01, 0x00, 0x04, 0x00, 0x02, 0x00, 0x01, 0x01, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x01,
                     0x02, 0x00, 0x38}));
}

// A figure's horizontal offset is stored less the shift and gets it back on reading: 1000 is
// stored as 700 with a shift of 300 and read as 1000. A merge field is stored as 1000 unchanged.
// Writer and reader must be given the same shift, and the kind must be set before reading because
// it decides whether the shift applies.
TEST(FrameStreams, FigureShiftIsTakenFromFiguresOnlyAndGivenBack) {
    for (const bool current : {true, false}) {
        for (const int16_t kind : {CDocFrame::kFigure, CDocFrame::kMergeField}) {
            CPlainDocFrame frame;
            frame.SetKind(kind);
            frame.SetHOffset(1000);
            CChunkBuffer buffer;
            frame.WriteCommonRecord(buffer, current, 300);
            int32_t stored = 0;
            // Saved order takes 4 bytes, layer 2 and the five words 10, which puts the horizontal
            // offset at byte 16 in both layouts.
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
    // The values differ from the defaults of a new frame wherever the test depends on telling a
    // stored field from an untouched one, such as Print 0 against the default of 1.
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
    // The saved order is what the reader turns into the z-order, hence the 4 expected from
    // GetZOrder below.
    frame.SetSavedOrder(4);
    frame.StoreLayer(1);

    struct Layout {
        bool current;
        size_t size;
    };
    // Both layouts start with 6 bytes of saved order and layer. The property block that follows
    // has 44 bytes in the current layout and 102 in the older one, which has the name inside it.
    for (const Layout layout : {Layout{true, 6 + 44}, Layout{false, 6 + 102}}) {
        CChunkBuffer buffer;
        frame.WriteCommonRecord(buffer, layout.current, 0);
        ASSERT_EQ(buffer.GetLength(), layout.size);
        CPlainDocFrame read;
        read.SetKind(CDocFrame::kLayoutBox);
        CChunkBuffer in;
        in.Assign(buffer.GetBody());
        ASSERT_TRUE(read.ReadCommonRecord(in, layout.current, 0));
        // The reader must use up exactly what the writer produced; the loader turns down records
        // with bytes left over.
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
    // The word is stored with the opposite sense of Print and high byte first, so Print 0 gives
    // the bytes 00 01 at offset 34 of the property block.
    EXPECT_EQ(buffer.GetBody()[6 + 34], 0);
    EXPECT_EQ(buffer.GetBody()[6 + 35], 1);
    // A record cut short leaves the frame as it was.
    CPlainDocFrame untouched;
    CChunkBuffer shortRecord;
    shortRecord.Assign(buffer.GetBody().first(buffer.GetLength() - 1));
    EXPECT_FALSE(untouched.ReadCommonRecord(shortRecord, true, 0));
    // Type 1 and z-order 1 are the values of a new frame; the 2 and 4 in the cut record must not
    // show through, so a reader may change the frame only once the whole record has been taken.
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
    // Version 3 of the frame stream is refused in the current format but let through in the older
    // one. A stream that starts with another chunk counts as version 0 and is accepted, while one
    // with no bytes at all is refused, though it also reports version 0.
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
        // The format has to be set before the check, as the same bytes can pass or fail depending
        // on it.
        table.SetCurrentFormat(c.current ? 1 : 0);
        CFrameStreamSet streams(&table, storage.Get(), CFrameStreamSet::Mode::kLoad);
        EXPECT_EQ(streams.CheckVersions(), c.accepted) << c.name;
        const FrameStreamId id = std::string(c.stream) == "Frame" ? FrameStreamId::kFrame : FrameStreamId::kHyperLinkFrame;
        // The version found is reported for refused streams too, so a caller can tell which
        // version stopped the load.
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
    // The cast gives null for any other frame class, so the assertion below also proves that the
    // loader built the right class from the stored kind.
    auto* field = dynamic_cast<CMergeFieldDocFrame*>(table.GetFrame(0));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetMergeItem(), 7);
    EXPECT_EQ(field->GetHOffset(), 1200);
    EXPECT_EQ(field->GetVOffset(), 3400);
    EXPECT_EQ(std::u16string(field->GetProperties().Name), u"\u5DEE\u8FBC");
    EXPECT_FALSE(field->IsNewlyLoaded());
    EXPECT_EQ(table.IsLoading(), 0);
}

// Each case swaps one stream of a sound document for a damaged one. Whatever the damage, the load
// must return 0, remove the frames already built and clear the loading state, so the table can be
// used afterwards.
TEST(FrameStreams, DamagedElementsFailTheLoadAndLeaveNoFrame) {
    SavedMergeField saved;
    const Bytes& body = saved.recordBody;
    auto withIndex = [&](uint32_t index) {
        Bytes changed = body;
        // The index is the first field of the body, high byte first. 0xFFFFFFFF reads as -1 when
        // taken as a signed index.
        changed[0] = static_cast<uint8_t>(index >> 24);
        changed[1] = static_cast<uint8_t>(index >> 16);
        changed[2] = static_cast<uint8_t>(index >> 8);
        changed[3] = static_cast<uint8_t>(index);
        return changed;
    };
    Bytes kind9 = body;
    // The kind is the word at bytes 4 and 5, so this changes its low byte and leaves the rest of
    // the record valid.
    kind9[5] = 9;
    // One extra byte makes 57, and Chunk writes a matching length, so the chunk itself is well
    // formed and only the check for leftover bytes can refuse it.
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
        // A new storage for each case keeps the damage of one from reaching the next.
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
    // The unknown tag 0x0900 must be passed over with its three bytes; the odd length shows that
    // nothing is padded to an even boundary.
    PutStream(saved.storage.Get(), "HyperLinkFrame", Concat({Header(1), Chunk(0x0900, {1, 2, 3}), kEndChunk}));
    CDocFrameTable table(nullptr);
    EXPECT_EQ(table.LoadFrames(saved.storage.Get(), true), 1);
    EXPECT_EQ(table.GetLiveFrameCount(), 1);

    // A storage with only the frame stream is enough when the count is zero, so the other elements
    // must not be required then.
    plat::ComPtr<plat::IStorage> empty = NewStorage();
    PutStream(empty.Get(), "Frame", Concat({Header(2), CountChunk(0)}));
    CDocFrameTable none(nullptr);
    EXPECT_EQ(none.LoadFrames(empty.Get(), true), 1);
    EXPECT_EQ(none.GetLiveFrameCount(), 0);
}

// An engine whose document holds the frame table and the text stores of its layout boxes.
class Engine {
public:
    Engine() { EXPECT_EQ(CreateEngine(control_, site_), 1); }
    // Runs before the members are destroyed, so the undo site still exists while the engine is
    // taken down.
    ~Engine() { control_.DestroyEngine(); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    CDocFrameTable& Table() const { return *GetDocumentModel(control_)->GetFrameTable(); }
    CDocTextStores& Stores() const { return *GetDocumentModel(control_)->GetTextStores(); }
    // Walks the stores rather than relying on a fixed number; tests compare counts taken before
    // and after, since a new document may already have stores of its own.
    int32_t StoreCount() const {
        CDocTextStores::Iterator it;
        int32_t count = 0;
        for (CTextStore* store = Stores().FirstStore(it); store != nullptr; store = Stores().NextStore(it)) ++count;
        return count;
    }
    std::u16string TextOf(int32_t storeId) const {
        CTextStore* store = nullptr;
        if (!Stores().FindStore(static_cast<uint16_t>(storeId), store)) return u"<none>";
        std::u16string text(static_cast<size_t>(store->GetCount()), u' ');
        // A negative result from GetChars is raised to zero first; cast straight to size_t it
        // would ask for an enormous string.
        text.resize(static_cast<size_t>(std::max(0, store->GetChars(0, store->GetCount(), text.data()))));
        return text;
    }
    // The whole document through the control's save and load.
    int32_t Save(plat::IStorage* storage) {
        return control_.SaveToStorage(storage, document_io::kCurrentNamed, document_io::kWholeDocument, true);
    }
    int32_t Load(plat::IStorage* storage) {
        return control_.LoadFromStorage(storage, document_io::kCurrentNamed, document_io::kWholeDocument, true);
    }
    CUndoJournal& Journal() const { return *control_.GetUndoJournal(); }

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
};

// A chain of two layout boxes (index 0, 1) holding a text, a figure (2) and a named merge field (3).
void AddEveryKind(Engine& engine) {
    CDocFrameTable& table = engine.Table();
    auto head = std::make_unique<CLayoutBoxDocFrame>();
    // The reference stays good after the move below, because only the ownership of the box passes
    // to the table and the box itself stays where it is.
    CLayoutBoxDocFrame& box = *head;
    ASSERT_EQ(table.RegisterFrame(std::move(head)), 0);
    ASSERT_EQ(box.CreateTextStore(), 1);
    CTextStore* store = nullptr;
    ASSERT_TRUE(engine.Stores().FindStore(static_cast<uint16_t>(box.GetTextStoreId()), store));
    const std::u16string text = u"\u7E26\u66F8\u304D\u306E\u6587\u7AE0";
    ASSERT_EQ(store->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    ASSERT_EQ(table.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>()), 1);
    // Linking puts the second box into the first one's chain, and both then use the same text
    // store. That is why loading these two boxes adds one store and not two.
    ASSERT_EQ(table.LinkFrames(0, 1), 1);
    CFigureManager* manager = table.GetFigureManager();
    ASSERT_NE(manager, nullptr);
    const uint8_t bytes[] = {1, 2};
    std::vector<uint8_t> data = plat::MakeFigure(3, {0, 0, 99, 199}, bytes);
    // The figure goes into the library first; RegisterLastFigure then makes a manager entry for
    // it, so no other figure may be put in between. The number it returns must reach the frame
    // before the frame joins the table.
    ASSERT_EQ(rtlib::VOV_putFig(manager->GetLibraryId(), data.data()), 1);
    auto figure = std::make_unique<CFigureDocFrame>();
    figure->SetFigureNumber(manager->RegisterLastFigure());
    ASSERT_GE(figure->GetFigureNumber(), 0);
    ASSERT_EQ(table.RegisterFrame(std::move(figure)), 2);
    auto field = std::make_unique<CMergeFieldDocFrame>();
    field->SetMergeItem(5);
    field->SetName(u"\u5DEE\u8FBC");
    ASSERT_EQ(table.RegisterFrame(std::move(field)), 3);
}

int32_t FiguresInUse(CDocFrameTable& table) {
    CFigureManager* manager = table.GetFigureManager();
    int32_t inUse = 0;
    // The comparison yields 0 or 1, so each entry in use adds one whatever its inUse value is. A
    // table without a manager counts as zero.
    for (int32_t i = 0; manager != nullptr && i < manager->GetEntryCount(); ++i) inUse += manager->GetFigureEntry(i)->inUse != 0;
    return inUse;
}

TEST(FrameStreams, BoxesMergeFieldsAndFiguresRoundTripAndAFailedLoadLeavesNothing) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    {
        Engine source;
        AddEveryKind(source);
        SaveFrameElements(source.Table(), storage.Get());
    }
    Engine loaded;
    const int32_t storesBefore = loaded.StoreCount();
    ASSERT_EQ(loaded.Table().LoadFrames(storage.Get(), true), 1);
    CDocFrameTable& table = loaded.Table();
    ASSERT_EQ(table.GetLiveFrameCount(), 4);
    EXPECT_EQ(table.GetFrameKind(0), CDocFrame::kLayoutBox);
    EXPECT_EQ(table.GetNextLink(0), 1);
    EXPECT_EQ(table.GetPrevLink(1), 0);
    EXPECT_EQ(table.GetFrameTextStoreId(1), table.GetFrameTextStoreId(0));
    // Only the first six units are compared, as the stored text may be longer than what was
    // inserted.
    EXPECT_EQ(loaded.TextOf(table.GetFrameTextStoreId(0)).substr(0, 6), u"\u7E26\u66F8\u304D\u306E\u6587\u7AE0");
    auto* field = dynamic_cast<CMergeFieldDocFrame*>(table.GetFrame(3));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetMergeItem(), 5);
    EXPECT_EQ(std::u16string(field->GetProperties().Name), u"\u5DEE\u8FBC");
    EXPECT_EQ(table.GetFrameKind(2), CDocFrame::kFigure);
    EXPECT_EQ(FiguresInUse(table), 1);
    EXPECT_EQ(loaded.StoreCount(), storesBefore + 1);

    // The same document with its merge field records cut short: the boxes and the figure read
    // before the merge field are taken back with their text store and figure entry.
    PutStream(storage.Get(), "MergeField", Header(1));
    Engine failed;
    // Taken before the load, so the later comparison shows that the text store created for the
    // boxes was removed again, not just the frames.
    const int32_t storesOfEmpty = failed.StoreCount();
    EXPECT_EQ(failed.Table().LoadFrames(storage.Get(), true), 0);
    EXPECT_EQ(failed.Table().GetLiveFrameCount(), 0);
    EXPECT_EQ(failed.StoreCount(), storesOfEmpty);
    EXPECT_EQ(FiguresInUse(failed.Table()), 0);
}

// Each frame as one line: kind, chain links, place and size, name, and what its kind holds
// (a chain's text, a merge item, a figure's entry and data).
std::vector<std::string> FrameLines(const Engine& engine) {
    std::vector<std::string> lines;
    CDocFrameTable& table = engine.Table();
    FrameIterator it;
    while (table.NextFrame(it, false) != 0) {
        const CDocFrame& frame = *it.frame;
        std::ostringstream line;
        // Names and texts enter as lengths because a narrow stream can't print UTF-16 strings; the
        // tests check the characters themselves separately.
        line << it.index << " kind " << frame.GetKind() << " links " << frame.GetPrevLink() << "/" << frame.GetNextLink()
             << " at " << frame.GetHOffset() << "," << frame.GetVOffset() << " " << frame.GetWidth() << "x"
             << frame.GetHeight() << " name " << std::u16string(frame.GetProperties().Name).size();
        if (frame.GetKind() == CDocFrame::kLayoutBox) line << " text " << engine.TextOf(frame.GetTextStoreId()).size();
        if (const auto* field = dynamic_cast<const CMergeFieldDocFrame*>(&frame)) line << " item " << field->GetMergeItem();
        if (frame.GetKind() == CDocFrame::kFigure) {
            CFigureManager& figures = *table.GetFigureManager();
            const CFigureEntry* entry = figures.GetFigureEntry(frame.GetFigureNumber());
            // Returning a single line instead of four makes the size check or the comparison in
            // the test fail visibly, without touching a null entry.
            if (entry == nullptr) return {"no figure entry"};
            line << " figure " << entry->number << " " << entry->left << "," << entry->top << " " << entry->width << "x"
                 << entry->height << " data " << figures.GetFigureDataSize(frame.GetFigureNumber());
        }
        lines.push_back(line.str());
    }
    return lines;
}

TEST(DocumentFrames, FramesComeBackThroughTheDocumentsSaveAndLoad) {
    document_test::FixedDocumentEnvironment environment;
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    Engine source;
    AddEveryKind(source);
    ASSERT_EQ(source.Save(storage.Get()), 1);
    const std::vector<std::string> saved = FrameLines(source);
    ASSERT_EQ(saved.size(), 4u);

    Engine loaded;
    ASSERT_EQ(loaded.Load(storage.Get()), 1);
    EXPECT_EQ(FrameLines(loaded), saved);
    EXPECT_EQ(loaded.TextOf(loaded.Table().GetFrameTextStoreId(0)).substr(0, 6), u"\u7E26\u66F8\u304D\u306E\u6587\u7AE0");
    auto* field = dynamic_cast<CMergeFieldDocFrame*>(loaded.Table().GetFrame(3));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::u16string(field->GetProperties().Name), u"\u5DEE\u8FBC");

    // A whole load replaces the frames the document held, and saving again writes the same.
    ASSERT_EQ(source.Load(storage.Get()), 1);
    EXPECT_EQ(FrameLines(source), saved);
    plat::ComPtr<plat::IStorage> again = NewStorage();
    ASSERT_EQ(loaded.Save(again.Get()), 1);
    // The frame stream must match byte for byte, so loading and saving again may not change order,
    // indexes or any other stored field.
    EXPECT_EQ(StreamBytes(again.Get(), "Frame"), StreamBytes(storage.Get(), "Frame"));

    // A document without frames saved over the storage leaves none of the old elements behind.
    Engine empty;
    ASSERT_EQ(empty.Save(storage.Get()), 1);
    for (const char* name : {"Frame", "LayoutBox", "LayoutBoxText", "MergeField", "Figure", "FrameName"}) {
        plat::ComPtr<plat::IStream> stream;
        EXPECT_TRUE(plat::Failed(storage->OpenStream(Wide(name).c_str(), kReadMode, stream.Out()))) << name;
    }
    // The target still holds four frames from the earlier load, so a result of zero shows that
    // loading a document without frames also clears the old ones.
    ASSERT_EQ(loaded.Load(storage.Get()), 1);
    EXPECT_EQ(loaded.Table().GetLiveFrameCount(), 0);
}

TEST(DocumentFrames, AFigureOperationOfTheDocumentIsUndoneByTheControlsJournal) {
    Engine engine;
    CFigureManager* manager = engine.Table().GetFigureManager();
    ASSERT_NE(manager, nullptr);
    const uint8_t bytes[] = {3, 4};
    std::vector<uint8_t> data = plat::MakeFigure(3, {0, 0, 9, 19}, bytes);
    ASSERT_EQ(rtlib::VOV_putFig(manager->GetLibraryId(), data.data()), 1);
    const int32_t index = manager->RegisterLastFigure();
    ASSERT_GE(index, 0);
    // The step is stored between registering and removing, so one Undo must take back the removal
    // alone: figures in use go from 1 to 0 and back to 1. Taking back the registration too would
    // leave 0.
    engine.Journal().StoreUndoStep();
    ASSERT_EQ(manager->RemoveFigure(index, true), 1);
    EXPECT_EQ(FiguresInUse(engine.Table()), 0);
    ASSERT_EQ(engine.Journal().Undo(), 1);
    EXPECT_EQ(FiguresInUse(engine.Table()), 1);
    // The data must return with the entry, at its full size and under the same index.
    EXPECT_EQ(manager->GetFigureDataSize(index), static_cast<int32_t>(data.size()));
}

// Whether a frame may leave its area is kept with the current layout's record flags, beside the
// records they announce; the older layout has no flags, so its frames stay inside their areas.
TEST(FrameStreams, TheMayLeaveAreaFlagTravelsWithTheCurrentLayoutOnly) {
    for (const bool current : {true, false}) {
        CPlainDocFrame frame;
        frame.SetKind(CDocFrame::kLayoutBox);
        frame.SetMayLeaveArea(true);
        // Setting a record flag as well shows that the two share the stored word without
        // disturbing each other.
        frame.SetRecordFlags(CDocFrame::kSourceRecord, true);
        CChunkBuffer buffer;
        frame.WriteCommonRecord(buffer, current, 0);
        CPlainDocFrame read;
        read.SetKind(CDocFrame::kLayoutBox);
        CChunkBuffer in;
        in.Assign(buffer.GetBody());
        ASSERT_TRUE(read.ReadCommonRecord(in, current, 0));
        // For the older layout the expected value is false, the default of a new frame, since
        // nothing in the record sets it.
        EXPECT_EQ(read.MayLeaveArea(), current);
        EXPECT_EQ(read.TestRecordFlags(CDocFrame::kSourceRecord), current ? 1 : 0);
        // The link records' flags are set again before a save; the area flag stays.
        read.UpdateLinkRecordFlags();
        EXPECT_EQ(read.MayLeaveArea(), current);
    }
}

}  // namespace frame_streams_test
}  // namespace vlk
