// Reads arbitrary bytes as each kind of settings record and writes what was read back. The
// first byte chooses the kind; the rest is the record (a record of another length is absent).
// Header and footer records must write back what they read; texts built from a record must
// split again; short names must fit their field.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "control/records/doc_serializer.h"
#include "control/settingsrecords/header_footer_codes.h"
#include "control/settingsrecords/header_footer_convert.h"
#include "control/settingsrecords/header_footer_parts.h"
#include "control/settingsrecords/page_setting.h"
#include "control/settingsrecords/page_style_record.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/settingsrecords/short_style_names.h"
#include "control/settingsrecords/text_style_record.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "fuzz/common/fuzz_check.h"

namespace {

using namespace vlk;
using namespace vlk::settings_records;

using kelto::fuzz::Check;

template <size_t Size>
bool Fill(std::span<const uint8_t> bytes, Record<Size>& record) {
    if (bytes.size() < Size) return false;
    std::copy_n(bytes.begin(), Size, record.begin());
    return true;
}

CDocSerializer Serializer() {
    CDocSerializer serializer;
    serializer.SetStreamFonts({3, 5, 7});
    serializer.SetDefaultFonts(int16_t{3}, int16_t{5});
    return serializer;
}

// Every page-setting record from the bytes, header and footer included, read over the default
// layout and written again.
void PageSetting(std::span<const uint8_t> bytes) {
    CDocSerializer serializer = Serializer();
    constexpr std::array<std::pair<SettingsRecordKind, size_t>, 16> kKinds = {{
        {SettingsRecordKind::kPageFormat, 16}, {SettingsRecordKind::kLine, 48},
        {SettingsRecordKind::kValue, 10},      {SettingsRecordKind::kSplit, 12},
        {SettingsRecordKind::kGap, 4},         {SettingsRecordKind::kHeadForbidden, 61},
        {SettingsRecordKind::kTailForbidden, 61}, {SettingsRecordKind::kBaseSizes, 6},
        {SettingsRecordKind::kTabColumns, 34}, {SettingsRecordKind::kTabStops, 13},
        {SettingsRecordKind::kHeader, 20},     {SettingsRecordKind::kHeaderTexts, 204},
        {SettingsRecordKind::kFooter, 20},     {SettingsRecordKind::kFooterTexts, 204},
        {SettingsRecordKind::kAreaFonts, 216},  {SettingsRecordKind::kStyleFlags, 26},
    }};
    for (const auto& [kind, size] : kKinds) {
        const size_t take = std::min(size, bytes.size());
        serializer.SetRecord(kind, bytes.first(take));
        bytes = bytes.subspan(take);
    }
    CDocPageLayout layout{};
    DefaultDocPageLayout(layout);
    CDocTextStores stores{nullptr};
    Check(CreateHeaderFooterStores(layout.HeaderFooter, stores) == 1);
    CLayoutStyleSheet sheet;
    const PageSettingDocument document{&stores, {u"file", u"title"}, &sheet};
    const int32_t read = ReadPageSetting(serializer, layout, &document);
    Check(read == kOk || read < 0);
    CDocSerializer out = Serializer();
    const int32_t written = WritePageSetting(layout, out, &document);
    Check(written == kOk || written < 0);
}

void TextStyle(std::span<const uint8_t> bytes) {
    TextStyleRecord record{};
    if (!Fill(bytes, record)) return;
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    std::u16string name;
    const CDocSerializer serializer = Serializer();
    Check(ReadTextStyleRecord(record, style, name, serializer) == kOk);
    CDocPageLayout page{};
    DefaultDocPageLayout(page);
    CDocSerializer out = Serializer();
    TextStyleRecord written{};
    const int32_t result = WriteTextStyleRecord(written, style, page, out);
    Check(result == kOk || result < 0);
    CShortNameList names;
    std::string shortName;
    if (names.MakeShortName(name, shortName) != CShortNameList::kFailed) {
        Check(shortName.size() <= kShortNameMaxBytes);
        PutStyleName(written, shortName);
    }
}

void PageStyle(std::span<const uint8_t> bytes) {
    PageStyleRecord record{};
    if (!Fill(bytes, record)) return;
    CDocPageLayout doc{};
    DefaultDocPageLayout(doc);
    CPageLayoutStyle style{};
    ResetPageLayoutStyle(style, 0, 0, 0);
    CDocTextStores stores{nullptr};
    Check(CreateHeaderFooterStores(style.HeaderFooter, stores) == 1);
    CDocSerializer serializer = Serializer();
    serializer.SetStreamLayout(bytes.size() % 2 == 0 ? CDocSerializer::kLayout9 : CDocSerializer::kLayout8);
    const PageSettingDocument document{&stores, {u"file", u"title"}};
    std::u16string name;
    const int32_t read = ReadPageStyleRecord(record, style, name, doc, serializer, &document);
    Check(read == kOk || read < 0);
    PageStyleRecord written{};
    const int32_t result = WritePageStyleRecord(written, style, doc, serializer, &stores);
    Check(result == kOk || result < 0);
}

void HeaderFooter(std::span<const uint8_t> bytes) {
    Record<kHeaderFooterRecordSize> header{};
    Record<kHeaderFooterTextsSize> texts{};
    if (!Fill(bytes, header)) return;
    const bool hasTexts = Fill(bytes.subspan(header.size()), texts);
    const HeaderFooterParts parts = ReadHeaderFooterParts(header, hasTexts ? &texts : nullptr);
    const HeaderFooterParts again =
        ReadHeaderFooterParts(WriteHeaderFooterRecord(parts), hasTexts ? &texts : nullptr);
    Check(again.position == parts.position);
    for (size_t i = 0; i < kHeaderFooterPartCount; ++i) {
        Check(again.parts[i].code == parts.parts[i].code && again.parts[i].kind == parts.parts[i].kind);
        Check(again.parts[i].text == parts.parts[i].text && parts.parts[i].text.size() <= kMaxPartTextBytes);
    }
    const HeaderFooterReading reading = ReadHeaderFooter(parts, parts, 3000, 338);
    Check(reading.footerDistance >= 0);
    for (const auto* areas : {&reading.header, &reading.footer}) {
        for (const HeaderFooterAreaText& area : *areas) {
            CTextStore store(nullptr, 2, false);
            if (BuildHeaderFooterText(store, area.text, {u"f", u"t"}, FieldWidthRule{400, 50, 20}) != kOk) continue;
            std::vector<std::u16string> split;
            Check(SplitHeaderFooterText(store, split));
            HeaderFooterAreaSource source;
            source.store = &store;
            source.enabled = true;
            HeaderFooterParts rewritten;
            Check(WriteHeaderFooter(source, HeaderFooterPage{}, rewritten) == kOk);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0: PageSetting(bytes); break;
        case 1: TextStyle(bytes); break;
        case 2: HeaderFooter(bytes); break;
        default: PageStyle(bytes); break;
    }
    return 0;
}
