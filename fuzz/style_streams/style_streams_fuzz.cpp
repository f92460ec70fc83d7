// Bytes from outside read by the style sheet of a document: the style streams of a document
// ("Header", "PageLayoutStyle" with "PageLayoutStyleHeader", "TextLayoutStyle"), a style file's
// "DocumentViewStyles", the merges of another document's styles, the kept name index, and the
// registry value of the document page layout with the stop values. The low three bits of the
// first byte choose the reader, bit 3 the older document format, bit 4 a variant of the call;
// the rest are the streams (see InputParts). What loads must save and load again.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/styles/attr_record_codec.h"
#include "control/styles/doc_layout_list.h"
#include "control/styles/document_view_styles.h"
#include "control/styles/font_id_remap_table.h"
#include "control/styles/style_record_io.h"
#include "control/styles/style_sheet_registry.h"
#include "fuzz/style_streams/style_fuzz_document.h"

namespace vlk::style_fuzz {

enum class StyleReader : uint8_t {
    kDocumentStreams,
    kDocumentViewStyles,
    kMergeTextStyles,
    kMergePageStyles,
    kTextStyleIndex,
    kRegistryDefaults,
};
inline constexpr uint8_t kStyleReaderCount = 6;
inline constexpr uint8_t kOlderFormatBit = 0x08;
inline constexpr uint8_t kVariantBit = 0x10;

void LoadDocumentStreams(std::span<const uint8_t> rest, uint32_t version, bool withPageHeader) {
    plat::Registry registry;
    FuzzDocument document(registry);
    plat::ComPtr<plat::IStorage> storage = NewMemoryStorage();
    InputParts parts(rest);
    for (const char16_t* name : {u"Header", u"PageLayoutStyle", u"PageLayoutStyleHeader", u"TextLayoutStyle"}) {
        PutNextStream(storage.Get(), name, parts);
    }
    CLayoutStyleSheet& sheet = document.Sheet();
    const int32_t headerLoaded = sheet.LoadHeaderStream(storage.Get());
    const int32_t pagesLoaded = sheet.LoadPageStyleStream(storage.Get(), version, withPageHeader);
    std::unique_ptr<CIdRemapTable> remap = CIdRemapTable::Create(0xFFFF);
    const int32_t textsLoaded = sheet.LoadTextStyleStream(storage.Get(), version, remap.get());
    if (headerLoaded != 1 || pagesLoaded != 1 || textsLoaded != 1) return;

    const size_t pageCount = sheet.GetPageStyleCount();
    const size_t textCount = sheet.GetTextStyleCount();
    plat::ComPtr<plat::IStorage> saved = NewMemoryStorage();
    if (sheet.SaveStyleStreams(saved.Get(), version, CLayoutStyleSheet::kAllStyleStreams) != 1) std::abort();
    if (sheet.LoadStyleStreams(saved.Get(), version, CLayoutStyleSheet::kAllStyleStreams) != 1) std::abort();
    // The older format leaves the unused ranked styles out of a save.
    if (version == style_stream_format::kCurrentFormat &&
        (sheet.GetPageStyleCount() != pageCount || sheet.GetTextStyleCount() != textCount)) {
        std::abort();
    }
}

void LoadViewStyles(std::span<const uint8_t> rest) {
    plat::Registry registry;
    FuzzDocument document(registry);
    plat::ComPtr<plat::IStorage> storage = NewMemoryStorage();
    InputParts parts(rest);
    for (const char16_t* name : {u"DocumentViewStyles", u"Header"}) PutNextStream(storage.Get(), name, parts);
    CDocLayoutList layouts(document.Stores());
    const int32_t loaded = LoadDocumentViewStyles(storage.Get(), layouts);
    if (loaded != 1 && loaded != -2 && loaded != -21) std::abort();
    if (loaded != 1) return;

    plat::ComPtr<plat::IStorage> saved = NewMemoryStorage();
    if (SaveDocumentViewStyles(saved.Get(), layouts) != 1) std::abort();
    CDocLayoutList reloaded(document.Stores());
    if (LoadDocumentViewStyles(saved.Get(), reloaded) != 1 || reloaded.GetCount() != layouts.GetCount()) std::abort();
}

bool IsMergeResult(int32_t result) {
    return result == 1 || result == -21 || result == -129 || result == -7 || result == -32;
}

void MergeStyles(std::span<const uint8_t> rest, bool pageStyles, uint32_t version, bool variant) {
    plat::Registry registry;
    FuzzDocument document(registry);
    plat::ComPtr<plat::IStorage> storage = NewMemoryStorage();
    InputParts parts(rest);
    plat::ComPtr<plat::IStream> stream = PutNextStream(storage.Get(), u"Styles", parts);
    if (stream.Get() == nullptr) return;
    CLayoutStyleSheet& sheet = document.Sheet();
    std::unique_ptr<CIdRemapTable> fontRemap = CIdRemapTable::Create(0xFFFF);
    std::unique_ptr<CIdRemapTable> remap;
    if (pageStyles) {
        plat::ComPtr<plat::IStream> header = PutNextStream(storage.Get(), u"StylesHeader", parts);
        const int32_t merged = sheet.MergePageStyles(stream.Get(), header.Get(), remap, *fontRemap);
        if (!IsMergeResult(merged)) std::abort();
        if (merged != 1) return;
        for (const CIdRemapTable::Pair& pair : remap->Pairs()) {
            if (sheet.FindPageStyleRecord(pair.newId) == nullptr) std::abort();
        }
        return;
    }
    // The variant merges by name only, which maps to no style when the name is not here.
    const int32_t merged = sheet.MergeTextStyles(stream.Get(), remap, *fontRemap, version, variant);
    if (!IsMergeResult(merged)) std::abort();
    if (merged != 1 || variant) return;
    for (const CIdRemapTable::Pair& pair : remap->Pairs()) {
        if (sheet.FindTextStyleRecord(pair.newId) == nullptr) std::abort();
    }
}

void FindRankedStyles(std::span<const uint8_t> rest) {
    plat::Registry registry;
    FuzzDocument document(registry);
    plat::ComPtr<plat::IStorage> storage = NewMemoryStorage();
    InputParts parts(rest);
    PutNextStream(storage.Get(), u"TextLayoutStyle", parts);
    CLayoutStyleSheet& sheet = document.Sheet();
    const int32_t loaded = sheet.LoadTextStyleIndex(storage.Get());
    if (loaded != 1 && loaded != -2 && loaded != -7 && loaded != -20) std::abort();
    sheet.ReleaseTextStyleIndex();
    for (uint32_t id = CLayoutStyleSheet::kFirstRankedId; id <= CLayoutStyleSheet::kLastRankedId; id += 5) {
        int32_t rank = 0;
        uint16_t newId = 0;
        if (sheet.FindRankedTextStyle(storage.Get(), static_cast<uint16_t>(id), rank, newId) == 1 &&
            sheet.FindTextStyleRecord(newId) == nullptr) {
            std::abort();
        }
    }
}

// The part cut or padded with zeros to the size of a record image.
template <size_t Size>
std::array<uint8_t, Size> ImageOf(std::span<const uint8_t> part) {
    std::array<uint8_t, Size> image{};
    std::copy_n(part.begin(), std::min(part.size(), Size), image.begin());
    return image;
}

// A record read from an image writes an image that reads and writes back the same.
template <class Record>
Record CheckStableImage(std::span<const uint8_t> part) {
    Record record{};
    if (!record.ReadFrom(ImageOf<Record::kSize>(part))) std::abort();
    std::array<uint8_t, Record::kSize> first{};
    std::array<uint8_t, Record::kSize> second{};
    Record again{};
    if (!record.WriteTo(first) || !again.ReadFrom(first) || !again.WriteTo(second) || first != second) std::abort();
    return record;
}

// Whatever a record holds encodes within the buffer or fails; what encodes decodes again.
template <class Record, class Encode, class Decode>
void CheckEncodes(const Record& record, Encode encode, Decode decode) {
    // Kept between runs: zeroing a new buffer each time would cost more than the encoding.
    static std::array<uint8_t, 0xFFFF> out;
    uint16_t length = 0;
    if (encode(std::span<uint8_t>(out), record, length) != kCodecOk) return;
    Record again{};
    uint16_t consumed = 0;
    if (decode(std::span<const uint8_t>(out.data(), length), again, consumed) != kCodecOk) std::abort();
}

void SetProfileBinary(plat::Registry& registry, std::u16string_view key, std::u16string_view name,
                      std::span<const uint8_t> bytes) {
    std::u16string path(kUserProfileKey);
    path += key;
    // The registry lives in memory and the path is fixed, so a refusal is a fault of the harness.
    if (registry.SetValue(plat::RegistryRoot::CurrentUser, path, name,
                          plat::RegistryValue::Binary(std::vector<uint8_t>(bytes.begin(), bytes.end()))) !=
        plat::RegStatus::Success) {
        std::abort();
    }
}

// The parts: the "Style" image, then Unit, Pcount, Width and Position of the tab stops and of
// the indent stops, then "IndentColumn"; an absent part is an absent value.
void ReadRegistryDefaults(std::span<const uint8_t> rest) {
    plat::Registry registry;
    InputParts parts(rest);
    const std::optional<std::span<const uint8_t>> style = parts.Next();
    if (style) {
        SetProfileBinary(registry, u"System\\Document", u"Style", ImageOf<CDocPageLayout::kSize>(*style));
    }
    for (const std::u16string_view key : {u"System\\Document\\Tab", u"System\\Document\\Indent"}) {
        for (const std::u16string_view name : {u"Unit", u"Pcount", u"Width", u"Position"}) {
            if (const auto part = parts.Next()) SetProfileBinary(registry, key, name, *part);
        }
    }
    if (const auto column = parts.Next()) SetProfileBinary(registry, u"System\\Document", u"IndentColumn", *column);

    FuzzDocument document(registry);
    CheckEncodes(
        document.Sheet().DocPageLayout(),
        [](std::span<uint8_t> out, const CDocPageLayout& layout, uint16_t& length) {
            return EncodeDocPageLayout(out, layout, nullptr, nullptr, style_stream_format::kCurrentFormat, length,
                                       true, true, true);
        },
        [](std::span<const uint8_t> in, CDocPageLayout& layout, uint16_t& consumed) {
            return DecodeDocPageLayout(in, layout, nullptr, nullptr, style_stream_format::kRecordVariant, consumed);
        });
    plat::ComPtr<plat::IStorage> saved = NewMemoryStorage();
    if (document.Sheet().SaveStyleStreams(saved.Get(), style_stream_format::kCurrentFormat,
                                          CLayoutStyleSheet::kAllStyleStreams) != 1) {
        std::abort();
    }

    // The same image read as the other records that are kept as images.
    const std::span<const uint8_t> image = style ? *style : std::span<const uint8_t>();
    CheckStableImage<CDocPageLayout>(image);
    CheckStableImage<CAreaFormat>(image);
    CheckStableImage<CHeaderFooterRecord>(image);
    CheckEncodes(
        CheckStableImage<CPageLayoutStyle>(image),
        [](std::span<uint8_t> out, const CPageLayoutStyle& page, uint16_t& length) {
            return EncodePageLayoutStyle(out, page, nullptr, nullptr, style_stream_format::kCurrentFormat, length,
                                         true, true, true);
        },
        [](std::span<const uint8_t> in, CPageLayoutStyle& page, uint16_t& consumed) {
            return DecodePageLayoutStyle(in, page, nullptr, nullptr, style_stream_format::kRecordVariant, consumed);
        });
    CheckEncodes(
        CheckStableImage<CTextLayoutStyle>(image),
        [](std::span<uint8_t> out, const CTextLayoutStyle& text, uint16_t& length) {
            return EncodeTextLayoutStyle(out, text, nullptr, nullptr, length, style_stream_format::kCurrentFormat);
        },
        [](std::span<const uint8_t> in, CTextLayoutStyle& text, uint16_t& consumed) {
            return DecodeTextLayoutStyle(in, text, nullptr, nullptr, style_stream_format::kRecordVariant, consumed);
        });
}

}  // namespace vlk::style_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vlk::style_fuzz;
    if (size == 0) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    const uint32_t version = (data[0] & kOlderFormatBit) != 0 ? vlk::style_stream_format::kPreviousFormat
                                                              : vlk::style_stream_format::kCurrentFormat;
    const bool variant = (data[0] & kVariantBit) != 0;
    switch (static_cast<StyleReader>((data[0] & 7) % kStyleReaderCount)) {
        case StyleReader::kDocumentStreams:
            LoadDocumentStreams(rest, version, !variant);
            break;
        case StyleReader::kDocumentViewStyles:
            LoadViewStyles(rest);
            break;
        case StyleReader::kMergeTextStyles:
            MergeStyles(rest, false, version, variant);
            break;
        case StyleReader::kMergePageStyles:
            MergeStyles(rest, true, version, variant);
            break;
        case StyleReader::kTextStyleIndex:
            FindRankedStyles(rest);
            break;
        case StyleReader::kRegistryDefaults:
            ReadRegistryDefaults(rest);
            break;
    }
    return 0;
}
