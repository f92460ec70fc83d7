#pragma once
// The engine's document: owns every table of one document's contents (text stores, fonts,
// styles, frames, links and the settings of numbering, footnotes and references) and hands them
// out. Most tables are made when the model is opened, the rest on first request; the model also
// makes the area objects through which the other subsystems read a text area.
//
// The model is the top of the control's engine: every subsystem lies below it and none
// includes it. It is what its control owns (IDocumentModel) and what the text store's area
// objects read (ITextDocument); it registers the tables that follow the texts (the mark and
// range tables, the ruled-line grid and cells, the abstract ranges) as dependents of the store
// table as it makes or is given them.

#include <cstdint>
#include <memory>

#include "control/areas/page_style_of_page.h"
#include "common/dispatch/dispatch_part.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/abstract_level_replay.h"
#include "control/document/abstract_range_replay.h"
#include "control/document/summary_replay.h"
#include "control/document/document_field_links.h"
#include "control/document/document_frame_layout.h"
#include "control/document/footnote_page_numbers.h"
#include "control/document/further_doc_parts.h"
#include "control/document/keisen_para_bracket.h"
#include "control/document/link_settings_records.h"
#include "control/document/v5_text_document_bridge.h"
#include "control/fieldhandlers/field_result_texts.h"
#include "control/fileio/doc_element_info.h"
#include "control/fileio/foreign_elements.h"
#include "control/links/page_ref_settings_record.h"
#include "control/frames/client_document.h"
#include "control/textstore/area_descriptor.h"
#include "control/textstore/text_document.h"

namespace vlk {

class CAbstractLevelTable;
class CAbstractRangeTable;
class CAAreaLayout;
class CLinkTableJournal;
class CALayoutManager;
class CDocFrameTable;
struct RecordSerializerDocument;
class CDocLayoutRecords;
class CDocTextStores;
class CDocumentFormatTransfer;
class CFontTable;
class CFootnoteManager;
class CFrameController;
class CFrameObjectLayer;
class CGroupingFileTable;
class CHyperlinkAddressTable;
class CKeisenCellContents;
class CKeisenManager;
class CKeisenRowRules;
class CLayoutStyleSheet;
class IKeisenEditSite;
class IFrameFontObjects;
class IFrameItemEditSite;
class CMergeItemList;
class CNamedRangeTable;
class CNoteTable;
class CNumberingSettings;
class CPageIndexManager;
class CPageRefManager;
class CTextPositionTable;
class CTextRangeTable;
class CTextStore;

class CDocumentModel final : public IDocumentModel, public ITextDocument, public IPageStyleOfPage {
public:
    CDocumentModel();
    ~CDocumentModel() override;
    CDocumentModel(const CDocumentModel&) = delete;
    CDocumentModel& operator=(const CDocumentModel&) = delete;

    // Creates and initialises the tables that every document has; returns the result of the
    // last initialisation. A memory shortage raises the class library's memory exception and
    // leaves the part already built to Close.
    [[nodiscard]] int32_t Open(CVireonControl* control) override;
    // Deletes every owned table.
    void Close();
    // A new document's tables in place of every owned one (Close, then Open on the same control);
    // the document's kept parts and foreign elements go too. A memory shortage raises the class
    // library's memory exception.
    void Clear() override;
    // The pagination cleared and paper 0 laid out.
    void RestartPagination() override;
    // The control's edit root object (a CEditPublic) bound to this model's page layout, text
    // stores and ruled-line paragraph bracket (document_engine.cpp).
    [[nodiscard]] bool RebindEditRoot(IEditRootLink& root) override;
    // The units of the body text.
    int64_t DocumentSize() const override;

    CVireonControl* GetControl() const { return control_; }
    // The frames' embedded items; Open makes the model's control their owner.
    CVlClientDoc* GetClientDoc() override { return &clientDocument_; }
    CDocTextStores* GetTextStores() const override { return textStores_.get(); }
    CFontTable* GetFontTable() const override { return fontTable_.get(); }
    CLayoutStyleSheet* GetStyleSheet() const override { return styleSheet_.get(); }
    // The page-layout style of a page as the layout manager laid it out; 0 without a manager.
    int32_t GetPageStyleNumberOfPage(int32_t page) const override;
    // The document's page layout, made when the model is opened on a control and dropped first
    // when it closes; null for a model without a control.
    CALayoutManager* GetLayoutManager() const { return layoutManager_.get(); }
    CDocFrameTable* GetFrameTable() const { return frameTable_.get(); }
    CFrameObjectLayer* GetFrameObjects() const { return frameObjects_.get(); }
    // The frame controller over the frame table and the page layout; null while there is no
    // layout manager.
    CFrameController* GetFrameController() const override { return frameController_.get(); }
    bool TranslateDrawingKey(const plat::OleMessage& message) override;
    // The editing side of the frame items' commands, kept across openings and handed to every
    // frame controller the model makes.
    void SetFrameItemEditSite(std::unique_ptr<IFrameItemEditSite> site);
    // The maker of the frame styles' font objects, lent to the frame controllers.
    void SetFrameFontObjects(std::unique_ptr<IFrameFontObjects> maker);
    // The pages of the page-reference anchors as the page layout placed them.
    const CPageReferencePages& GetPageReferencePages() const { return footnotePageNumbers_.PageReferences(); }

