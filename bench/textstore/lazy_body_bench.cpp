// Opening a long body text lazily: a body of about 1,000 pages is saved in pieces, its load
// limit set to the first piece, and the body loaded from the saved stream, lazily and whole.
// Reports the time per load and, as counters, the bytes read against the stream's size.
//
// The text comes from the UTF-8 file named by KELTO_BENCH_TEXT (e.g. the output of
// gen_japanese_text.py 1000); without it, a generated text of the same size is used.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/util/byte_order.h"
#include "control/textstore/lazy_text_store.h"
#include "control/textstore/plain_text_import.h"
#include "control/textstore/segment_stream.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace {

using namespace vlk;

constexpr size_t kBodyCharacters = 1'200'000;  // about 1,000 pages of the generator's text
constexpr size_t kMaxTextFileBytes = 64u << 20;
constexpr uint32_t kBodyStreamMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

// A stream that passes every call to another and counts the bytes read through it.
class ReadCountingStream final : public plat::IStream {
public:
    explicit ReadCountingStream(plat::IStream* inner) : inner_(inner) {}
    // Grows with each Read; the benchmark sets it to zero before each load, so it then holds the
    // figure of one load.
    uint64_t bytesRead = 0;

    plat::HRESULT QueryInterface(const plat::IID&, void**) override { return plat::E_NOINTERFACE; }
    // The counts are fixed because the object lives on the benchmark's stack: Release must not
    // delete it, and it has to outlive everything that reads through it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    plat::HRESULT Read(void* buffer, uint32_t byteCount, uint32_t* read) override {
        // Counted through a local so that the bytes are added even when the caller passes null for
        // read.
        uint32_t got = 0;
        const plat::HRESULT result = inner_->Read(buffer, byteCount, &got);
        bytesRead += got;
        if (read != nullptr) *read = got;
        return result;
    }
    plat::HRESULT Write(const void* data, uint32_t byteCount, uint32_t* written) override {
        return inner_->Write(data, byteCount, written);
    }
    plat::HRESULT Seek(int64_t move, uint32_t origin, uint64_t* position) override {
        return inner_->Seek(move, origin, position);
    }
    plat::HRESULT SetSize(uint64_t size) override { return inner_->SetSize(size); }
    plat::HRESULT Commit(uint32_t flags) override { return inner_->Commit(flags); }
    plat::HRESULT Stat(plat::StatStg* out, uint32_t flags) override { return inner_->Stat(out, flags); }
    // The clone comes straight from the inner stream, so bytes read through it are not added to
    // bytesRead.
    plat::HRESULT Clone(plat::IStream** out) override { return inner_->Clone(out); }

private:
    // Not owned and not reference counted here; the benchmark passes the stream held by the static
    // SavedBody.
    plat::IStream* inner_;
};

// The fixed seed gives the same text on every run, so figures stay comparable. A paragraph is an
// ideographic space, 2 to 6 sentences of 3 to 9 word and particle pairs, and a newline. The size
// is tested only between paragraphs, so the text may overshoot: a paragraph has at most 1 + 6 * (9
// * 4 + 3) + 1 = 236 units, which limits the result to 1,200,235.
std::u16string GeneratedJapaneseText() {
    static constexpr std::u16string_view kWords[] = {u"日本語", u"文書", u"作成", u"段落", u"編集", u"縦書き",
                                                     u"罫線", u"脚注", u"ルビ", u"禁則", u"処理", u"ページ"};
    static constexpr std::u16string_view kParticles[] = {u"は", u"が", u"を", u"に", u"で", u"の"};
    std::mt19937 random(20261213);
    std::u16string text;
    text.reserve(kBodyCharacters + 64);
    while (text.size() < kBodyCharacters) {
        text += u"　";
        for (uint32_t sentence = 2 + random() % 5; sentence > 0; --sentence) {
            for (uint32_t word = 3 + random() % 7; word > 0; --word) {
                text += kWords[random() % std::size(kWords)];
                text += kParticles[random() % std::size(kParticles)];
            }
            text += u"です。";
        }
        text += u"\n";
    }
    return text;
}

