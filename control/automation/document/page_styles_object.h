#pragma once
// The page styles as a host sees them (IPageStyles): the named page-layout styles of the
// document's style sheet (IDocument.PageStyles), or those the system file keeps outside any
// document (ISystemFile.PageStyles, control/styles/system_page_styles.h), which a host loads
// from and saves to a page-style file. The collection owns one page style object
// (page_style_object.h), a scratch: Item and SetPageStylebyID load the style asked for into it
// and hand it out. Its id 0 stands for the document's own page layout, the style of every page
// that has none of its own; in the system file's collection for its default style (a new
// document's, or the one GetDocStyleFromFile read). AddSys_Doc copies a style from one
// collection's sheet to the other's. A style of the system file shows and takes its fonts as
// the document's font table names them.
//
// Results are long codes (0 success) and nothing is raised. The members that belong to one
// kind answer an empty value in the other (Load, Save, RemoveAll and GetDocStyleFromFile are the
// system file's; GetPageStyleNamebyID, GetCaretPageStyleID and OverlayPageSet the document's).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CFontTable;
class CLayoutStyleSheet;
class CPageStyleObject;
class CSystemPageStyles;
class CVireonControl;
struct CPageLayoutStyle;

// Change refused by the layout (a ruled-table row would no longer fit, or no room for text).
inline constexpr int32_t kPageStyleChangeRefused = 0x1011263;
// Remove of a style that a laid-out page uses.
inline constexpr int32_t kPageStyleInUse = 0x1011261;
// Remove of a position or name that finds no style.
inline constexpr int32_t kPageStyleNotFound = 0x10109FE;
// Results of the system file's page-style file: a save or a load that failed, a file read-only
// or in use.
inline constexpr int32_t kPageStyleSaveFailed = 0x101126A;
inline constexpr int32_t kPageStyleFileLocked = 0x101126B;
inline constexpr int32_t kPageStyleLoadFailed = 0x101126C;

class CPageStylesObject final
    : public kelto::CAutomationObject<CPageStylesObject, CLiveControlDispatchPart<CPageStylesObject>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from page_styles_object.members

    // The document's collection. The scratch style is made with the collection; the
    // out-of-memory error when it cannot be.
    explicit CPageStylesObject(CVireonControl& control);
    // (page_styles_system.cpp) The system file's collection, with page styles of its own and the
    // default style of a new document; null when memory runs out.
    static CPageStylesObject* CreateSystem(CVireonControl& control, kelto::CDispatchPart* parent);
    ~CPageStylesObject() override;
    CPageStylesObject(const CPageStylesObject&) = delete;
    CPageStylesObject& operator=(const CPageStylesObject&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The system file's page styles; null in the document's collection.
    CSystemPageStyles* SystemStyles() const { return system_.get(); }
    // The system file going away: Parent answers nothing from then on.
    void DetachParent() { parent_ = nullptr; }

    // The document object, or the system file object.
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

    // ---- page_styles_system.cpp ----
    // AddSys_Doc(name): the style of the name (the default style when there is none) copied,
    // with copies of its decoration texts, from this collection's sheet to the other kind's
    // under that name: the sheet's add result (0, -1 a name taken, -2 no memory or a bad name).
    void AddSysDoc(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The system file's: RemoveAll removes every page style; Load(FileName, Password) reads the
    // page styles of a page-style file: 0 or kPageStyleLoadFailed (no style left); Save:
    // 0, kPageStyleFileLocked or kPageStyleSaveFailed.
    void RemoveAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Load(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Save(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetDocStyleFromFile(FileName, Password): the system file's default style read from a
    // document file of version 7 or 8 (control/styles/document_page_style.h): 1, or 0 with
    // the default style as it was.
    void GetDocStyleFromFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (page_styles_overlay.cpp) OverlayPageSet(StartPage, EndPage from 1, modeID 1 or 2): the
    // papers of those pages (the end cut to the last page) print in the mode: 0; 0x10110A4 for a
    // start page not reached or not before the end, 0x10110A9 for pages that begin in one
    // paragraph, else the overlay cursor's refusal (not whole papers, an overlay there, mixed
    // page styles).
    void OverlayPageSet(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CPageStylesObject(CVireonControl& control, kelto::CDispatchPart* parent, std::unique_ptr<CSystemPageStyles> system);

    CLayoutStyleSheet* Sheet() const;
    // The document's font table.
    CFontTable* DocumentFonts() const;
    // A style of the sheet as the scratch shows it (its fonts the document's), and back.
    void ToShownFonts(CPageLayoutStyle& style) const;
    void ToSheetFonts(CPageLayoutStyle& style) const;
    // The style a position (from 1) or name argument finds; none for no style or another type.
    std::optional<uint16_t> FindStyle(const kelto::CMacroValue& indexOrName) const;
    // The document's page layout as a style into the scratch (in either kind); false when it
    // cannot be read.
    bool LoadDocumentLayout(bool keepNameAndId);

    CVireonControl& control_;
    CLiveControlRef live_;
    // The system file's collection: its parent, its page styles and its default style (fonts
    // of the document's table).
    kelto::CDispatchPart* parent_ = nullptr;
    std::unique_ptr<CSystemPageStyles> system_;
    std::unique_ptr<CPageLayoutStyle> defaultStyle_;
    bool defaultStyleOwnsTexts_ = false;  // its decoration stores are its own, not the sheet's
    CPageStyleObject* scratch_ = nullptr;  // held through scratchRef_
    plat::ComPtr<kelto::CDispatchPart> scratchRef_;
};

}  // namespace vlk
