// Reads arbitrary bytes as a phrase file: the file header, the phrase directory and the record
// body of the phrases, then converts every phrase into one text store. A conversion either
// succeeds or fails with the store exactly as it was; nothing may crash or hang.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/records/phrase_file_header.h"
#include "control/records/phrase_text_reader.h"
#include "control/records/record_fields.h"
#include "control/textstore/text_store.h"
#include "fuzz/common/fuzz_stream.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_numbering.h"

namespace {

using kelto::fuzz::Check;

// Every unit of the store but its end mark.
std::u16string UnitsOf(vlk::CTextStore& store) {
    std::u16string units(static_cast<size_t>(store.GetCount() - 1), u'\0');
    if (!units.empty()) {
        Check(store.GetChars(0, static_cast<int32_t>(units.size()), units.data()) ==
              static_cast<int32_t>(units.size()));
    }
    return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    vlk::PhraseFileHeader header;
    vlk::PhraseDirectory directory;
    if (vlk::ParsePhraseFileHeader(bytes, header) == 0 ||
        vlk::ParsePhraseDirectory(bytes.subspan(vlk::kPhraseFileHeaderSize), directory) == 0) {
        return 0;
    }
    static_cast<void>(vlk::IsConvertiblePhraseFile(header));
    const std::span<const uint8_t> rest = bytes.subspan(vlk::kPhraseFileHeaderSize + vlk::kPhraseDirectorySize);
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    plat::ComPtr<plat::IStream> stream = kelto::fuzz::StreamOf(storage.Get(), u"body", rest);
    if (!stream) return 0;
    std::unique_ptr<plat::GrowableBuffer> buffer = plat::GrowableBuffer::Create();
    vlk::CRecordFields body;
    Check(body.Attach(buffer.get(), false) == 1);
    const auto length = static_cast<uint32_t>(std::min<size_t>(directory.bodyLength, rest.size()));
    int32_t result = 0;
    if (body.ReadBody(stream.Get(), length, &result) != length || result != 1) return 0;

    static plat::FixedFontService service;
    static plat::FontNumbering numbering(&service);
    vlk::CTextStore store(nullptr, 0, false);
    for (uint16_t i = 0; i < body.FieldCount(); ++i) {
        vlk::CPhraseTextReader reader(numbering);
        const vlk::PhraseFontRegistrar fonts = [](const plat::FontDescription& font) {
            return static_cast<int16_t>(font.FaceName().size() % 3 - 1);
        };
        if (reader.Open(&body, i, &store, fonts) == 0) continue;
        std::u16string name;
        static_cast<void>(reader.ReadName(name, 17));
        const std::u16string before = UnitsOf(store);
        const int converted = reader.Convert();
        Check(converted == 0 || converted == 1);
        if (converted == 0) Check(UnitsOf(store) == before);
    }
    return 0;
}
