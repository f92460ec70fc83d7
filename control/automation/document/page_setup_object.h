#pragma once
// The document's page setup as automation objects (IDocument.PageSetup): one object per
// document object, made on the first read and kept. Its properties show a working copy of the
// document page layout, read again before every getter unless `__Initialize` holds it (until
// `__End`); they are read-only views. Changes go through the bulk members, which rebuild a
// fresh copy and store it in the style sheet: `__SetDocumentFootNote`, `SetDocumentOption`,
// `ItemValue`, `InternalStyleData`, `RegRecordStyle`, `__PaperName`, `PageNumberDecoration`, and
// `Reflect`, which stores the working copy. `__SetDocumentStyle` rebuilds the working copy from
// all the page's settings at once, for `Reflect` to apply. `__PageDecos` gives the nine page
// decorations (page_decos_object.h), filled by `__Initialize` (or from the stored layout on
// each read while the copy is not held). The document's own object stands for the document's
// layout: its `StyleName` is empty, `Delete` answers false and a rename is ignored. An object of
// the system file's page setups (page_setups_object.h) stands for a named entry of their list:
// it loads and stores that entry, its changes lay nothing out again, and `StyleName` and
// `Delete` rename and remove the entry.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/page_decos_object.h"
#include "control/automation/document/page_setup_values.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CDocTextStores;
class CFontSetup;
class CPageSetupList;
class CPageSetupsObject;
class CVireonControl;
struct CDocPageLayout;

// The result of a store that the style sheet refused.
inline constexpr int32_t kPageSetupStoreFailed = 0x10109C5;

