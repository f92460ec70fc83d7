// Round trip of a 10 MB tree of storages and streams through a compound file on disk: write
// (with the atomic commit) and read back every stream.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/compound_file.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace plat;

constexpr uint32_t kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr size_t kTreeBytes = 10 * 1024 * 1024;
// Mixed sizes: many below the mini-stream cut-off, some of a few sectors, a few large ones.
constexpr size_t kStreamSizes[] = {40, 300, 1200, 4095, 4096, 9000, 30000, 250000};

// False when the stream cannot be made or written whole.
bool PutStream(IStorage* storage, const std::u16string& name, size_t size) {
    ComPtr<IStream> stream;
    if (storage->CreateStream(name.c_str(), kCreate, stream.Out()) != S_OK) return false;
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + size);
    uint32_t written = 0;
    return stream->Write(bytes.data(), static_cast<uint32_t>(size), &written) == S_OK && written == size;
}

// A root with four storages (one nested) holding the streams in turn; null when any step fails.
ComPtr<IStorage> BuildTree(size_t* streamCount) {
    ComPtr<IStorage> root;
    if (CreateMemoryStorage(root.Out()) != S_OK) return {};
    std::vector<ComPtr<IStorage>> storages{root};
    for (const char16_t* name : {u"Text", u"Frames", u"EmbedItems"}) {
        ComPtr<IStorage> sub;
        if (root->CreateStorage(name, kCreate, sub.Out()) != S_OK) return {};
        storages.push_back(sub);
    }
    ComPtr<IStorage> nested;
    if (storages.back()->CreateStorage(u"Embedding 1", kCreate, nested.Out()) != S_OK) return {};
    storages.push_back(nested);
    size_t total = 0;
    *streamCount = 0;
    for (size_t i = 0; total < kTreeBytes; ++i) {
        const size_t size = kStreamSizes[i % std::size(kStreamSizes)];
        if (!PutStream(storages[i % storages.size()].Get(),
                       u"Stream" + std::u16string(1, u'A' + i % 26) + std::u16string(1, u'A' + i / 26 % 26), size)) {
            return {};
        }
        total += size;
        ++*streamCount;
    }
    return root;
}

// Reads every stream below storage, adding to *sum; false when an element cannot be read whole.
bool ReadEverything(IStorage* storage, uint64_t* sum) {
    std::vector<StatStg> elements;
    if (storage->EnumElements(&elements) != S_OK) return false;
    std::vector<uint8_t> buffer;
    for (const StatStg& element : elements) {
        if (element.type == STGTY_STORAGE) {
            ComPtr<IStorage> child;
            if (storage->OpenStorage(element.name.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, child.Out()) != S_OK ||
                !ReadEverything(child.Get(), sum)) {
                return false;
            }
        } else {
            ComPtr<IStream> stream;
            if (storage->OpenStream(element.name.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Out()) != S_OK) {
                return false;
            }
            buffer.resize(element.size);
            uint32_t read = 0;
            if (stream->Read(buffer.data(), static_cast<uint32_t>(buffer.size()), &read) != S_OK ||
                read != buffer.size()) {
                return false;
            }
            *sum += read + (read ? buffer[read - 1] : 0);
        }
    }
    return true;
}

void BM_CompoundFileRoundTrip(benchmark::State& state) {
    size_t streamCount = 0;
    ComPtr<IStorage> tree = BuildTree(&streamCount);
    if (!tree) {
        state.SkipWithError("the tree cannot be built");
        return;
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kelto_storage_bench_" + std::to_string(::getpid()) + ".vlk"))
            .string();
    for (auto _ : state) {
        ComPtr<IStorage> file;
        if (CreateCompoundFile(path, kCreate, file.Out()) != S_OK || tree->CopyTo({}, file.Get()) != S_OK ||
            file->Commit(0) != S_OK) {
            state.SkipWithError("write failed");
            break;
        }
        file.Reset();
        ComPtr<IStorage> back;
        if (OpenCompoundFile(path, STGM_READ, back.Out()) != S_OK) {
            state.SkipWithError("read failed");
            break;
        }
        uint64_t sum = 0;
        if (!ReadEverything(back.Get(), &sum)) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTreeBytes));
    state.counters["streams"] = static_cast<double>(streamCount);
    std::filesystem::remove(path);
}
BENCHMARK(BM_CompoundFileRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