    // Getters of the tables made on demand: each returns the held table, making it first when
    // none is held and the argument asks for it. A table that cannot be made or initialised
    // gives null and nothing is kept; they never raise an exception.
    //   made when the argument is non-zero:
    CTextRangeTable* GetRangeTable(int32_t create) override;
    CTextPositionTable* GetPositionTable(int32_t create) override;
    CMergeItemList* GetMergeItems(int32_t create);
    CNoteTable* GetNoteTable(int32_t create) override;
    CNamedRangeTable* GetNamedRangeTable(int32_t create) override;
    CGroupingFileTable* GetGroupingFileNames(int32_t create) override;
    CPageIndexManager* GetPageIndexLinks(int32_t create) override;
    CAbstractLevelTable* GetAbstractLevels(int32_t create);
    CHyperlinkAddressTable* GetHyperlinkAddressTable(int32_t create);
    // Whether the last load of the named streams could not read the files the document refers
    // to ("ReferenceFiles"); the load itself succeeded.
    bool ReferencesMissing() const { return referencesMissing_; }
    //   made when the low 16 bits of the argument are 0 (a non-zero low word only asks):
    CFootnoteManager* GetFootnoteSettings(int32_t noCreate) override;
    CNumberingSettings* GetNumberingSettings(int32_t noCreate) override;
    CPageRefManager* GetPageReferSettings(int32_t noCreate) override;
    //   made when the low 16 bits of the argument are exactly 1:
    CAbstractRangeTable* GetAbstractRangeTable(int32_t create) override;
    // Drops the held abstract-range table (when its last group went).
    void DeleteAbstractRangeTable() override;
    ITextDocument* GetTextDocument() override { return this; }
    // The tables that own the links of fields, as the field code reaches them.
    IFieldLinkTables* GetFieldLinkTables() override { return &fieldLinks_; }
    // The summary interface, made on its first request with create 1 and kept for the model's
    // life (a new document keeps it); its status word as the area contexts test it.
    CSmIFace* GetSmIFace(int32_t create) override;
    void ReleaseSmIFace() override;
    CAlAreas* GetAlAreas(int32_t create) override;
    bool TestSummaryStatus(uint32_t mask) const override;
    // The services of the document that the file layer's handlers of foreign formats use, made
    // on first use; null when memory runs out.
    IFormatTransfer* GetFormatTransfer() override;
    // The page numbers shown in place of the results of the main text's page-number fields.
    const IFieldDisplayTexts* GetFieldDisplayTexts(const CTextStore* store) const override;

    // The document's ruled-line manager, made with the model on its control: the ruled-line
    // objects of every text, following the texts as a dependent of the store table.
    CKeisenManager* GetKeisenManager() const { return keisenManager_.get(); }
    // The bracket the edit root puts around line insertions for the manager.
    IParaInsertBracket* GetKeisenParaBracket() { return &keisenParaBracket_; }
    // The document's ruled-line cell contents, when it has them (borrowed: the caller keeps
    // them alive while they are set); a dependent of the store table too.
    CKeisenCellContents* GetKeisenCellContents() const { return keisenCells_; }
    void SetKeisenCellContents(CKeisenCellContents* cells);

    // The text store of an area: kinds 0 and 5 the body, 1 the footnote text, 2 the decoration
    // store that the style sheet names for (B, C), 3 the text of layout-box frame A; null for
    // any other kind and for an area whose store does not exist.
    [[nodiscard]] CTextStore* FindTextStore(const AreaDescriptor& area) override;

