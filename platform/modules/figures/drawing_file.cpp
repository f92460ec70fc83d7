/*
 * Turns the figure pages of a memory into one run of bytes and back, and offers this as four
 * module entries that work on a stream or on a named stream of a storage. A save encodes the whole
 * file in memory and then writes it out; a load reads the whole stream, decodes it and only then
 * replaces the memory's page data. Huge arrays made during a decode belong to a MadeArrays object
 * until the page data naming them is stored, so that a refused file leaves none behind. The old
 * figures' arrays are freed last, once nothing stored names them.
 */
#include "platform/modules/figures/drawing_file.h"

#include <algorithm>
#include <new>

#include "platform/storage/storage.h"
#include "platform/util/byte_order.h"

namespace plat {

namespace {

constexpr uint8_t kMagic[4] = {'V', 'D', 'R', 'F'};
constexpr uint16_t kVersion = 1;
// The least a figure takes in the file: its 32-bit length and a figure head. The decoder uses it
// to bound the figure counts.
constexpr size_t kSmallestRecord = 4 + kFigureHeadSize;
constexpr char16_t kDrawingStreamName[] = u"Drawing";
constexpr uint32_t kChunk = 1U << 16;

// Huge arrays made while decoding, freed unless the decode completes.
class MadeArrays {
public:
    // Runs on every early return of a decode. After Keep the list is empty and nothing is freed.
    ~MadeArrays() {
        for (HugeArrayHandle array : arrays_) static_cast<void>(HugeArrayFree(array));
    }
    // Takes the array over even when it fails: if the list cannot grow, the array is freed here
    // and the caller must not free it again.
    [[nodiscard]] bool Add(HugeArrayHandle array) {
        try {
            arrays_.push_back(array);
        } catch (const std::bad_alloc&) {
            static_cast<void>(HugeArrayFree(array));
            return false;
        }
        return true;
    }
    // Gives up ownership without freeing. Call it only once the data that names the arrays is
    // stored, or they would be lost.
    void Keep() { arrays_.clear(); }

private:
    std::vector<HugeArrayHandle> arrays_;
};

// One figure of the file into the data a memory keeps; kFigureOk or the error.
int32_t DecodeFigure(std::span<const uint8_t> record, MadeArrays& made, FigureBytes& out) {
    // The size check comes first because the type is read from the third byte of the record.
    if (record.size() < kFigureHeadSize) return kFigureBadData;
    const bool withArray = (record[2] & kFigureTypeMask) == kFigureTypeWithArray;
    // A figure with an array is stored as its fixed part followed by the array's content. A record
    // of 100 bytes with a fixed part of 42 leaves 58 bytes for the array. The min keeps first()
    // inside a shorter record, which IsWellFormedFigure then judges.
    const std::span<const uint8_t> figure = withArray ? record.first(std::min(record.size(), kFigureWithArraySize)) : record;
    if (!IsWellFormedFigure(figure)) return kFigureBadData;
    try {
        out.assign(figure.begin(), figure.end());
    } catch (const std::bad_alloc&) {
        return kFigureNoMemory;
    }
    if (!withArray) return kFigureOk;
    const HugeArrayHandle array = HugeArrayCreateFrom(record.subspan(kFigureWithArraySize));
    if (array == 0 || !made.Add(array)) return kFigureNoMemory;
    // The bytes still carry the handle the array had when the file was saved, which means nothing
    // in this memory, so the new array's handle replaces it.
    SetFigureArrayHandle(out, array);
    return kFigureOk;
}

int32_t ReadWholeStream(IStream& stream, std::vector<uint8_t>& out) {
    if (stream.Seek(0, STREAM_SEEK_SET, nullptr) != S_OK) return kFigureBadData;
    try {
        out.clear();
        std::vector<uint8_t> chunk(kChunk);
        for (;;) {
            uint32_t read = 0;
            if (stream.Read(chunk.data(), kChunk, &read) != S_OK) return kFigureBadData;
            // The end of the stream is a read that succeeds with no bytes; a short read before it
            // just continues the loop.
            if (read == 0) return kFigureOk;
            // Checked before the bytes are added, so a stream that does not end stops at the limit
            // instead of using up the memory.
            if (out.size() + read > kHugeArrayMaxSize) return kFigureBadData;
            out.insert(out.end(), chunk.begin(), chunk.begin() + read);
        }
    } catch (const std::bad_alloc&) {
        return kFigureNoMemory;
    }
}

int32_t WriteWholeStream(IStream& stream, std::span<const uint8_t> bytes) {
    if (bytes.size() > UINT32_MAX) return kFigureMemoryFull;
    uint32_t written = 0;
    // The old content is cut off before the write. Without SetSize(0) a shorter file would keep
    // the tail of a longer one, and the decoder refuses bytes after the last figure. A write of
    // fewer bytes than asked counts as a failure.
    if (stream.Seek(0, STREAM_SEEK_SET, nullptr) != S_OK || stream.SetSize(0) != S_OK ||
        stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) != S_OK || written != bytes.size()) {
        return kFigureBadData;
    }
    return kFigureOk;
}

int32_t SaveToStream(IStream* stream, ModuleWord memoryWord, uint16_t kind) {
    const auto* memory = reinterpret_cast<const FigureMemory*>(memoryWord);
    if (stream == nullptr || memory == nullptr) return kFigureBadHandle;
    std::vector<uint8_t> bytes;
    // The encoding is complete before the stream is touched, so an error in the figures leaves the
    // stream's content as it was.
    const int32_t error = EncodeDrawingFile(*memory, kind, bytes);
    return error != kFigureOk ? error : WriteWholeStream(*stream, bytes);
}

int32_t LoadFromStream(IStream* stream, ModuleWord memoryWord, uint16_t kind) {
    const auto* memory = reinterpret_cast<const FigureMemory*>(memoryWord);
    if (stream == nullptr || memory == nullptr) return kFigureBadHandle;
    std::vector<uint8_t> bytes;
    const int32_t error = ReadWholeStream(*stream, bytes);
    return error != kFigureOk ? error : DecodeDrawingFile(bytes, kind, *memory);
}

// (storage, thread, memory, 1, out)
ModuleWord SaveDrawingData(std::span<const ModuleWord> a) {
    // Of the arguments only the storage and the memory are read. The thread gets no error from
    // here; the result alone tells of a failure.
    auto* storage = reinterpret_cast<IStorage*>(a[0]);
    if (storage == nullptr) return 0;
    ComPtr<IStream> stream;
    // With STGM_CREATE a second save replaces the stream of the first; without it CreateStream
    // fails on a name that exists.
    if (storage->CreateStream(kDrawingStreamName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.Out()) != S_OK) {
        return 0;
    }
    return SaveToStream(stream.Get(), a[2], kDrawingDataKind) == kFigureOk ? 1 : 0;
}

// (storage, thread, memory, 1, out, 0)
ModuleWord LoadDrawingData(std::span<const ModuleWord> a) {
    auto* storage = reinterpret_cast<IStorage*>(a[0]);
    // Loads answer -1 for a failure, where the saves answer 0.
    if (storage == nullptr) return -1;
    ComPtr<IStream> stream;
    if (storage->OpenStream(kDrawingStreamName, STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Out()) != S_OK) return -1;
    return LoadFromStream(stream.Get(), a[2], kDrawingDataKind) == kFigureOk ? 1 : -1;
}

// (stream, thread, memory, 13, 1, out)
ModuleWord SaveDrawingFile(std::span<const ModuleWord> a) {
    return SaveToStream(reinterpret_cast<IStream*>(a[0]), a[2], kDrawingFileKind) == kFigureOk ? 1 : 0;
}

// (stream, thread, memory, 13, 1, out, 1)
ModuleWord LoadDrawingFile(std::span<const ModuleWord> a) {
    return LoadFromStream(reinterpret_cast<IStream*>(a[0]), a[2], kDrawingFileKind) == kFigureOk ? 1 : -1;
}

constexpr ModuleEntry kDrawingFileEntries[] = {
    {"DRFL_LoadVOV", 6, &LoadDrawingData},
    {"DRFL_SaveVOV", 5, &SaveDrawingData},
    {"DRFL_LoadFD3A", 7, &LoadDrawingFile},
    {"DRFL_SaveFD3A", 6, &SaveDrawingFile},
};

}  // namespace

