#pragma once
// One decoration item of the page-decoration setup (IHeaderSetup, page_deco_man.h): the head,
// foot, left or right text of one page side, whether it shows, its margin (0.01 mm from its
// paper edge) with the two ranges the margin may take, and its text in a left, a centre and a
// right part with the layout code of a single part (0 free, 1 centre only, 2 right only). A
// value object: its owner fills it from a decoration record and reads it back when it applies
// or keeps the decorations.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace vlk {

class CDecorationText;

// The ranges of the margin in 0.01 mm: `Mode` false the first pair, true the second.
struct HeaderMarginBounds {
    int32_t lower = 0;
    int32_t upper = 0;
};

class CHeaderSetup final : public kelto::CAutomationObject<CHeaderSetup> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from header_setup.members

    enum class TextPart : uint8_t { kLeft, kCenter, kRight };

    void SetBounds(const HeaderMarginBounds& first, const HeaderMarginBounds& second) { bounds_ = {first, second}; }
    void SetMargin(int32_t margin) { margin_ = margin; }
    int32_t Margin() const { return margin_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool Visible() const { return visible_; }
    // A part; none when it is empty.
    const std::optional<std::u16string>& Text(TextPart part) const { return texts_[static_cast<size_t>(part)]; }
    void SetText(TextPart part, std::u16string_view text);
    // The parts and layout code of a split decoration text, and back: the parts given and the
    // code the parts call for (1 a centre part alone, 2 a right part alone, else 0).
    void TakeText(const CDecorationText& text);
    void PutText(CDecorationText& text) const;
    int32_t PartCount() const;
    // The layout code the parts call for, as PutText gives it.
    uint8_t LayoutCode() const;
    // Every value of another item (the even side made a copy of the odd one).
    void CopyValuesFrom(const CHeaderSetup& other);

    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Millimetres; a put keeps value × 100 truncated toward zero.
    void GetMargin(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMargin(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A part, empty when there is none; an empty string put removes it.
    void GetLeftText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLeftText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCenterText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCenterText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRightText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRightText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetMarginMax(Mode), GetMarginMin(Mode): the bound in whole millimetres, rounded up.
    void GetMarginMax(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMarginMin(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    void GetPart(TextPart part, kelto::CMacroValue& result) const;
    void PutPart(TextPart part, const kelto::CMacroArgs& args);
    const HeaderMarginBounds& BoundsOf(const kelto::CMacroArgs& args) const;

    bool visible_ = false;
    int32_t margin_ = 0;
    std::array<HeaderMarginBounds, 2> bounds_{};
    std::array<std::optional<std::u16string>, 3> texts_;
};

// A bound in 0.01 mm as whole millimetres, rounded up.
int32_t MillimetresRoundedUp(int32_t hundredths);

}  // namespace vlk
