#pragma once
// The page-decoration setup of the document (IDocument.PageDecoSetup, IPageDecoSetup): what a
// page-decoration dialog works on. Get loads the head, foot, left and right decorations of the
// caret page's page style (GetDocPageDeco those of the document's own page layout) into four
// items per page side (header_setup.h) and a decoration font (font_setup.h, read from the
// user's page-decoration defaults in the registry). The host edits them; Reflect applies them
// to the style or layout they came from, and RegSystem keeps them in the registry as the
// decorations of new documents. The items live from a load until Reflect or the next load.
//
// Each margin is the decoration's distance from its paper edge, with two ranges it may take
// (the page-grid calculator's bounds of the decoration, platform/print/page_setup_block.h);
// a page margin narrower than a range's upper end is widened to it, and Reflect stores the
// widened margins. Every method answers false on failure and raises nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/styles/header_footer_record.h"
#include "platform/com/unknown.h"

namespace vlk {

class CDocTextStores;
class CDocumentModel;
class CFontSetup;
class CHeaderSetup;
class CVireonControl;
struct CDecoCharFormat;
struct CDocPageLayout;
struct FontSetupValues;

class CPageDecoMan final : public kelto::CAutomationObject<CPageDecoMan, CLiveControlDispatchPart<CPageDecoMan>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from page_deco_man.members

    // Flag bits: odd and even pages differ, their decorations shown on both sides (deal), the
    // odd/even state at the load, the caret's page is an odd one, the margin unit (bits 12-15),
    // the character-size unit (bits 16-19), the page split left/right or top/bottom.
    static constexpr uint32_t kOddEven = 1u << 0;
    static constexpr uint32_t kDeal = 1u << 1;
    static constexpr uint32_t kOddEvenAtLoad = 1u << 2;
    static constexpr uint32_t kOddPage = 1u << 3;
    static constexpr uint32_t kMarginUnitShift = 12;
    static constexpr uint32_t kCharSizeUnitShift = 16;
    static constexpr uint32_t kUnitMask = 0xF;
    static constexpr uint32_t kSplitLeftRight = 1u << 20;
    static constexpr uint32_t kSplitTopBottom = 1u << 21;

    // The items of a page side, in this order.
    enum Item : uint8_t { kHead, kFoot, kLeft, kRight };
    static constexpr size_t kItemCount = 4;

    explicit CPageDecoMan(CVireonControl& control);
    ~CPageDecoMan() override;
    CPageDecoMan(const CPageDecoMan&) = delete;
    CPageDecoMan& operator=(const CPageDecoMan&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    uint32_t Flags() const { return flags_; }

    // Get: the decorations of the caret page's page style (the document's page layout for a
    // page of none); GetDocPageDeco: those of the document's page layout.
    void Get(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDocPageDeco(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (page_deco_man_reflect.cpp) The items, the (widened) margins and the font applied to the
    // style or layout loaded, in one undo step, and the document laid out again; the items are
    // let go. False without items, or when the layout refuses the margins (nothing changes).
    void Reflect(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (page_deco_man_registry.cpp) The items and the font kept as the user's page-decoration
    // defaults; false without items or when a write fails.
    void RegSystem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Items of the current page side; nothing without items.
    void GetHead(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFoot(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The decoration font; nothing before the first load.
    void GetFontSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDeal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDeal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOddEven(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOddEven(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Units 0 to 15; a put of another value is held to that range.
    void GetMarginUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMarginUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharSizeUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharSizeUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The page margins of the loaded style or layout: top, bottom, left, right, centre.
    enum Margin : uint8_t { kTopMargin, kBottomMargin, kLeftMargin, kRightMargin, kCenterMargin };

    // The decorations of style `styleId` (0: the document's page layout) loaded; false, with
    // no items, when the style or the stores cannot be had or memory runs out.
    bool Load(bool caretPageStyle);
    void FillItems(const CDocPageLayout& effective, const std::array<CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount>& withAllShown);
    void ReleaseItems();
    bool HasItems() const { return items_[0] != nullptr; }
    // Item `item` of the odd (true) or even side.
    CHeaderSetup& ItemOf(bool odd, size_t item) const { return *items_[(odd ? 0 : kItemCount) + item]; }
    bool CurrentSideIsOdd() const { return (flags_ & kOddPage) != 0; }
    void GetItem(size_t item, kelto::CMacroValue& result);
    void SetFlag(uint32_t bit, bool on) { flags_ = on ? flags_ | bit : flags_ & ~bit; }
    uint32_t Unit(uint32_t shift) const { return (flags_ >> shift) & kUnitMask; }
    void SetUnit(uint32_t shift, int32_t value);

    // ---- page_deco_man_registry.cpp ----
    // The font's values written under the page-decoration key; false when one fails.
    [[nodiscard]] bool WriteFontToRegistry() const;
    // The decoration font read from the page-decoration key (all defaults when one value is
    // missing or names no font), its character-size unit into the flags.
    void ReadFontFromRegistry();
    // The character format the decoration texts are written with: the font's size, ratios and
    // fonts, on the loaded page.
    CDecoCharFormat DecorationFormat() const;
    // The layout code the texts of an item take: the current side's, or with odd and even
    // pages differing the one both sides' items share (0 when they do not agree).
    uint8_t SharedLayoutCode(size_t item) const;

    // ---- page_deco_man_reflect.cpp ----
    // The loaded style's or layout's record rebuilt with the margins and the items, checked
    // and stored; false when refused.
    [[nodiscard]] bool StoreRecord(CDocumentModel& model);
    // Each item's text into its record's store, written with the format.
    [[nodiscard]] bool WriteTexts(CDocumentModel& model, const CDecoCharFormat& format);
    // The frames anchored in the loaded texts whose anchors the new texts no longer hold,
    // deleted.
    void DeleteDroppedFrames(CDocumentModel& model);

    CVireonControl& control_;
    CLiveControlRef live_;
    // Odd side head, foot, left, right, then the even side's; each held through itemRefs_.
    std::array<CHeaderSetup*, 2 * kItemCount> items_{};
    std::array<plat::ComPtr<kelto::CDispatchPart>, 2 * kItemCount> itemRefs_;
    CFontSetup* font_ = nullptr;  // held through fontRef_
    plat::ComPtr<kelto::CDispatchPart> fontRef_;
    // What the load read: the style (0 the document's page layout), its nine decoration
    // records (distances moved to the printable area), its margins and the frames anchored in
    // its decoration texts.
    uint16_t styleId_ = 0;
    std::unique_ptr<CDocPageLayout> effective_;  // the page layout with the style over it
    std::array<CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount> records_{};
    std::array<int32_t, 5> margins_{};
    std::vector<int32_t> anchoredFrames_;
    uint32_t flags_ = 0;
};

// The decoration records, in odd-side then even-side item order (head, foot, left, right).
inline constexpr std::array<size_t, 2 * CPageDecoMan::kItemCount> kDecorationItemRecords = {
    CHeaderFooterRecord::kOddTop,  CHeaderFooterRecord::kOddBottom,  CHeaderFooterRecord::kOddLeft,  CHeaderFooterRecord::kOddRight,
    CHeaderFooterRecord::kEvenTop, CHeaderFooterRecord::kEvenBottom, CHeaderFooterRecord::kEvenLeft, CHeaderFooterRecord::kEvenRight,
};

// The frames that the frame anchors in a decoration store name, in text order.
std::vector<int32_t> FramesAnchoredIn(const CDocTextStores& stores, int16_t storeId);

}  // namespace vlk
