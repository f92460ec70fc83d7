// A page's paragraph and character attributes as the HTML model hands them over, onto a small
// body: the first 40 bytes give a paragraph record (six little-endian 32-bit words), the run's
// flags (a 16-bit mask), its HTML size and colour and its position and length (16-bit each); the
// rest, two bytes a unit, is the run's face list. The text must keep its units (after the block
// the paragraph gains), the block must read back, and only the run's records may change.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "control/convert/store_text.h"
#include "control/html/html_attribute_mapping.h"
#include "control/html/html_style_set.h"
#include "control/styles/font_default_records.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "fuzz/common/fuzz_check.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"

namespace {

using namespace vlk;
using kelto::fuzz::Check;
namespace html = plat::html;

constexpr std::u16string_view kBody = u"見出しの段落\n本文の二行目\n";
constexpr size_t kHeader = 40;

uint32_t Word(const uint8_t* data, size_t at, size_t bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i) value |= uint32_t{data[at + i]} << (8 * i);
    return value;
}

std::u16string Units(CTextStore& text) {
    std::u16string units(static_cast<size_t>(text.GetCount()), u'\0');
    Check(text.GetChars(0, text.GetCount(), units.data()) == text.GetCount());
    return units;
}

std::vector<CTextAttrRecord> Records(CTextStore& text) {
    std::vector<CTextAttrRecord> records(static_cast<size_t>(text.GetCount()));
    Check(text.GetCharAttrs(0, text.GetCount(), records.data()) == text.GetCount());
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    static plat::FixedFontService service;
    static const bool installed = [] {
        plat::InstallFontService(&service);
        LoadDefaultFontDescriptions();
        return true;
    }();
    static_cast<void>(installed);

    // The sheet and table are kept between inputs (a new sheet is costly): the styles and fonts
    // they gain are made once and are the same for every input.
    static CFontTable fonts(nullptr);
    static CLayoutStyleSheet styles;
    CTextStore text(nullptr, 5, false);
    Check(ReplaceStoreText(text, kBody));

    html::HtmlParaRecord para;
    para.element = static_cast<int32_t>(Word(data, 0, 4)) % 24;
    para.alignment = static_cast<int32_t>(Word(data, 4, 4));
    para.leftIndent = static_cast<int32_t>(Word(data, 8, 4));
    para.rightIndent = static_cast<int32_t>(Word(data, 12, 4));
    para.wideSpacing = static_cast<int32_t>(Word(data, 16, 4)) & 1;
    uint16_t styleId = kNoHtmlStyle;
    Check(ParaStyleIdOf(styles, fonts, para.element, styleId));
    int32_t inserted = -1;
    Check(ApplyParaAttrs(text, para, 0, styleId, inserted));
    Check(inserted >= 0);
    Check(text.GetCount() == static_cast<int32_t>(kBody.size()) + 1 + inserted);
    Check(Units(text).substr(static_cast<size_t>(inserted)) == std::u16string(kBody) + CTextStore::kEndOfText);
    if (inserted > 0) {
        CAttrBlock block(&text);
        Check(block.Attach(0) == 1 && block.Length() == inserted);
    }

    html::HtmlCharRecord run;
    const uint32_t flags = Word(data, 20, 2);
    int32_t* const fields[] = {&run.style.bold,   &run.style.cite,      &run.style.code,      &run.style.dfn,
                               &run.style.em,     &run.style.italic,    &run.style.kbd,       &run.style.samp,
                               &run.style.strike, &run.style.strong,    &run.style.superscript, &run.style.subscript,
                               &run.style.tt,     &run.style.underline, &run.style.var};
    for (size_t bit = 0; bit < std::size(fields); ++bit) *fields[bit] = (flags >> bit) & 1u;
    run.size = static_cast<int16_t>(Word(data, 22, 2));
    run.colour = static_cast<int32_t>(Word(data, 24, 4));
    const auto position = static_cast<int32_t>(Word(data, 28, 2)) - 4;
    const auto length = static_cast<int32_t>(Word(data, 30, 2)) - 4;
    const int32_t paraElement = static_cast<int32_t>(Word(data, 32, 4)) % 24;
    std::u16string faces;
    for (size_t at = kHeader; at + 1 < size; at += 2) faces.push_back(static_cast<char16_t>(Word(data, at, 2)));
    faces.push_back(u'\0');
    run.faces = faces.find(u'\0') == 0 && (flags & 0x8000u) == 0 ? nullptr : faces.data();

    const std::u16string unitsBefore = Units(text);
    const std::vector<CTextAttrRecord> before = Records(text);
    const bool applied = ApplyCharAttrs({text, styles, fonts}, run, paraElement, position, length);
    const bool inText = position >= 0 && length >= 0 && position <= text.GetCount() - 1 &&
                        length <= text.GetCount() - 1 - position;
    if (!inText && length != 0) Check(!applied || before == Records(text));
    Check(Units(text) == unitsBefore);
    const std::vector<CTextAttrRecord> after = Records(text);
    for (int32_t i = 0; i < text.GetCount(); ++i) {
        const bool inRun = applied && inText && i >= position && i < position + length;
        if (!inRun) Check(after[static_cast<size_t>(i)] == before[static_cast<size_t>(i)]);
    }
    return 0;
}