class CPageSetupObject final
    : public kelto::CAutomationObject<CPageSetupObject, CLiveControlDispatchPart<CPageSetupObject>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from page_setup_object.members

    explicit CPageSetupObject(CVireonControl& control);
    // The object of the list's entry of the name, a member of the collection.
    CPageSetupObject(CVireonControl& control, CPageSetupList& list, std::u16string_view name,
                     CPageSetupsObject& collection);
    ~CPageSetupObject() override;
    CPageSetupObject(const CPageSetupObject&) = delete;
    CPageSetupObject& operator=(const CPageSetupObject&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The collection lets the member go: it stays an orphan whose entry is gone; with
    // `listGone` the list itself goes too, and every load and store finds nothing.
    void Orphan(bool listGone);
    // The name of a list entry's object (empty for the document's own).
    const std::u16string& EntryName() const { return name_; }

    // Loads the working copy and holds it; `__End` lets every getter read the stored layout again.
    void Initialize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void End(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The document object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStartPageNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageDecos(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The font settings (font_setup.h) of the body, the footnotes and the page number, each one
    // object for this object's life, filled from the layout by __Initialize.
    void GetFont(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFootnoteFont(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageNumberFont(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The plain fields (page_setup_values.h). Every getter answers nothing when the layout
    // cannot be read.
#define VLK_DECLARE_PAGE_SETUP_GETTER(handler, value) void handler(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    VLK_PAGE_SETUP_LENGTHS(VLK_DECLARE_PAGE_SETUP_GETTER)
    VLK_PAGE_SETUP_SWITCHES(VLK_DECLARE_PAGE_SETUP_GETTER)
    VLK_PAGE_SETUP_NUMBERS(VLK_DECLARE_PAGE_SETUP_GETTER)
#undef VLK_DECLARE_PAGE_SETUP_GETTER
    void GetCharSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);          // points
    void GetFootNotePosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);  // from 1
    void GetFootNoteNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);    // from 1
    void GetBlock2ColumnGap(kelto::CMacroArgs& args, kelto::CMacroValue& result);   // 0 without blocks
    void GetBlock3ColumnGap(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHeadForbiddenChar(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTailForbiddenChar(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The character grid (ComputePageGrid).
    void GetLinePitch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharPitch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBlock2CharCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBlock3CharCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBlock2CharPitch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBlock3CharPitch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The entry's name: a rename must be of 1 to 32 units (LastError 0x10109FB), not taken
    // (0x10109F6); Delete removes the entry and answers whether the list had it;
    // xvlMakeFontInformation fills the font objects and decorations from the entry, 0. The
    // document's own layout has no name: a rename is ignored, Delete answers false and
    // xvlMakeFontInformation nothing.
    void GetStyleName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyleName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void MakeFontInformation(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- Changes (page_setup_changes.cpp) ----
    // The paper's name ("A4", "B5", ...; empty for a paper of no name). Put: a fresh copy takes
    // the paper named (its print block and its size, page_setup_arguments.h) and is stored at
    // once, without a new pagination; a name of no paper changes nothing.
    void GetPaperName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPaperName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The layout record as an array of its 5280 bytes (indexes 0 to 5279). Put: RegRecordStyle
    // stores the bytes (1, or 0 when the style sheet refuses them), without a new pagination;
    // InternalStyleData stores and applies them (Reflect's result). The decoration texts stay
    // the document's own whatever store ids the bytes name. An array of another size raises the
    // invalid-call error and changes nothing.
    void GetRegRecordStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The page-number decoration's text (empty when it has none). Put: stored with a fresh copy,
    // and the document laid out again from the caret's page.
    void GetPageNumberDecoration(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPageNumberDecoration(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRegRecordStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutInternalStyleData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The font names of the body: "JapaneseFont", "KanaFont", "RomanFont", "NumericFont". Put: a
    // fresh copy takes each of those keys given and "HeadForbiddenChar", "TailForbiddenChar",
    // "BasePosition" (from 1) and "IndentColumn", then is applied.
    void GetItemValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutItemValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (__FootNote, __FootNoteMargin in mm, __FootNotePosition and __FootNoteNumber from 1).
    void SetDocumentFootNote(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (AutoExpand, RomanFont, ParenOverlap, PackingMode), then applied. RomanFont true makes the
    // roman font follow the Japanese font; false replaces such a roman font by "Times New Roman".
    void SetDocumentOption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Stores the working copy, lays the document out again from the caret's page and redraws:
    // 0, or kPageSetupStoreFailed when the style sheet refuses it (the document is unchanged).
    void Reflect(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- The whole page layout (page_setup_document_style.cpp) ----
    // The 52 settings of a page in their interface order (lengths in millimetres): a fresh copy
    // of the stored layout rebuilt from them through the page-grid calculator, with the fonts of
    // the three font objects and the decorations of `__PageDecos`, becomes the working copy (the
    // hold released); the document is not changed until `Reflect`. True when the copy differs
    // from the working copy it replaced. A setting not given keeps the stored one.
    void SetDocumentStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The working copy: read again from the style sheet unless held; null when it cannot be read.
    const CDocPageLayout* WorkingCopy();
    // A fresh copy of the stored layout into `out`; false when it cannot be read.
    [[nodiscard]] bool LoadFreshCopy(CDocPageLayout& out) const;
    // The apply step: the record stored and the document laid out and drawn again, bracketed by
    // xvlWaitGuidance 1 and 0; 0 or kPageSetupStoreFailed.
    int32_t Apply(const CDocPageLayout& record, const std::u16string* pageNumberText = nullptr);
    // The text stores the layout's decoration texts are in: the list's for a list entry, else
    // the document's; null when there are none.
    const CDocTextStores* LayoutStores() const;
    // The page-number decoration's text of a layout (empty when it has none); none without
    // text stores.
    std::optional<std::u16string> PageNumberText(const CDocPageLayout& layout) const;
    // The record stored with `text` as its page-number text; false when refused.
    [[nodiscard]] bool StoreWithPageNumberText(const CDocPageLayout& record, std::u16string_view text);
    // The working copy goes back to following the stored layout.
    void ForgetRebuiltCopy() {
        rebuilt_ = false;
        rebuiltPageNumberText_.reset();
    }
    // Lays the document out again from the caret's page and redraws the sheets and the view.
    void RefreshDocument();
    // The record stored in the style sheet as a step of its own; false when refused.
    [[nodiscard]] bool Store(const CDocPageLayout& record);
    // A member without a result whose layout was not stored raises the illegal-call error
    // with LastError kPageSetupStoreFailed, so that the refusal is not taken for success.
    void RequireStored(bool stored);
    // A layout from the bytes of an array argument, keeping the document's own decoration
    // stores; the invalid-call error for an array of another size or a value that is no byte,
    // null when the stored layout cannot be read.
    std::unique_ptr<CDocPageLayout> LayoutFromBytes(const kelto::CMacroValue& value);

    // The font settings object of a part of the layout, made on first use; the out-of-memory
    // error when it cannot be made.
    enum class FontPart : uint8_t { kBody, kFootnote, kPageNumber };
    CFontSetup& FontObject(FontPart part);
    void FillFontObjects(const CDocPageLayout& layout);
    // The decorations object, made on first use; the out-of-memory error when it cannot be made.
    CPageDecosObject& DecosObject();

    bool IsListEntry() const { return named_; }

    CVireonControl& control_;
    CLiveControlRef live_;
    // A list entry's object: the list (null once it is gone), the entry's name and the
    // collection that made it (null once it let the object go).
    bool named_ = false;
    CPageSetupList* list_ = nullptr;
    std::u16string name_;
    CPageSetupsObject* collection_ = nullptr;
    std::unique_ptr<CDocPageLayout> record_;
    bool held_ = false;
    // The working copy as __SetDocumentStyle rebuilt it, waiting for Reflect; with the new
    // page-number text when that changed.
    bool rebuilt_ = false;
    std::optional<std::u16string> rebuiltPageNumberText_;
    bool fontsFilled_ = false;
    std::array<CFontSetup*, 3> fonts_{};  // each held through fontRefs_
    std::array<plat::ComPtr<kelto::CDispatchPart>, 3> fontRefs_;
    CPageDecosObject* decos_ = nullptr;  // held through decosRef_
    plat::ComPtr<kelto::CDispatchPart> decosRef_;
};

}  // namespace vlk
