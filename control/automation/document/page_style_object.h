#pragma once
// One page style shown to a host (IPageStyle): the scratch object of a page styles collection
// (page_styles_object.h). The collection loads the style a host asks for into it and hands it
// out, so every reference taken from one collection shows the style loaded last. Its
// properties are read-only views of the loaded record; the font object (font_setup.h) and the
// nine decorations (page_decos_object.h) are filled from it at each load, and the collection's
// Change reads them back.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/page_decos_object.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CFontSetup;
class CVireonControl;
struct CPageLayoutStyle;

// The plain fields, one line each: X(handler, value of `style`). Lengths in millimetres:
#define VLK_PAGE_STYLE_LENGTHS(X)                            \
    X(GetPaperWidth, style.PaperWidth)                       \
    X(GetPaperHeight, style.PaperHeight)                     \
    X(GetTopMargin, style.TopMargin)                         \
    X(GetBottomMargin, style.BottomMargin)                   \
    X(GetLeftMargin, style.LeftMargin)                       \
    X(GetRightMargin, style.RightMargin)                     \
    X(GetCenterMargin, style.CenterMargin)                   \
    X(GetHyphenationMargin, style.Body.HyphenationMargin)    \
    X(GetBlockColumnGap, style.ColumnGaps[0])

// Shorts.
#define VLK_PAGE_STYLE_SWITCHES(X)                           \
    X(GetColumnType, style.Body.ColumnType == 1 ? 1 : 0)     \
    X(GetSpreadPrint, style.SpreadPrint)                     \
    X(GetJustification, style.Body.LineJustify)              \
    X(GetWordwrap, style.Body.Wordwrap)                      \
    X(GetHyphenation, style.Body.Hyphenation)                \
    X(GetAbhesion, style.Body.Abhesion)                      \
    X(GetJESpace, style.Body.JESpace)                        \
    X(GetForbiddenMode, style.Body.ForbiddenMode)            \
    X(GetHangingMode, style.Body.HangingMode)                \
    X(GetParenOverlap, style.Body.ParenOverlap)              \
    X(GetBasePosition, style.Body.BasePosition)              \
    X(GetAutoExpand, style.AutoExpand)                       \
    X(GetBlockColumnLine, style.BlockColumnLine)             \
    X(GetPackingMode, style.Body.PackingMode != 0 ? 1 : 0)   \
    X(GetTabUnit, style.Body.TabUnit != 0 ? 0 : 4)

// Longs.
#define VLK_PAGE_STYLE_NUMBERS(X)                                        \
    X(GetTextFlow, style.TextFlow + 1)                                   \
    X(GetStartPage, style.StartPage + 1)                                 \
    X(GetDoublePrint, style.DoublePrint == 3 ? 0 : style.DoublePrint)

class CPageStyleObject final
    : public kelto::CAutomationObject<CPageStyleObject, CLiveControlDispatchPart<CPageStyleObject>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from page_style_object.members

    // The font object and the decorations are made with the style; the out-of-memory error when
    // they cannot be.
    explicit CPageStyleObject(CVireonControl& control);
    ~CPageStyleObject() override;
    CPageStyleObject(const CPageStyleObject&) = delete;
    CPageStyleObject& operator=(const CPageStyleObject&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }

    // A style loaded: its record, id and name; the font object and decorations refilled.
    void Load(const CPageLayoutStyle& record, uint16_t id, std::u16string_view name);
    // Only the record (the id and name stay), the font object and decorations refilled.
    void LoadRecord(const CPageLayoutStyle& record);
    void SetId(uint16_t id) { id_ = id; }
    void SetName(std::u16string_view name) { name_ = name; }

    const CPageLayoutStyle& Record() const { return *record_; }
    uint16_t Id() const { return id_; }
    const std::u16string& Name() const { return name_; }
    // What the host set on the font object and the decorations.
    const CFontSetup& Font() const { return *font_; }
    PageDecoSet Decorations() const { return decos_->Values(); }

    void GetFont(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageDecos(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStyleId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The name; an empty string for a style of no name.
    void GetStyleName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPaperName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
#define VLK_DECLARE_PAGE_STYLE_GETTER(handler, value) void handler(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    VLK_PAGE_STYLE_LENGTHS(VLK_DECLARE_PAGE_STYLE_GETTER)
    VLK_PAGE_STYLE_SWITCHES(VLK_DECLARE_PAGE_STYLE_GETTER)
    VLK_PAGE_STYLE_NUMBERS(VLK_DECLARE_PAGE_STYLE_GETTER)
#undef VLK_DECLARE_PAGE_STYLE_GETTER
    // Millimetres when the tab unit byte is set, else the stored count.
    void GetTabWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The character grid (page_setup_values.h).
    void GetCharCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharPitch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLinePitch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The block forms: gaps in millimetres (0 without the form), pitches and counts.
    void GetBlock2CharGap(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBlock3CharGap(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBlock2CharPitch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBlock3CharPitch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBlock2CharCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBlock3CharCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CLiveControlRef live_;
    std::unique_ptr<CPageLayoutStyle> record_;
    uint16_t id_ = 0;
    std::u16string name_;
    CFontSetup* font_ = nullptr;  // held through fontRef_
    plat::ComPtr<kelto::CDispatchPart> fontRef_;
    CPageDecosObject* decos_ = nullptr;  // held through decosRef_
    plat::ComPtr<kelto::CDispatchPart> decosRef_;
};

}  // namespace vlk
