#pragma once
// The document's page setup as automation objects (IDocument.PageSetup): the page layout the
// document has stored, read when the object is made. `__Initialize` keeps that copy (it is
// already held); `__StartPageNumber` is its first page number; `__PageDecos` gives the nine page
// decorations (0 the page number, 1/2 head, 3/4 right, 5/6 foot, 7/8 left), each with its
// `__Position`: 0 when the decoration is not shown, else its position code.

#include <array>
#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace vlk {

class CVireonControl;
struct CDocPageLayout;

inline constexpr size_t kPageDecorationCount = 9;

class CPageDecoObject final : public kelto::CAutomationObject<CPageDecoObject> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from page_deco_object.members

    explicit CPageDecoObject(int16_t position) : position_(position) {}

    void GetPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int16_t position_;
};

class CPageDecosObject final : public kelto::CAutomationObject<CPageDecosObject> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from page_decos_object.members

    explicit CPageDecosObject(const std::array<int16_t, kPageDecorationCount>& positions) : positions_(positions) {}

    // Item(index 0 to 8): the decoration; the missing-element error for any other index.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::array<int16_t, kPageDecorationCount> positions_;
};

class CPageSetupObject final : public kelto::CAutomationObject<CPageSetupObject> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from page_setup_object.members

    explicit CPageSetupObject(const CDocPageLayout& layout);

    void Initialize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStartPageNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageDecos(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t startPageNumber_ = 1;
    std::array<int16_t, kPageDecorationCount> positions_{};
};

// The document page layout's decoration position codes: for the page number its stored position
// + 1, head 1, foot 2, left 3, right 4; 0 for a decoration not shown.
std::array<int16_t, kPageDecorationCount> PageDecorationPositions(const CDocPageLayout& layout);

// A page setup object of the control's stored page layout; null when the layout cannot be read.
CPageSetupObject* MakePageSetupObject(CVireonControl& control);

}  // namespace vlk
