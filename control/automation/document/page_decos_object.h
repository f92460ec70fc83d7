#pragma once
// The nine page decorations of a page setup (IPageDecos, IPageDeco) as plain values: 0 the page
// number, 1/2 head, 3/4 right, 5/6 foot, 7/8 left (odd page first). They are filled from the
// header/footer records of a page layout or page style and written back into them by the owner's rebuild;
// their puts change only the objects.

#include <array>
#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace vlk {

struct CDocPageLayout;
struct CPageLayoutStyle;

inline constexpr size_t kPageDecorationCount = 9;

// One decoration. The position code is 1 head, 2 foot, 3 left, 4 right (0 not shown; for the
// page number its stored position + 1); the margin is in 0.01 mm.
struct PageDecoValues {
    int16_t position = 0;
    int16_t alignment = 0;
    int16_t deal = 0;
    int16_t numeralType = 0;
    int16_t oddEven = 0;
    int32_t initNumber = 0;  // kept by the object only
    int32_t margin = 0;
};

struct PageDecoSet {
    std::array<PageDecoValues, kPageDecorationCount> items{};
    int16_t oddEven = 0;  // odd and even pages differ
};

// The decorations of a page layout or page style, the margins of foot and left ones measured
// from its bottom and left margins.
template <class Layout>
PageDecoSet PageDecorationsOf(const Layout& layout);
// The records of `layout` from `firstArea` (0 with the page number, 1 without it) to 8
// rewritten from the decorations, with the layout's own (new) margins; the texts, formats and
// store ids stay.
template <class Layout>
void WritePageDecorations(const PageDecoSet& decorations, Layout& layout, size_t firstArea = 0);
extern template PageDecoSet PageDecorationsOf(const CDocPageLayout& layout);
extern template PageDecoSet PageDecorationsOf(const CPageLayoutStyle& layout);
extern template void WritePageDecorations(const PageDecoSet& decorations, CDocPageLayout& layout, size_t firstArea);
extern template void WritePageDecorations(const PageDecoSet& decorations, CPageLayoutStyle& layout, size_t firstArea);

class CPageDecoObject final : public kelto::CAutomationObject<CPageDecoObject> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from page_deco_object.members

    PageDecoValues values;

    void GetPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAlignment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAlignment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Millimetres; a put keeps value × 100 truncated toward zero.
    void GetMargin(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMargin(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDeal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDeal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNumeralType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNumeralType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInitNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutInitNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOddEven(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOddEven(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CPageDecosObject final : public kelto::CAutomationObject<CPageDecosObject> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from page_decos_object.members

    // The nine decorations are made with the collection; the out-of-memory error when they
    // cannot be.
    explicit CPageDecosObject(kelto::CDispatchPart* parent);
    CPageDecosObject(const CPageDecosObject&) = delete;
    CPageDecosObject& operator=(const CPageDecosObject&) = delete;

    // The owner going away: Parent answers nothing from then on.
    void DetachParent() { parent_ = nullptr; }

    void SetValues(const PageDecoSet& set);
    PageDecoSet Values() const;

    // Item(index 0 to 8): the decoration; the missing-element error for any other index.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOddEven(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOddEven(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    kelto::CDispatchPart* parent_;
    std::array<CPageDecoObject*, kPageDecorationCount> items_{};  // each held through itemRefs_
    std::array<plat::ComPtr<kelto::CDispatchPart>, kPageDecorationCount> itemRefs_;
    int16_t oddEven_ = 0;
};

}  // namespace vlk
