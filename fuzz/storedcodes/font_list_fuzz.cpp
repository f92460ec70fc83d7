// A font list record from outside: it reads into the stored-font map or fails without a crash;
// a map that was read writes a list that reads back into the same numbers and descriptions,
// and each number then maps to a document font or to none.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "control/recordstreams/stored_font_map.h"
#include "control/styles/font_table.h"
#include "fuzz/common/fuzz_stream.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_numbering.h"
#include "platform/text/font_service.h"

namespace {

using kelto::fuzz::Check;
using kelto::fuzz::StreamOf;

// The entries a written list holds: one per number, in signed order, the first of a number.
std::vector<vlk::CStoredFontMap::Entry> Listed(std::vector<vlk::CStoredFontMap::Entry> entries) {
    const auto key = [](const vlk::CStoredFontMap::Entry& entry) { return static_cast<int16_t>(entry.storedNumber); };
    std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    entries.erase(std::unique(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return key(a) == key(b); }),
                  entries.end());
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static plat::FixedFontService fonts;
    static plat::ScopedFontService installed(fonts);
    plat::FontNumbering numbering(&fonts);
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    plat::ComPtr<plat::IStream> input = StreamOf(storage.Get(), u"in", {data, size});
    if (!input) return 0;

    vlk::CFontTable table(nullptr);
    vlk::CStoredFontMap map(&table, numbering);
    if (map.ReadFontList(input.Get(), vlk::kFontListTag, static_cast<uint32_t>(size)) != 1) {
        Check(map.Entries().empty());
        return 0;
    }
    Check(map.Entries().size() <= size / 64);

    plat::ComPtr<plat::IStream> output = StreamOf(storage.Get(), u"out");
    uint32_t length = 0;
    if (!output || map.WriteFontList(output.Get(), &length) != 1) return 0;
    Check(plat::Succeeded(output->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    vlk::CFontTable backTable(nullptr);
    vlk::CStoredFontMap back(&backTable, numbering);
    Check(back.ReadFontList(output.Get(), vlk::kFontListTag, length) == 1);
    const auto expected = Listed(map.Entries());
    Check(back.Entries().size() == expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        Check(back.Entries()[i].storedNumber == expected[i].storedNumber);
        Check(back.Entries()[i].description == expected[i].description);
    }
    for (const auto& entry : map.Entries()) (void)map.StoredFontToDocumentFont(entry.storedNumber);
    return 0;
}