    // The area-object factory. Types 0 (the area context of the descriptor's kind, opened),
    // 1 (a text accessor for kinds 0-3, resolved), 2 (an item probe), 4 (a CKeisenOperator of
    // the control) and 5 (a CKeisenSearch of the ruled-line manager) give a CAreaObject that
    // the caller owns and releases; type 3 gives the model's CDocFrameTable. Returns 1 with the
    // object, or 0 with null for any other type, a missing descriptor, an area that cannot be
    // opened, a model not opened for a control (types 4 and 5) or a memory shortage.
    [[nodiscard]] int32_t CreateAreaObject(int32_t type, void*& out, const AreaDescriptor* area) override;

    // ---- The document in a storage (document_storage.cpp) ----

    // The whole sequence of a save and a load, as the control's SaveToStorage and
    // LoadFromStorage run it: 1 or an engine code. The named-stream format of the current
    // layout (format code 6) and the whole document in the record streams (codes 3 and 4) are
    // handled so far; every other format code, a range save and the load of formats only give
    // -32. A whole load sets aside the document's foreign elements
    // (CForeignElements) and every save writes them back; an insertion puts the storage's
    // document in at the caret of the control's edit root object (made when there is none) as a paste
    // does, in one undo step, and answers 1 or the paste's refusal with nothing changed.
    [[nodiscard]] int32_t SaveToStorage(plat::IStorage* storage, int32_t formatCode, uint32_t flags) override;
    [[nodiscard]] int32_t LoadFromStorage(plat::IStorage* storage, int32_t formatCode, uint32_t flags) override;
    [[nodiscard]] int32_t InsertAtCaret(plat::IStorage* storage);
    // The model's own streams in their fixed order: 1 or the first step's engine code. A save
    // step that fails removes the streams it was writing; a load treats an absent stream as an
    // empty part.
    [[nodiscard]] int32_t SaveNamedStreams(plat::IStorage* storage, int32_t formatCode, uint32_t flags);
    [[nodiscard]] int32_t LoadNamedStreams(plat::IStorage* storage, int32_t formatCode, uint32_t flags);
    // The whole document in the record streams (record_stream_body.cpp): 1 or the serializer's
    // code. A save that fails leaves what it wrote for the caller not to commit; a load reads
    // every stream before the document changes, so that a failed read leaves it as it was.
    [[nodiscard]] int32_t SaveRecordStreams(plat::IStorage* storage, int32_t formatCode, uint32_t flags);
    [[nodiscard]] int32_t LoadRecordStreams(plat::IStorage* storage, int32_t formatCode, uint32_t flags);
    // The formats-only load of the record streams: the page setting, the fonts and the link
    // formats of the settings stream; the texts and the style tables stay as they are.
    [[nodiscard]] int32_t LoadRecordStyles(plat::IStorage* storage, int32_t formatCode, uint32_t flags);
    // The formats-only load of the named streams (named_format_load.cpp): the other file's page
    // layout and link settings from its style streams, then its fonts and its text and page
    // styles added to this document's. 1 or the first failing step's code; -32 when its fonts
    // or styles cannot be read or taken.
    [[nodiscard]] int32_t LoadNamedFormats(plat::IStorage* storage, int32_t formatCode, uint32_t flags);

    // The element information of the document's file, with which the document's own streams are
    // stamped: zero until the file object gives the document that of the file it opens or makes.
    void SetElementInfo(const CDocElementInfo& info) { elementInfo_ = info; }
    const CDocElementInfo& GetElementInfo() const { return elementInfo_; }

    // The toolbox, side notes, merge-data name, HTML settings and macros of this document.
    CFurtherDocParts& GetFurtherParts() { return furtherParts_; }
    // The document's macro site (document_macro_site.h), made when there is none with `parent`
    // as its engine's parent (null: the control's document object); null when memory runs out.
    CVireMacrosSite* GetMacroSite(kelto::CDispatchPart* parent);
    CVireMacrosSite* FindMacroSite() const { return furtherParts_.macroSite.get(); }
    void ReleaseMacroSite() override { furtherParts_.macroSite.reset(); }

private:
    // The laid-out area whose table rows a row adjuster fits: the body or footnote text.
    CAAreaLayout* RowAdjustArea(const AreaDescriptor* area) const;
    // Tells the store table which tables follow its stores' text: the held mark and range
    // tables, ruled-line objects and abstract ranges, each in its slot.
    void RegisterDependents();
    // What a whole load replaces goes first: the fonts, the page-reference settings, the kept
    // and foreign parts, the frames and the pagination. 1, or -7 when the figure memories
    // cannot be made anew.
    [[nodiscard]] int32_t ClearForWholeLoad();
    // What a record serializer pass reaches of this document.
    RecordSerializerDocument BindRecordSerializer();
    // HeldOrMade for a table that follows the texts: one just made is registered.
    template <class T, class MakeFn>
    [[nodiscard]] T* HeldOrMadeDependent(std::unique_ptr<T>& held, bool create, MakeFn make);