std::u16string BodyText() {
    // A variable that is unset or empty, or a file that cannot be read, leads to the generated
    // text instead of an error.
    if (const char* path = std::getenv("KELTO_BENCH_TEXT"); path != nullptr && *path != '\0') {
        std::vector<uint8_t> bytes;
        if (plat::ReadWholeFile(path, kMaxTextFileBytes, false, bytes) == 0) {
            return plat::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
    }
    return GeneratedJapaneseText();
}

// Sets the index of the last piece loaded at once, the last word of the piece table.
bool SetLoadLimit(plat::IStream* stream, uint32_t limit) {
    std::vector<uint8_t> table;
    {
        CSegmentStream segments;
        if (!segments.Attach(stream, true, 0) || !segments.OpenSegment(0)) return false;
        table.resize(static_cast<size_t>(segments.GetSegmentSize()));
        // The size test comes first, because the limit is later stored at size - 4, which would
        // lie before the buffer for a shorter table.
        if (table.size() < 4 || segments.Read(table.data(), static_cast<uint32_t>(table.size())) != table.size()) {
            return false;
        }
    }
    plat::StoreBig(table.data() + table.size() - 4, limit);
    CSegmentStream segments;
    // Detach is part of the condition, so a failure there also counts as a failed change.
    return segments.Attach(stream, true, CSegmentStream::kWriteMode) && segments.CreateSegment(0) &&
           segments.Write(table.data(), static_cast<uint32_t>(table.size())) == table.size() && segments.Detach(true);
}

// The saved body, shared by the runs.
struct SavedBody {
    plat::ComPtr<plat::IStorage> storage;
    // Declared after storage, so it is released before the storage that it was created in.
    plat::ComPtr<plat::IStream> stream;
    uint64_t streamBytes = 0;
    int32_t elements = 0;
    uint32_t pieces = 0;
};

// Builds the body on the first call and returns the same object afterwards, so the lazy and the
// whole load read the same stream. A failure is kept as well: later calls return null without
// trying again.
const SavedBody* SaveLongBody() {
    static const std::unique_ptr<SavedBody> saved = []() -> std::unique_ptr<SavedBody> {
        auto body = std::make_unique<SavedBody>();
        const std::u16string text = BodyText();
        std::vector<uint8_t> memory;
        memory.reserve(text.size() * 2);
        for (const char16_t unit : text) {
            // Low byte first: the unit 0x6587 becomes 0x87, 0x65.
            memory.push_back(static_cast<uint8_t>(unit & 0xFF));
            memory.push_back(static_cast<uint8_t>(unit >> 8));
        }
        CLazyTextStore store(nullptr, 0, false);
        // The steps depend on each other from left to right: the stream needs the storage, the
        // save needs the imported text, and the limit can be changed only in a table that has been
        // saved. Limit 0 names the first piece as the last one loaded at once.
        if (plat::CreateMemoryStorage(body->storage.Out()) != plat::S_OK ||
            body->storage->CreateStream(u"DocumentText", kBodyStreamMode, body->stream.Out()) != plat::S_OK ||
            ImportTextMemoryUtf16(memory, &store, 0, false) <= 0 || !store.SaveBody(body->stream.Get(), false) ||
            !SetLoadLimit(body->stream.Get(), 0)) {
            return nullptr;
        }
        uint64_t end = 0;
        // A move of 0 from the end returns the end position, which is the stream's size in bytes.
        if (body->stream->Seek(0, plat::STREAM_SEEK_END, &end) != plat::S_OK) return nullptr;
        body->streamBytes = end;
        body->elements = store.GetCount();
        body->pieces = store.GetPieceCount();
        return body;
    }();
    return saved.get();
}

void BM_LoadLongBody(benchmark::State& state) {
    const bool lazy = state.range(0) != 0;
    const SavedBody* saved = SaveLongBody();
    if (saved == nullptr) {
        state.SkipWithError("the body could not be saved");
        return;
    }
    ReadCountingStream counting(saved->stream.Get());
    uint32_t loadedPieces = 0;
    for (auto _ : state) {
        counting.bytesRead = 0;
        CLazyTextStore body(nullptr, 0, false);
        // The element count must match in the lazy case too, so a store with only some pieces
        // loaded still has to report the full count.
        if (!body.LoadBody(&counting, lazy) || body.GetCount() != saved->elements) {
            state.SkipWithError("the body did not load");
            return;
        }
        loadedPieces = 0;
        for (uint32_t i = 0; i < body.GetPieceCount(); ++i) {
            // A piece counts as loaded when its last element does: with Start 4000 and Length 1000
            // that is element 4999, which must not lie beyond GetLastLoaded().
            if (body.GetPiece(i).Start + body.GetPiece(i).Length - 1 <= body.GetLastLoaded()) ++loadedPieces;
        }
        state.PauseTiming();  // freeing the store is not part of the load
        body.Clear();
        state.ResumeTiming();
    }
    state.counters["elements"] = saved->elements;
    state.counters["pieces"] = saved->pieces;
    state.counters["pieces_loaded"] = loadedPieces;
    state.counters["stream_bytes"] = static_cast<double>(saved->streamBytes);
    // The bytes of the last load only, not a sum over the iterations, so they can be set against
    // the size of one stream.
    state.counters["bytes_read"] = static_cast<double>(counting.bytesRead);
    state.counters["read_share"] = static_cast<double>(counting.bytesRead) / static_cast<double>(saved->streamBytes);
}
// Argument 1 runs the lazy load and 0 the whole load, which serves as the baseline.
BENCHMARK(BM_LoadLongBody)->ArgName("lazy")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
