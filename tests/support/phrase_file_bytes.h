#pragma once
// Phrase files of the older format for tests, benchmarks and fuzz seeds: the 128-byte header,
// the 16-byte phrase directory and the record body whose field i holds phrase i (16-byte name,
// u16 byte count N, N stored bytes, N u32 attribute words, all little-endian). A phrase that is
// not in use is an empty placeholder field.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/records/phrase_file_header.h"
#include "control/records/record_fields.h"
#include "platform/util/byte_order.h"
#include "platform/util/growable_buffer.h"

namespace test_support {

struct Phrase {
    std::string name;  // stored 8-bit text, at most 16 bytes
    std::string text;  // stored bytes, each with attribute word 0
    bool used = true;
};

struct PhraseFileSpec {
    std::vector<Phrase> phrases;
    uint16_t version = vlk::kPhraseFileVersion;
    uint8_t kind = vlk::kPhraseFileKind;
    std::optional<uint16_t> entryCount;  // the directory's count; the phrases' count when unset
};

// The record body of the phrases; empty when a field cannot be made.
inline std::vector<uint8_t> PhraseBodyBytes(const std::vector<Phrase>& phrases) {
    std::unique_ptr<plat::GrowableBuffer> buffer = plat::GrowableBuffer::Create();
    vlk::CRecordFields body;
    if (body.Attach(buffer.get(), false) != 1 || body.Reset() != 1) return {};
    for (size_t i = 0; i < phrases.size(); ++i) {
        if (!phrases[i].used) continue;
        std::vector<uint8_t> field(16, 0);
        for (size_t n = 0; n < phrases[i].name.size() && n < 16; ++n) field[n] = static_cast<uint8_t>(phrases[i].name[n]);
        plat::LittleEndianAppender out(field);
        out.Append(static_cast<uint16_t>(phrases[i].text.size()));
        field.insert(field.end(), phrases[i].text.begin(), phrases[i].text.end());
        field.resize(field.size() + 4 * phrases[i].text.size(), 0);
        const auto index = static_cast<uint16_t>(i);
        if (body.DefineField(index, 1) != 1 ||
            body.InsertUnits(index, 0, static_cast<uint32_t>(field.size()), field) != field.size()) {
            return {};
        }
    }
    std::vector<uint8_t> bytes(buffer->Size());
    static_cast<void>(buffer->Read(0, bytes));
    body.Detach();
    return bytes;
}

// A whole phrase file.
inline std::vector<uint8_t> PhraseFileBytes(const PhraseFileSpec& spec) {
    std::vector<uint8_t> bytes(vlk::kPhraseFileHeaderSize, 0);
    const std::string signature = "QXW_STK";
    for (size_t n = 0; n < signature.size(); ++n) bytes[8 + n] = static_cast<uint8_t>(signature[n]);
    plat::StoreLittle<uint16_t>(bytes.data() + 16, spec.version);
    bytes[20] = spec.kind;
    const std::vector<uint8_t> body = PhraseBodyBytes(spec.phrases);
    plat::LittleEndianAppender out(bytes);
    out.Append(spec.entryCount.value_or(static_cast<uint16_t>(spec.phrases.size())));
    out.Append(uint16_t{0});
    out.Append(static_cast<uint32_t>(body.size()));
    out.Append(uint32_t{0});
    out.Append(uint32_t{0});
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

}  // namespace test_support