    CVireonControl* control_ = nullptr;
    std::unique_ptr<CDocTextStores> textStores_;
    std::unique_ptr<CFontTable> fontTable_;
    std::unique_ptr<CLayoutStyleSheet> styleSheet_;
    std::unique_ptr<CDocLayoutRecords> layoutRecords_;  // the sheet's records in the view style stream
    std::unique_ptr<CTextPositionTable> positionTable_;
    std::unique_ptr<CTextRangeTable> rangeTable_;
    std::unique_ptr<CGroupingFileTable> groupingFileNames_;
    CDocumentFrameLayout frameLayout_;  // outlives the frame table that borrows it
    CVireClientDoc clientDocument_;     // the embedded items of the frames; outlives the table too
    CV5TextDocumentBridge v5TextDocument_{*this};  // the version-5 passes' view of the document
    std::unique_ptr<CDocFrameTable> frameTable_;
    std::unique_ptr<CFrameObjectLayer> frameObjects_;
    std::unique_ptr<CMergeItemList> mergeItems_;
    bool referencesMissing_ = false;
    std::unique_ptr<CNoteTable> noteTable_;
    std::unique_ptr<CNamedRangeTable> namedRanges_;
    // The owner of the link tables' undo codes while the model is open; the managers below
    // journal through it.
    std::unique_ptr<CLinkTableJournal> linkJournal_;
    std::unique_ptr<CNumberingSettings> numberingSettings_;
    std::unique_ptr<CPageRefManager> pageReferSettings_;
    std::unique_ptr<CFootnoteManager> footnoteSettings_;
    CDocumentFieldLinks fieldLinks_{*this};
    CFootnotePageNumbers footnotePageNumbers_{*this};  // the page layout's footnote hook
    // the numbering and footnote settings' records, registered while the model is open
    CLinkSettingsRecords linkSettingsRecords_{*this};
    std::unique_ptr<CPageIndexManager> pageIndexLinks_;
    std::unique_ptr<CHyperlinkAddressTable> hyperlinks_;
    // The page-reference settings' record in the edit style stream; registered while open.
    CPageRefSettingsRecord pageRefSettingsRecord_{
        [this](bool create) { return GetPageReferSettings(create ? 0 : 1); }};
    std::unique_ptr<CAbstractRangeTable> abstractRanges_;
    std::unique_ptr<CAbstractLevelTable> abstractLevels_;
    CSmIFace* summary_ = nullptr;  // held through summaryRef_
    plat::ComPtr<kelto::CDispatchPart> summaryRef_;
    CAlAreas* autoLayoutAreas_ = nullptr;  // held through autoLayoutAreasRef_
    plat::ComPtr<kelto::CDispatchPart> autoLayoutAreasRef_;
    // the manager's view of the editing engine and layout, kept for the model's life (it holds
    // only the control); goes after the manager
    std::unique_ptr<IKeisenEditSite> keisenSite_;
    std::unique_ptr<IFrameItemEditSite> frameItemEditSite_;  // outlives the frame controllers it is lent to
    std::unique_ptr<IFrameFontObjects> frameFontObjects_;    // likewise
    CKeisenParaBracket keisenParaBracket_{*this};
    std::unique_ptr<CKeisenManager> keisenManager_;
    CKeisenCellContents* keisenCells_ = nullptr;
    std::unique_ptr<CKeisenRowRules> keisenRowRules_;  // the layout's row rules; outlive the layout manager
    CFieldResultTexts fieldResults_;  // the layout's generated field results; outlive the layout manager
    CDocElementInfo elementInfo_;
    // What the last whole load found in its storage that the engine does not own.
    CForeignElements foreignElements_;
    CFurtherDocParts furtherParts_;
    // Registered with the control's journal while the model is open.
    CAbstractRangeReplay abstractRangeReplay_{*this};
    CAbstractLevelReplay abstractLevelReplay_{*this};
    CSummaryReplay summaryReplay_{*this};
    std::unique_ptr<CALayoutManager> layoutManager_;
    std::unique_ptr<CFrameController> frameController_;  // goes before the manager it borrows
    // Made on first use; goes first, as its edit root object refers to the text stores.
    std::unique_ptr<CDocumentFormatTransfer> formatTransfer_;
};

}  // namespace vlk