std::span<const ModuleEntry> DrawingFileEntries() { return kDrawingFileEntries; }

int32_t EncodeDrawingFile(const FigureMemory& memory, uint16_t kind, std::vector<uint8_t>& out) {
    std::vector<uint8_t> data;
    FigurePages pages;
    if (!HugeArrayCopyOut(memory.arrays[0], data) || !ParseDrawingData(data, pages)) return kFigureBadHandle;
    try {
        std::vector<uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
        ByteAppender<ByteOrder::kBig> appender(bytes);
        appender.Append(kVersion);
        appender.Append(kind);
        appender.Append(static_cast<uint32_t>(pages.pages.size()));
        for (const auto& figures : pages.pages) appender.Append(static_cast<uint16_t>(figures.size()));
        std::vector<uint8_t> content;
        for (const auto& figures : pages.pages) {
            for (const FigureBytes& figure : figures) {
                // Emptied for each figure, so that one without an array does not get the content
                // of the figure before it.
                content.clear();
                if (FigureType(figure) == kFigureTypeWithArray && !HugeArrayCopyOut(FigureArrayHandle(figure), content)) {
                    return kFigureNoMemory;
                }
                if (figure.size() + content.size() > UINT32_MAX) return kFigureMemoryFull;
                // One length covers the figure and its array content. The decoder needs no second
                // length, because the fixed part of such a figure has a known size.
                appender.Append(static_cast<uint32_t>(figure.size() + content.size()));
                appender.AppendBytes(figure);
                appender.AppendBytes(content);
            }
        }
        // Set only when the whole file is built, so an error leaves the caller's vector untouched.
        out = std::move(bytes);
    } catch (const std::bad_alloc&) {
        return kFigureNoMemory;
    }
    return kFigureOk;
}

