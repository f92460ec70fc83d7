// The page-decoration setup and the user's page-decoration defaults (the page-decoration key of
// the registry, which a new document reads its decorations from): RegSystem writes the items,
// the character attributes and the common settings and font; a load reads the font back.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/automation/document/font_setup.h"
#include "control/automation/document/header_setup.h"
#include "control/automation/document/page_deco_man.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/styles/decoration_char_format.h"
#include "control/styles/decoration_registry.h"
#include "control/styles/decoration_text.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/font_table.h"
#include "control/styles/profile_values.h"
#include "control/styles/special_font_names.h"
#include "control/textstore/text_attr_record.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// The sub-keys of the items, odd side then even side, in item order.
constexpr std::u16string_view kItemKeys[2 * CPageDecoMan::kItemCount] = {
    u"\\OddTop", u"\\OddBottom", u"\\OddLeft", u"\\OddRight", u"\\EvenTop", u"\\EvenBottom", u"\\EvenLeft", u"\\EvenRight",
};
// The names of the font's Japanese, roman and numeric fonts, and the slots they fill.
struct FontValue {
    std::u16string_view name;
    FontSlot slot;
};
constexpr FontValue kFontNames[] = {{u"JFont", FontSlot::kJapanese}, {u"RFont", FontSlot::kRoman}, {u"NFont", FontSlot::kNumeric}};
// A ratio kept in per cent that says "not set", and the character-size unit a font of no
// readable values takes.
constexpr int32_t kRatioNotSetPercent = 0xFFFF;
constexpr int32_t kDefaultCharSizeUnit = 2;
// A margin or offset of HFInfo that does not apply to the item's side.
constexpr int32_t kNotApplicable = -1;

std::vector<uint8_t> LittleBytes(int32_t value) {
    std::vector<uint8_t> bytes(4);
    plat::StoreLittle(bytes.data(), static_cast<uint32_t>(value));
    return bytes;
}

std::optional<int32_t> ReadLong(std::u16string_view name) {
    const std::optional<std::vector<uint8_t>> bytes = ReadUserBytes(kPageDecorationKey, name, 4);
    if (!bytes) return std::nullopt;
    return static_cast<int32_t>(plat::LoadLittle<uint32_t>(bytes->data()));
}

int32_t RatioPercent(int32_t tenths) { return tenths == kFontRatioNotSet ? kRatioNotSetPercent : tenths / 10; }

}  // namespace

bool CPageDecoMan::WriteFontToRegistry() const {
    if (font_ == nullptr) return false;
    CDocumentModel* model = GetDocumentModel(control_);
    const CFontTable* fonts = model != nullptr ? model->GetFontTable() : nullptr;
    const FontSetupValues& values = font_->Values();
    for (const FontValue& font : kFontNames) {
        const int16_t id = values.ids[static_cast<size_t>(font.slot)];
        if (!WriteUserString(kPageDecorationKey, font.name, StyledFontNameOfId(fonts, id))) return false;
    }
    return WriteUserBytes(kPageDecorationKey, u"CharSize", LittleBytes(values.size)) &&
           WriteUserBytes(kPageDecorationKey, u"HorzRatio", LittleBytes(RatioPercent(values.horizontalRatio))) &&
           WriteUserBytes(kPageDecorationKey, u"VertRatio", LittleBytes(RatioPercent(values.verticalRatio))) &&
           WriteUserBytes(kPageDecorationKey, u"CharSizeUnit",
                          LittleBytes(static_cast<int32_t>(Unit(kCharSizeUnitShift))));
}

void CPageDecoMan::ReadFontFromRegistry() {
    CDocumentModel* model = GetDocumentModel(control_);
    CFontTable* fonts = model != nullptr ? model->GetFontTable() : nullptr;
    FontSetupValues values;
    int32_t unit = kDefaultCharSizeUnit;
    const auto readAll = [&]() {
        for (const FontValue& font : kFontNames) {
            const std::optional<std::u16string> name = ReadUserString(kPageDecorationKey, font.name);
            const std::optional<int16_t> id = name ? FontIdForSlot(fonts, font.slot, *name) : std::nullopt;
            if (!id) return false;
            values.ids[static_cast<size_t>(font.slot)] = *id;
        }
        const std::optional<int32_t> size = ReadLong(u"CharSize");
        const std::optional<int32_t> horizontal = ReadLong(u"HorzRatio");
        const std::optional<int32_t> vertical = ReadLong(u"VertRatio");
        const std::optional<int32_t> sizeUnit = ReadLong(u"CharSizeUnit");
        if (!size || !horizontal || !vertical || !sizeUnit) return false;
        values.size = *size;
        values.horizontalRatio = std::clamp(*horizontal, 0, kRatioNotSetPercent) * 10;
        values.verticalRatio = std::clamp(*vertical, 0, kRatioNotSetPercent) * 10;
        unit = *sizeUnit;
        return true;
    };
    if (!readAll()) {
        values = FontSetupValues{};
        values.horizontalRatio = kRatioNotSetPercent * 10;
        values.verticalRatio = kRatioNotSetPercent * 10;
        unit = kDefaultCharSizeUnit;
    }
    values.ids[static_cast<size_t>(FontSlot::kKana)] = kAsJapaneseFontId;
    font_->SetValues(values);
    SetUnit(kCharSizeUnitShift, unit);
}

