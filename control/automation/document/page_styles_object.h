#pragma once
// The document's page styles as a host sees them (IDocument.PageStyles, IPageStyles): the named
// page-layout styles of the document's style sheet. The collection owns one page style object
// (page_style_object.h), a scratch: Item and SetPageStylebyID load the style asked for into it
// and hand it out. Its id 0 stands for the document's own page layout, the style of every page
// that has none of its own.
//
// Results are long codes (0 success) and nothing is raised. The members that belong to the
// system file's styles (RemoveAll, Load, Save, GetDocStyleFromFile) answer an empty value here;
// the copy between the document and the system file (AddSys_Doc) is not built yet.

#include <cstdint>
#include <optional>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CLayoutStyleSheet;
class CPageStyleObject;
class CVireonControl;

// Change refused by the layout (a ruled-table row would no longer fit, or no room for text).
inline constexpr int32_t kPageStyleChangeRefused = 0x1011263;
// Remove of a style that a laid-out page uses.
inline constexpr int32_t kPageStyleInUse = 0x1011261;
// Remove of a position or name that finds no style.
inline constexpr int32_t kPageStyleNotFound = 0x10109FE;

class CPageStylesObject final
    : public kelto::CAutomationObject<CPageStylesObject, CLiveControlDispatchPart<CPageStylesObject>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from page_styles_object.members

    // The scratch style is made with the collection; the out-of-memory error when it cannot be.
    explicit CPageStylesObject(CVireonControl& control);
    CPageStylesObject(const CPageStylesObject&) = delete;
    CPageStylesObject& operator=(const CPageStylesObject&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }

    // The document object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item(n from 1 | name): the scratch with that style; 0 or "" the document's page layout
    // (empty name, id 0). A style not found, or an argument of another type, gives nothing.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The name of the style with the id (an empty string for a style of no name); nothing when
    // there is no such style.
    void GetPageStyleNamebyID(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The page style id of the caret's page (0: the document's page layout).
    void GetCaretPageStyleID(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The scratch takes the record of the style with the id (0: the document's page layout),
    // its name and id kept; nothing for an id of no style.
    void SetPageStylebyID(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A new style of the default settings under the name; the scratch takes its id and no name.
    // The sheet's result: 0, -1 a name taken, -2 no memory or a name of more than 32 units.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (page_styles_change.cpp) The scratch's record rebuilt from the 41 settings (a setting not
    // given keeps the scratch's) and stored for the scratch's id under StyleName: 0;
    // kPageStyleChangeRefused when the layout refuses it, 0x10109C5 when the sheet does.
    void Change(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Remove(n from 1 | name): 0; kPageStyleInUse, with nothing removed, while a laid-out page
    // uses the style; kPageStyleNotFound for no such style.
    void Remove(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The style names in sheet order, from index 0.
    void GetNameList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SystemStylesOnly(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (page_styles_overlay.cpp) OverlayPageSet(StartPage, EndPage from 1, modeID 1 or 2): the
    // papers of those pages (the end cut to the last page) print in the mode: 0; 0x10110A4 for a
    // start page not reached or not before the end, 0x10110A9 for pages that begin in one
    // paragraph, else the overlay cursor's refusal (not whole papers, an overlay there, mixed
    // page styles).
    void OverlayPageSet(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CLayoutStyleSheet* Sheet() const;
    // The style a position (from 1) or name argument finds; none for no style or another type.
    std::optional<uint16_t> FindStyle(const kelto::CMacroValue& indexOrName) const;
    // The document's page layout as a style into the scratch; false when it cannot be read.
    bool LoadDocumentLayout(bool keepNameAndId);

    CVireonControl& control_;
    CLiveControlRef live_;
    CPageStyleObject* scratch_ = nullptr;  // held through scratchRef_
    plat::ComPtr<kelto::CDispatchPart> scratchRef_;
};

}  // namespace vlk
