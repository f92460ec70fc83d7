// Splits arbitrary bytes into the streams of a stored text (main text, run streams, added text
// and its words, segment tables, edit list) and the bodies of the footnote text's two records,
// and reads them. A main text that reads has one word per byte and, written back, reads again
// the same; footnote words never outnumber the footnote bytes.
//
// Input: chunks of {u8 slot, u16 length (little-endian), length bytes}; slots 0-7 are the
// streams of kinds 0x02, 0x03, 0x0F, 0x12, 0x13, 0x0E, 0x11, 0x14, slot 8 the body of record
// 0x4022, slot 9 that of record 0x4023. A chunk cut short takes what is left.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "control/records/record_streams.h"
#include "control/recordstreams/document_records.h"
#include "control/recordstreams/stored_texts.h"
#include "fuzz/common/fuzz_stream.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"

namespace {

constexpr std::array<uint16_t, 8> kStreamKinds{0x02, 0x03, 0x0F, 0x12, 0x13, 0x0E, 0x11, 0x14};
constexpr uint8_t kFootnoteBytesSlot = 8;
constexpr uint8_t kFootnoteWordsSlot = 9;

using kelto::fuzz::Check;

plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    return plat::Failed(plat::CreateMemoryStorage(storage.Out())) ? nullptr : storage;
}

plat::ComPtr<plat::IStream> StreamWith(plat::IStorage* storage, uint16_t kind, std::span<const uint8_t> bytes) {
    auto stream = vlk::CreateRecordStream(storage, vlk::RecordStreamId::OfKind(kind));
    if (!stream || (!bytes.empty() && vlk::WriteRecordBytes(stream.Get(), bytes) != 1) ||
        plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) {
        return nullptr;
    }
    return stream;
}

std::vector<uint8_t> Bytes(const vlk::CStoredTexts& texts, vlk::StoredTextWhich which) {
    std::vector<uint8_t> bytes(texts.Text(which).ByteCount());
    Check(texts.GetTextBytes(which, 0, bytes) == bytes.size());
    return bytes;
}

std::vector<uint32_t> Words(const vlk::CStoredTexts& texts, vlk::StoredTextWhich which) {
    std::vector<uint32_t> words(texts.Text(which).WordCount());
    Check(texts.GetTextWords(which, 0, words) == words.size());
    return words;
}

void RoundTripMainText(const vlk::CStoredTexts& read) {
    constexpr auto kMain = vlk::StoredTextWhich::kMain;
    const vlk::RecordPass pass{vlk::record_pass_kind::kMain};
    vlk::CStoredTexts written;
    vlk::StoredTextBuffers* text = written.PrepareTextBuffers(kMain);
    const auto storage = NewStorage();
    if (text == nullptr || !storage) return;
    const std::vector<uint8_t> bytes = Bytes(read, kMain);
    const std::vector<uint32_t> words = Words(read, kMain);
    Check(text->bytes->Insert(0, bytes) && vlk::InsertStoredWords(*text->words, 0, words));
    text->length = static_cast<uint32_t>(bytes.size());
    Check(written.WriteTextBytes(storage.Get()) == 1 && written.WriteTextWords(storage.Get()) == 1);
    vlk::CStoredTexts again;
    Check(again.ReadMainText(storage.Get(), pass) == 1);
    Check(Bytes(again, kMain) == bytes && Words(again, kMain) == words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto storage = NewStorage();
    if (!storage) return 0;
    std::vector<std::span<const uint8_t>> footnoteBodies[2];
    for (size_t at = 0; at + 3 <= size;) {
        const uint8_t slot = data[at];
        const size_t length = std::min<size_t>(data[at + 1] | (size_t{data[at + 2]} << 8), size - at - 3);
        const std::span<const uint8_t> chunk(data + at + 3, length);
        at += 3 + length;
        if (slot < kStreamKinds.size()) {
            if (!StreamWith(storage.Get(), kStreamKinds[slot], chunk)) return 0;
        } else if (slot == kFootnoteBytesSlot || slot == kFootnoteWordsSlot) {
            footnoteBodies[slot - kFootnoteBytesSlot].push_back(chunk);
        }
    }

    vlk::CStoredTexts texts;
    const vlk::RecordPass pass{vlk::record_pass_kind::kMain};
    if (texts.ReadMainText(storage.Get(), pass) == 1) {
        const vlk::StoredTextBuffers& main = texts.Text(vlk::StoredTextWhich::kMain);
        Check(main.ByteCount() == main.WordCount() && main.length == main.ByteCount());
        RoundTripMainText(texts);
    } else {
        Check(texts.Text(vlk::StoredTextWhich::kMain).ByteCount() == 0);
    }

    for (size_t i = 0; i < 2; ++i) {
        for (const auto body : footnoteBodies[i]) {
            const auto stream = StreamWith(storage.Get(), 0x20, body);
            if (!stream) return 0;
            const auto length = static_cast<uint32_t>(body.size());
            const int32_t code = i == 0 ? texts.ReadFootnoteTextBytes(stream.Get(), vlk::document_record_tag::kFootnoteTextBytes, length)
                                        : texts.ReadFootnoteTextWords(stream.Get(), vlk::document_record_tag::kFootnoteTextRuns, length);
            Check(code == 1 || code == -2 || code == -7);
            const vlk::StoredTextBuffers& footnote = texts.Text(vlk::StoredTextWhich::kFootnote);
            Check(footnote.WordCount() <= footnote.length);
        }
    }
    return 0;
}