CDecoCharFormat CPageDecoMan::DecorationFormat() const {
    CDecoCharFormat format{};
    format.Attrs = CTextAttrRecord::Blank();
    const FontSetupValues values = font_ != nullptr ? font_->Values() : FontSetupValues{};
    if (values.size != kFontSizeNotSet && values.size > 0) {
        format.Attrs.CharSize = static_cast<uint16_t>(std::min(values.size, 0xFFFF));
        format.Attrs.Flags |= CTextAttrRecord::kNotBlank;
    }
    if (values.verticalRatio != kFontRatioNotSet && values.verticalRatio > 0) {
        format.Attrs.CharVRatio = static_cast<uint8_t>(std::clamp(values.verticalRatio / 10, 1, 0xFF));
        format.Attrs.Flags |= CTextAttrRecord::kNotBlank;
    }
    if (values.horizontalRatio != kFontRatioNotSet && values.horizontalRatio > 0) {
        format.Attrs.CharHRatio = static_cast<uint8_t>(std::clamp(values.horizontalRatio / 10, 1, 0xFF));
        format.Attrs.Flags |= CTextAttrRecord::kNotBlank;
    }
    std::copy(values.ids.begin(), values.ids.end(), std::begin(format.FontIds));
    if (effective_ != nullptr) CompleteDecorationCharFormat(format, *effective_);
    return format;
}

uint8_t CPageDecoMan::SharedLayoutCode(size_t item) const {
    const uint8_t current = ItemOf(CurrentSideIsOdd(), item).LayoutCode();
    if ((flags_ & kOddEven) == 0) return current;
    return ItemOf(!CurrentSideIsOdd(), item).LayoutCode() == current ? current : CDecorationText::kSeveralParts;
}

void CPageDecoMan::RegSystem(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(0);
    CDocumentModel* model = GetDocumentModel(control_);
    if (!HasItems() || model == nullptr || model->GetTextStores() == nullptr || effective_ == nullptr) return;
    const CDecoCharFormat format = DecorationFormat();
    const bool oddEven = (flags_ & kOddEven) != 0;
    // The texts are written through scratch stores of the document, which no undo step keeps.
    const CUndoSuspension suspension(control_.GetUndoJournal());
    for (size_t i = 0; i < items_.size(); ++i) {
        const bool oddKey = i < kItemCount;
        const size_t item = i % kItemCount;
        if (!oddKey && !oddEven) break;
        // Odd and even pages alike keep the side the host worked on under the odd keys.
        const CHeaderSetup& setup = oddEven ? *items_[i] : ItemOf(CurrentSideIsOdd(), item);
        CDecorationText text;
        setup.PutText(text);
        text.SetAlignment(SharedLayoutCode(item));
        CHeaderFooterRecord placement{};
        placement.Visible = setup.Visible() ? 1 : 0;
        placement.Margin = kNotApplicable;
        placement.DecoValue16 = kNotApplicable;
        if (item == kFoot) {
            placement.DecoValue16 = margins_[kBottomMargin] - setup.Margin();
        } else if (item == kLeft) {
            placement.DecoValue16 = margins_[kLeftMargin] - setup.Margin();
        } else {
            placement.Margin = setup.Margin();
        }
        std::u16string path(kPageDecorationKey);
        path += kItemKeys[i];
        if (SaveDecorationToRegistry(path, text, placement, format, *model->GetTextStores()) == 0) return;
    }
    std::vector<uint8_t> attributes(CTextAttrRecord::kSize);
    format.Attrs.WriteBytes(attributes.data());
    if (!WriteUserBytes(kPageDecorationKey, u"AttrInfo", std::move(attributes))) return;
    // The order a new document's decorations are read back in: odd and even apart, deal, unit.
    std::vector<uint8_t> common = {static_cast<uint8_t>(oddEven ? 1 : 0), static_cast<uint8_t>((flags_ & kDeal) != 0 ? 1 : 0),
                                   static_cast<uint8_t>(Unit(kMarginUnitShift))};
    if (!WriteUserBytes(kPageDecorationKey, u"CommonInfo", std::move(common))) return;
    // The font is kept as far as its writes go; the decorations are kept whatever they give.
    static_cast<void>(WriteFontToRegistry());
    result.SetBool(1);
}

}  // namespace vlk