int32_t DecodeDrawingFile(std::span<const uint8_t> bytes, uint16_t kind, const FigureMemory& memory) {
    BigEndianReader reader(bytes);
    uint8_t magic[4] = {};
    if (!reader.ReadBytes(magic) || !std::equal(std::begin(magic), std::end(magic), std::begin(kMagic))) {
        return kFigureBadData;
    }
    const uint16_t version = reader.U16();
    const uint16_t fileKind = reader.U16();
    const uint32_t pageCount = reader.U32();
    // Each page needs a two-byte count, so 7 bytes left can back at most 3 pages. This holds
    // before the vector of counts is made.
    if (!reader.Ok() || version != kVersion || fileKind != kind || pageCount > kFigureMaxPages ||
        reader.Remaining() / 2 < pageCount) {
        return kFigureBadData;
    }
    std::vector<uint16_t> counts(pageCount);
    uint64_t total = 0;
    for (uint16_t& count : counts) {
        count = reader.U16();
        total += count;
    }
    // Each figure takes at least a length and a head: a count the bytes cannot back is refused
    // before anything is made for it.
    if (total > reader.Remaining() / kSmallestRecord) return kFigureBadData;
    MadeArrays made;
    FigurePages pages;
    try {
        pages.pages.resize(pageCount);
        for (uint32_t page = 0; page < pageCount; ++page) {
            pages.pages[page].resize(counts[page]);
            for (FigureBytes& figure : pages.pages[page]) {
                const uint32_t length = reader.U32();
                if (!reader.Ok() || length > reader.Remaining()) return kFigureBadData;
                // The record is a view into the input, not a copy, and its position must be taken
                // before Skip moves the reader past it.
                const std::span<const uint8_t> record = bytes.subspan(reader.Position(), length);
                static_cast<void>(reader.Skip(length));
                const int32_t error = DecodeFigure(record, made, figure);
                if (error != kFigureOk) return error;
            }
        }
    } catch (const std::bad_alloc&) {
        return kFigureNoMemory;
    }
    if (reader.Remaining() != 0) return kFigureBadData;
    std::vector<uint8_t> data;
    std::vector<uint8_t> old;
    FigurePages oldPages;
    if (!SerializeDrawingData(pages, data)) return kFigureNoMemory;
    // The old pages must be read before the assignment overwrites them, as they hold the only
    // handles through which their arrays can be freed. If they cannot be parsed, the load goes on
    // and frees nothing.
    const bool hadPages = HugeArrayCopyOut(memory.arrays[0], old) && ParseDrawingData(old, oldPages);
    if (!HugeArrayAssign(memory.arrays[0], data)) return kFigureBadHandle;
    // From here the stored data owns the new arrays. A failed assignment returns above this line,
    // and MadeArrays frees them.
    made.Keep();
    if (hadPages) FreeFigureArrays(oldPages);
    return kFigureOk;
}

}  // namespace plat
