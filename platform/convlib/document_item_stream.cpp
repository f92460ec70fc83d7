/*
 * Turns a document's item map into the bytes of one stream and back, and reads or writes that
 * stream in a storage. Decoding checks every length against the bytes that are left before using
 * it and hands over the map only when the whole stream was good. A missing stream and an empty map
 * mean the same in both directions.
 */
#include "platform/convlib/document_item_stream.h"

#include <optional>

#include "platform/convlib/library_stream.h"
#include "platform/util/byte_order.h"

namespace plat {

namespace {

constexpr uint16_t kItemsFormatWord = 1;
constexpr size_t kItemHeaderBytes = 8;
// The largest valid stream: 6 + 256 * (8 + 65536) = 16779270 bytes, passed to ReadLibraryStream as
// its limit.
constexpr size_t kMaxItemsStreamBytes = 2 + 4 + kMaxDocumentItems * (kItemHeaderBytes + kMaxItemBytes);

}  // namespace

HRESULT DecodeDocumentItems(std::span<const uint8_t> bytes, DocumentItems& out) {
    BigEndianReader reader(bytes);
    if (reader.U16() != kItemsFormatWord) return STG_E_DOCFILECORRUPT;
    const uint32_t count = reader.U32();
    // Each item needs at least its 8-byte header, so a count that the remaining bytes cannot hold
    // is refused before the loop.
    if (!reader.Ok() || count > kMaxDocumentItems || count > reader.Remaining() / kItemHeaderBytes) {
        return STG_E_DOCFILECORRUPT;
    }
    DocumentItems items;
    std::optional<uint32_t> previous;
    for (uint32_t index = 0; index < count; ++index) {
        const uint32_t item = reader.U32();
        const uint32_t length = reader.U32();
        // Strictly increasing numbers rule out duplicates and make the end of the map the right
        // hint for each insertion.
        if (!reader.Ok() || (previous && item <= *previous) || length > kMaxItemBytes ||
            length > reader.Remaining()) {
            return STG_E_DOCFILECORRUPT;
        }
        std::vector<uint8_t> block(length);
        if (!reader.ReadBytes(block)) return STG_E_DOCFILECORRUPT;
        items.emplace_hint(items.end(), item, std::move(block));
        previous = item;
    }
    if (reader.Remaining() != 0) return STG_E_DOCFILECORRUPT;
    out = std::move(items);
    return S_OK;
}

std::vector<uint8_t> EncodeDocumentItems(const DocumentItems& items) {
    std::vector<uint8_t> bytes;
    BigEndianAppender appender(bytes);
    appender.Append(kItemsFormatWord);
    appender.Append(static_cast<uint32_t>(items.size()));
    // The map iterates in increasing item order, which is the order the decoder demands.
    for (const auto& [item, block] : items) {
        appender.Append(item);
        appender.Append(static_cast<uint32_t>(block.size()));
        appender.AppendBytes(block);
    }
    return bytes;
}

HRESULT ReadDocumentItems(IStorage* storage, DocumentItems& out) {
    std::vector<uint8_t> bytes;
    const HRESULT read = ReadLibraryStream(storage, kDocumentItemsStream, kMaxItemsStreamBytes, bytes);
    if (read == STG_E_FILENOTFOUND) {
        out.clear();
        return S_OK;
    }
    if (Failed(read)) return read;
    return DecodeDocumentItems(bytes, out);
}

HRESULT WriteDocumentItems(IStorage* storage, const DocumentItems& items) {
    if (items.size() > kMaxDocumentItems) return E_INVALIDARG;
    // Removing the stream also clears items left from an earlier write.
    if (items.empty()) return RemoveLibraryStream(storage, kDocumentItemsStream);
    return WriteLibraryStream(storage, kDocumentItemsStream, EncodeDocumentItems(items));
}

}  // namespace plat
