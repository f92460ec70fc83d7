// The page-number template as a new document takes it from the user's "PgDeco" setting or as a
// stored decoration text gives it, and the page numbers written from it. The input:
//   byte 0: bit 0 the page-number area stands at a side of the paper (vertical writing), bit 1
//           the template comes from the registry (else it is set as a decoration text);
//   bytes 1-4 and 5-8: the start page number and a page offset (32-bit little-endian);
//   bytes 9-10: the body's character size (16-bit little-endian);
//   the rest: the template as little-endian UTF-16 units (a last odd byte is dropped).
// Whatever the template, the display is built or the store left empty, every page number is
// written within its bounds, and the decoration fields bind again without harm.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "control/fields/page_number_field.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/header_footer_text.h"
#include "control/styles/profile_values.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "fuzz/style_streams/style_fuzz_document.h"

namespace vlk::style_fuzz {
namespace {

constexpr size_t kHeaderBytes = 11;
constexpr uint8_t kSideArea = 0x1;
constexpr uint8_t kFromRegistry = 0x2;
// A number of at most 11 digits (a sum of two 32-bit values) per "?" of the longest template.
constexpr size_t kMaxTextUnits = CPageNumberField::kMaxTemplateUnits * 11;

struct Input {
    uint8_t flags = 0;
    int32_t startNumber = 0;
    int32_t pageOffset = 0;
    int32_t charSize = 0;
    std::u16string text;
};

Input ReadInput(std::span<const uint8_t> data) {
    Input input;
    if (data.size() < kHeaderBytes) return input;
    input.flags = data[0];
    input.startNumber = static_cast<int32_t>(plat::LoadLittle<uint32_t>(data.data() + 1));
    input.pageOffset = static_cast<int32_t>(plat::LoadLittle<uint32_t>(data.data() + 5));
    input.charSize = plat::LoadLittle<uint16_t>(data.data() + 9);
    const std::span<const uint8_t> units = data.subspan(kHeaderBytes);
    input.text.resize(units.size() / 2);
    for (size_t i = 0; i < input.text.size(); ++i) {
        input.text[i] = static_cast<char16_t>(plat::LoadLittle<uint16_t>(units.data() + 2 * i));
    }
    return input;
}

bool IsPlainText(std::u16string_view text) {
    return std::none_of(text.begin(), text.end(), [](char16_t unit) {
        return (unit >= item_unit::kItemStart && unit <= item_unit::kItemEnd) || unit == item_unit::kEndOfText;
    });
}

std::u16string StoreText(CTextStore& store) {
    const int32_t n = std::max(store.GetCount() - 1, 0);
    std::u16string text(static_cast<size_t>(n), u'\0');
    if (store.GetChars(0, n, text.data()) != n) std::abort();
    return text;
}

// The written page number keeps to its mode.
void CheckPageNumber(const CPageNumberField& field, int32_t offset, int32_t mode, bool vertical) {
    std::u16string text;
    if (!field.FormatPageNumber(offset, text, mode)) std::abort();
    if (text.size() > kMaxTextUnits) std::abort();
    if (text == u" ") return;
    if (mode == CPageNumberField::kBareMode) {
        if (text.empty() || !std::all_of(text.begin(), text.end(), [](char16_t u) { return u >= u'0' && u <= u'9'; })) {
            std::abort();
        }
    }
    if (mode == CPageNumberField::kDisplayMode && vertical) {
        if (text.size() < 2 || text.back() != CPageNumberField::kVerticalPageMark) std::abort();
        if (text[0] == u',' || text[0] == u'〇') std::abort();
    }
}

void SetLayout(CLayoutStyleSheet& sheet, const Input& input) {
    CDocPageLayout layout{};
    if (sheet.GetDocPageLayout(layout) != 1) std::abort();
    layout.StartPageNumber = input.startNumber;
    layout.Body.CharSize = input.charSize;
    layout.HeaderFooter[CHeaderFooterRecord::kPageNumberArea].Position =
        (input.flags & kSideArea) != 0 ? CHeaderFooterRecord::kLeft : CHeaderFooterRecord::kBottom;
    // Replaces the template with the record's own, which is this sheet's: nothing to copy.
    if (sheet.SetDocPageLayout(layout, 1) != 1) std::abort();
}

// The display holds the page-number field of the first page, showing what the template gives;
// only an empty text may leave it empty.
void CheckDisplay(FuzzDocument& document, const std::u16string& pageTemplate, bool vertical) {
    CLayoutStyleSheet& sheet = document.Sheet();
    CTextStore* display = FindDecorationStore(document.Stores(), sheet.DocPageLayout().PageNumberStoreId);
    if (display == nullptr) std::abort();
    const CPageNumberField field(nullptr, pageTemplate, sheet.DocPageLayout().StartPageNumber, vertical);
    std::u16string expected;
    if (!field.FormatPageNumber(0, expected, CPageNumberField::kDisplayMode)) std::abort();
    if (!RebuildPageNumberDisplay(sheet)) {
        if (!expected.empty() || display->GetCount() != 1) std::abort();
        return;
    }
    CTextFieldAccess access(display, nullptr);
    FieldHeader header;
    if (access.ReadFieldHeader(0, header) <= 0 || header.kind != CPageNumberField::kFieldKind) std::abort();
    if (!IsPlainText(pageTemplate)) return;
    std::u16string shown(expected.size() + 1, u'\0');
    const int32_t n = access.GetParamText(0, 0, shown.data(), static_cast<int32_t>(shown.size()), nullptr);
    if (n != static_cast<int32_t>(expected.size()) || shown.compare(0, expected.size(), expected) != 0) std::abort();
}

}  // namespace
}  // namespace vlk::style_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vlk;
    using namespace vlk::style_fuzz;
    const Input input = ReadInput(std::span<const uint8_t>(data, size));
    plat::Registry registry;
    if ((input.flags & kFromRegistry) != 0 &&
        registry.SetValue(plat::RegistryRoot::CurrentUser, ProfilePath(u"System\\Document"), u"PgDeco",
                          plat::RegistryValue::String(input.text)) != plat::RegStatus::Success) {
        std::abort();
    }
    FuzzDocument document(registry);
    CLayoutStyleSheet& sheet = document.Sheet();
    const CHeaderFooterRecord& templateRecord = sheet.DocPageLayout().HeaderFooter[CHeaderFooterRecord::kPageNumberArea];
    CTextStore* templateStore = GetPageNumberTemplateStore(sheet);
    if (templateStore == nullptr) std::abort();

    // The first look-up of the page-number area makes the template.
    if (sheet.GetDecorationStoreId(0, CHeaderFooterRecord::kPageNumberArea) != sheet.DocPageLayout().PageNumberStoreId) {
        std::abort();
    }
    if ((input.flags & kFromRegistry) == 0) {
        const int32_t set = SetDecorationText(sheet, templateRecord, input.text);
        if (set != 0 && set != static_cast<int32_t>(input.text.size())) std::abort();
        if (set != 0 && StoreText(*templateStore) != input.text) std::abort();
    }
    SetLayout(sheet, input);
    const bool vertical = (input.flags & kSideArea) != 0;
    const std::u16string pageTemplate = StoreText(*templateStore);
    CheckDisplay(document, pageTemplate, vertical);

    const CPageNumberField field(nullptr, pageTemplate, input.startNumber, vertical);
    const int32_t offsets[] = {0, 1, input.pageOffset, -(input.pageOffset / 2), std::numeric_limits<int32_t>::max(),
                               std::numeric_limits<int32_t>::min()};
    for (const int32_t offset : offsets) {
        for (const int32_t mode : {CPageNumberField::kTemplateMode, CPageNumberField::kBareMode,
                                   CPageNumberField::kDisplayMode, 3}) {
            CheckPageNumber(field, offset, mode, vertical);
        }
    }

    // The template text in a header binds its fields again at the body's character size.
    const CHeaderFooterRecord& header = sheet.DocPageLayout().HeaderFooter[CHeaderFooterRecord::kOddTop];
    static_cast<void>(SetDecorationText(sheet, header, input.text));
    sheet.RequestDecorationFieldRebind();
    if (sheet.GetDecorationStoreId(0, CHeaderFooterRecord::kOddTop) != header.StoreId) std::abort();
    if ((sheet.GetStateFlags() & CLayoutStyleSheet::kRebindDecorationFields) != 0) std::abort();
    return 0;
}
