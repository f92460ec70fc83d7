#pragma once
// The layout styles of one document: the document page layout (the page set-up every page uses
// unless a page style overrides it), the named page-layout styles and the named text-layout
// (paragraph) styles, each under a 16-bit id and a unique name, with the built-in ranked text
// styles and the two footnote styles.
//
// The document page layout owns the ten text stores it names (the nine decoration areas and
// the page-number display); each page style owns the nine stores of its decoration records.
// Every change is journaled in the document's undo journal (codes 40 add, 41 remove,
// 42 modify), which the sheet replays. Style names hold at most kMaxStyleNameLength units, the
// most that the style streams keep.
//
// Results: adds give 0 on success, -1 when the name exists in the list, -2 when memory runs out
// (or the name is too long or the ids are used up); the other operations 1 on success and 0
// when the style is missing or the change is refused.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/undo_replay_handler.h"
#include "control/core/shell/vireon_control.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/doc_page_layout_check.h"
#include "control/styles/style_entries.h"

namespace plat {
class IStorage;
class IStream;
}

namespace vlk {

class CDocTextStores;
class CFontTable;
class CIdRemapTable;
class CSegmentStream;
class CStyleNameIndex;
class CTextStore;
class CTextStyleFile;
class CUndoJournal;
class IPrinterNameTarget;
class IV5TextDocument;
struct CStyleStreamReader;

// What is told when the replay of the journal takes the addition of a text style back (the
// style formats collection of the document lets the style's item go).
class ITextStyleRemovalObserver {
public:
    virtual void TextStyleTakenBack(uint16_t id) = 0;

protected:
    ~ITextStyleRemovalObserver() = default;
};

class CLayoutStyleSheet : public IUndoReplayHandler {
public:
    static constexpr int32_t kDecorationAreas = CHeaderFooterRecord::kAreaCount;
    static constexpr int32_t kNoStore = CHeaderFooterRecord::kNoStore;
    static constexpr uint16_t kAnyStyleId = CStyleIdAllocator::kAnyId;
    static constexpr uint16_t kPageStyleIdLimit = 0xFFFF;
    static constexpr uint16_t kTextStyleIdLimit = 65503;
    // The built-in ranked text styles: rank r (1..31) has the id 65534 - r.
    static constexpr uint16_t kFirstRankedId = 65503;
    static constexpr uint16_t kLastRankedId = 65533;
    static constexpr int32_t kRankNameCount = 32;
    static constexpr int32_t kDefaultRankStyleCount = 7;
    static constexpr size_t kMaxStyleNameLength = 32;

    // Journal codes and the "which" byte of their records.
    static constexpr uint32_t kCodeStyleAdded = undo_code::kStyleAdded;
    static constexpr uint32_t kCodeStyleRemoved = undo_code::kStyleRemoved;
    static constexpr uint32_t kCodeStyleModified = undo_code::kStyleModified;
    static_assert(OwnsUndoCodes(UndoCodeOwner::kStyleSheet, kCodeStyleAdded, kCodeStyleModified));
    static constexpr uint8_t kWhichDocLayout = 0;
    static constexpr uint8_t kWhichPageStyle = 1;
    static constexpr uint8_t kWhichTextStyle = 2;

    // State flags.
    static constexpr uint32_t kStylesChanged = 0x1;
    static constexpr uint32_t kRebindDecorationFields = 0x4;
    // Set by initialisation; cleared when the page-number template is first made.
    static constexpr uint32_t kInitialised = 0x8;

    // The two footnote styles, in the order AddFootnoteStyles makes them.
    static constexpr int32_t kFootnoteTextStyle = 0;
    static constexpr int32_t kFootnoteAreaStyle = 1;
    static constexpr std::u16string_view kFootnoteStyleNames[2] = {u"脚注(標準)", u"脚注ｴﾘｱ(標準)"};

    CLayoutStyleSheet();
    virtual ~CLayoutStyleSheet();
    CLayoutStyleSheet(const CLayoutStyleSheet&) = delete;
    CLayoutStyleSheet& operator=(const CLayoutStyleSheet&) = delete;

    // ---- Lifetime ----

    // First initialisation, when the document model is created: borrows the document's text
    // stores, font table and undo journal (the control may be null), reads the document page
    // layout and its default fonts from the registry and makes the page-number display store
    // and the nine decoration stores. Raises the class library's memory exception when a store
    // cannot be made.
    int32_t Attach(CVireonControl* control, CDocTextStores& stores, CFontTable& fonts);
    // What the conversion of header and footer texts of the previous format needs of the
    // document.
    void SetV5TextDocument(IV5TextDocument* document) { v5TextDocument_ = document; }
    // What a new document page layout is checked with before it replaces the present one as a
    // change of its own (none: it is taken unchecked).
    void SetPageLayoutCheck(std::unique_ptr<IDocPageLayoutCheck> check) { pageLayoutCheck_ = std::move(check); }
    // Re-initialisation for a new document in the same control: the page layout from the
    // registry again, every style and store released and the ten stores made anew. 0 when a
    // store cannot be made.
    [[nodiscard]] int32_t Initialise();

    CVireonControl* GetControl() const { return control_; }
    CDocTextStores* GetTextStores() const { return textStores_; }
    CFontTable* GetFontTable() const { return fontTable_; }
    uint32_t GetStateFlags() const { return stateFlags_; }
    int32_t GetRankStyleCount() const { return rankStyleCount_; }

    // ---- Page styles ----

    // The record's nine decoration stores pass to the new entry; when the add fails they are
    // released and the record's store ids set to -1.
    [[nodiscard]] virtual int32_t AddPageStyle(CPageLayoutStyle& record, std::u16string_view name, uint16_t* outId,
                                 uint16_t requestedId);
    // Copies what is asked for (null: not wanted); 0 for a null entry.
    [[nodiscard]] virtual int32_t GetPageStyle(const CPageStyleEntry* entry, uint16_t* outId, CPageLayoutStyle* outRecord,
                                 std::u16string* outName) const;
    [[nodiscard]] int32_t GetPageStyleById(uint16_t id, CPageLayoutStyle* outRecord, std::u16string* outName) const;
    [[nodiscard]] int32_t GetPageStyleByName(std::u16string_view name, uint16_t* outId, CPageLayoutStyle* outRecord) const;
    [[nodiscard]] int32_t GetPageStyleAt(size_t index, uint16_t* outId, CPageLayoutStyle* outRecord, std::u16string* outName) const;
    size_t GetPageStyleCount() const { return pageStyles_ ? pageStyles_->Count() : 0; }
    [[nodiscard]] CPageLayoutStyle* FindPageStyleRecord(uint16_t id) const;
    int32_t GetPageStyleStoreIds(uint16_t id, int16_t (&outIds)[kDecorationAreas]) const;
    // stepOpen 0 opens an undo step before the change is journaled.
    [[nodiscard]] int32_t ModifyPageStyle(uint16_t id, const CPageLayoutStyle* record, std::optional<std::u16string_view> newName,
                            int32_t stepOpen);
    [[nodiscard]] int32_t ModifyPageStyleByName(std::u16string_view name, const CPageLayoutStyle* record,
                                  std::optional<std::u16string_view> newName);
    // Releases the nine stores of the style (outside a replay of the journal, which restores
    // them with their texts on undo).
    [[nodiscard]] int32_t RemovePageStyle(uint16_t id);
    [[nodiscard]] int32_t RemovePageStyleByName(std::u16string_view name);
    // Every page style and its stores, without journaling.
    void ClearPageStyles();
    // A free page-style id, reserved; 1 when one was free.
    [[nodiscard]] int32_t AllocatePageStyleId(uint16_t& outId);

    // ---- Text styles ----

    [[nodiscard]] virtual int32_t AddTextStyle(const CTextLayoutStyle& record, std::u16string_view name, uint16_t* outId,
                                 uint16_t requestedId);
    // As GetPageStyle; a ranked style (id above 65502) gives the display name of its rank.
    [[nodiscard]] virtual int32_t GetTextStyle(const CTextStyleEntry* entry, uint16_t* outId, CTextLayoutStyle* outRecord,
                                 std::u16string* outName) const;
    [[nodiscard]] int32_t GetTextStyleById(uint16_t id, CTextLayoutStyle* outRecord, std::u16string* outName) const;
    [[nodiscard]] int32_t GetTextStyleByName(std::u16string_view name, uint16_t* outId, CTextLayoutStyle* outRecord) const;
    [[nodiscard]] int32_t GetTextStyleAt(size_t index, uint16_t* outId, CTextLayoutStyle* outRecord, std::u16string* outName) const;
    size_t GetTextStyleCount() const { return textStyles_ ? textStyles_->Count() : 0; }
    // The n-th (from 0, in list order) text style of kind 2.
    [[nodiscard]] int32_t GetListedTextStyle(uint32_t n, uint16_t* outId, CTextLayoutStyle* outRecord,
                               std::u16string* outName) const;
    // A copy of the entry (its extension data left out) and its list position; a null entry
    // only tests that the style exists.
    [[nodiscard]] int32_t GetTextStyleEntry(uint16_t id, size_t* outIndex, CTextStyleEntry* outEntry) const;
    [[nodiscard]] int32_t GetTextStyleEntry(std::u16string_view name, size_t* outIndex, CTextStyleEntry* outEntry) const;
    [[nodiscard]] CTextLayoutStyle* FindTextStyleRecord(uint16_t id) const;
    [[nodiscard]] CTextLayoutStyle* FindTextStyleRecordAndName(uint16_t id, const std::u16string** outName) const;
    [[nodiscard]] int32_t ModifyTextStyle(uint16_t id, const CTextLayoutStyle* record, std::optional<std::u16string_view> newName,
                            int32_t stepOpen);
    [[nodiscard]] int32_t ModifyTextStyleByName(std::u16string_view name, const CTextLayoutStyle* record,
                                  std::optional<std::u16string_view> newName);
    [[nodiscard]] int32_t RemoveTextStyle(uint16_t id);
    [[nodiscard]] int32_t RemoveTextStyleByName(std::u16string_view name);
    void ClearTextStyles();
    // The counters of the text styles of kind 2: ordinary ids, and the ranked ids 65503..65533.
    uint32_t GetListedStyleCount() const { return listedStyleCount_; }
    uint32_t GetListedRankedStyleCount() const { return listedRankedStyleCount_; }

    // Built-in styles, made without journaling and without marking the document modified.
    // Both footnote styles, made or updated; 1 when both succeeded.
    [[nodiscard]] int32_t AddFootnoteStyles(uint16_t charHRatio, uint16_t charVRatio, int16_t baseShift, bool keepArea);
    // One footnote style (kFootnoteTextStyle or kFootnoteAreaStyle), made when missing.
    [[nodiscard]] int32_t AddFootnoteStyle(int32_t which, uint16_t charHRatio, uint16_t charVRatio, int16_t baseShift,
                             bool keepArea);
    // Makes sure the ranked style of rank (1..32) exists; 1 with its record, id and display name.
    [[nodiscard]] int32_t AddBuiltinTextStyle(int32_t rank, CTextLayoutStyle* outRecord, uint16_t* outId, std::u16string* outName);
    // The default record of a text style: for a ranked id the style of its rank in the style
    // file that the user's "System\General\File" value "ParagraphStyle" names, its fonts
    // entered in this sheet's font table; when that file cannot give it, a reset record with its
    // indent mode and indents at 0. Any other id gives a reset record.
    void GetBuiltinTextStyleDefault(uint16_t id, CTextLayoutStyle& outRecord) const;
    // "<ランク１>" .. "<ランク３２>"; empty outside 1..32.
    static std::u16string_view RankDisplayName(int32_t rank);
    // The rank of a name "ランク" + one or two full-width digits (1..32), else -1.
    static int32_t RankOfStyleName(std::u16string_view name);
    static bool IsRankStyleName(std::u16string_view name, int32_t& outRank);
    static constexpr uint16_t IdOfRank(int32_t rank) { return static_cast<uint16_t>(kLastRankedId + 1 - rank); }
    static constexpr int32_t RankOfId(uint16_t id) { return kLastRankedId + 1 - id; }
    // The stored name of a ranked style: 0xFFFF and the rank.
    static std::u16string RankPseudoName(int32_t rank);

    // ---- Document page layout ----

    int32_t GetDocPageLayout(CDocPageLayout& out) const;
    const CDocPageLayout& DocPageLayout() const { return docPageLayout_; }
    // Replaces the document page layout; it keeps its own ten stores whatever the record names
    // (the text of a different record-0 store is copied into its own). stepOpen 0 opens an
    // undo step; an equal record with stepOpen 0 changes nothing. A change of its own (stepOpen
    // 0, the journal not suspended) is first checked (SetPageLayoutCheck): a refused record
    // changes nothing and gives 0. Returns 1; 0 also when that text could not be copied (the
    // record is still taken, the page-number template is then empty).
    // The page-number display is rebuilt from the template and start number taken.
    [[nodiscard]] int32_t SetDocPageLayout(const CDocPageLayout& record, int32_t stepOpen);
    // A page style setting the same page; with copyTexts its decoration texts are copies in
    // new stores.
    [[nodiscard]] int32_t DocLayoutToPageStyle(CPageLayoutStyle& out, bool copyTexts);
    // Sends the printer name of the document page layout to a host window; 1 on success.
    [[nodiscard]] int32_t SendPrinterName(IPrinterNameTarget* target) const;
    // Whether the print settings of the page style (of the document page layout for 0 and
    // 0xFFFF) name a printer of their own.
    int32_t UpdatePrinterStatusFlag(uint16_t pageStyleId) const;

    // ---- Queries for saving and the automation objects ----

    // The store of decoration area 1-8 of the document page layout (style id 0 or 0xFFFF) or of
    // a page style; for area 0 the page-number display store, after the first call has made the
    // page-number template (the user's "PgDeco" setting, else "- ? -") and its display; -1 when
    // that fails. -1 for an area outside 0-8 and for a page style the sheet does not hold.
    // A displayId other than 0 asks for the area's page display (MakeAreaPageDisplay): the id
    // itself while that display lives, else -1.
    int32_t GetDecorationStoreId(uint16_t styleId, int32_t area, int32_t displayId = 0);
    // Asks the next GetDecorationStoreId to bind the fields of the decoration texts again to
    // their areas (after a document has been read from the record streams): the page-number
    // display is rebuilt and the fields of the top and bottom texts of the document page
    // layout and of every page style get their widths at the body's character size, without
    // journaling or marking the document modified; the first page layout that fails ends it.
    void RequestDecorationFieldRebind();
    // Makes the page-number display show the number of the page at pageIndex from the first,
    // for drawing that page: firstNumber is the number of the first page (a print's own first
    // number), nullopt the document page layout's start number. Not journaled, and not a
    // change of the document. False when the display cannot be built.
    [[nodiscard]] bool ShowPageNumberOf(int32_t pageIndex, std::optional<int32_t> firstNumber);
    // The page display of decoration area 1-8 of the page style (0: the document page layout)
    // for drawing the page at pageIndex: a copy of the area's text, in a temporary store, whose
    // page-number fields show that page's number (counted as ShowPageNumberOf counts). The
    // area's own text is left as it is, so that the journaled edits of it stay where they were
    // made. The copy's store id, which GetDecorationStoreId gives for the area and that id until
    // ReleaseAreaPageDisplay or the next display of the area; -1 when the text holds no
    // page-number field or the copy cannot be made.
    [[nodiscard]] int32_t MakeAreaPageDisplay(uint16_t styleId, int32_t area, int32_t pageIndex,
                                              std::optional<int32_t> firstNumber);
    // Deletes the page display of decoration area 1-8, if it has one.
    void ReleaseAreaPageDisplay(int32_t area);
    int32_t HasStyleContent() const;
    // Appends the stores of the visible decoration areas 1-8 of the document page layout and of
    // every page style; mode 1 leaves out the areas that PageFlag16 switches off. The count
    // appended.
    [[nodiscard]] int32_t CollectDecorationStores(std::vector<uint16_t>& out, int32_t mode) const;
    // Writes the ten store ids of the document page layout into target, making a store for an
    // id that names none (-1 when none can be made).
    void BindDecorationStores(CDocPageLayout& target);
    [[nodiscard]] int32_t ClearStyleUsedFlags();
    void MarkTextStyleUsed(uint16_t id);
    void MarkAllStylesUsed();
    void MarkPageStyleUsed(uint16_t id);
    // Marks the fonts of the page layout and of every style used; 1 as soon as a mark reports
    // that every font is used.
    [[nodiscard]] int32_t MarkUsedFonts(CFontTable& fonts) const;

    // ---- Style record streams ("PageLayoutStyle", "PageLayoutStyleHeader", "TextLayoutStyle") ----

    // 1, -1 when a stream cannot be made, -3 when writing fails.
    [[nodiscard]] int32_t SaveTextLayoutStyles(plat::IStorage* storage, uint32_t version);
    [[nodiscard]] int32_t SavePageLayoutStyles(plat::IStorage* storage, uint32_t version);
    // Read every style of an attached stream whose name index is read and add them; the sum of
    // the record sizes read, 0 on failure. With format 5 a rank-named style is given its
    // ranked id, the change noted in remap (when given).
    [[nodiscard]] uint32_t LoadTextLayoutStyles(CStyleStreamReader& reader, CIdRemapTable* remap, bool& outRemapped);
    [[nodiscard]] uint32_t LoadPageLayoutStyles(CStyleStreamReader& reader, CSegmentStream* headerStream);
    // Add another document's styles, handing out the map from its ids to the ids here: 1, or
    // -21 (stream version), -129 (a style of the same name with another record), -7 (memory),
    // -32 (other failures). A merge that fails keeps none of the styles it added.
    [[nodiscard]] int32_t MergeTextStyles(plat::IStream* stream, std::unique_ptr<CIdRemapTable>& outRemap,
                            const CIdRemapTable& fontRemap, uint32_t version, bool byNameOnly);
    [[nodiscard]] int32_t MergePageStyles(plat::IStream* stream, plat::IStream* headerStream,
                            std::unique_ptr<CIdRemapTable>& outRemap, const CIdRemapTable& fontRemap);
    // ---- Style transfer (copy and paste) ----

    // Modes of WriteTransferStyles: the styles only, or with the page-number area's text.
    static constexpr int32_t kTransferStyles = 2;
    static constexpr int32_t kTransferStylesAndHeader = 3;
    // Writes the styles whose used flag is set into a transfer storage ("TextLayoutStyle",
    // "PageLayoutStyle" and, when a written page style has header or footer text,
    // "PageLayoutStyleHeader"); with pageStyleId other than 0xFFFF a page style made from the
    // document page layout goes last under that id and the first free name "ﾍﾟｰｼﾞｽﾀｲﾙn". Mode 3
    // adds "Header" when a decoration text of the layout holds text. A stream left without
    // records is taken out again. 1; 0 for another mode or a failed write; -1 when "Header"
    // cannot be made. saveKind is the record format (5 writes ranked styles under their rank
    // names).
    [[nodiscard]] int32_t WriteTransferStyles(plat::IStorage* storage, uint32_t saveKind, int32_t mode, uint16_t pageStyleId);
    // Merge the styles of a transfer storage into this sheet, their fonts mapped through
    // fontRemap, and hand out the map of their ids. Without the stream: an empty map (default
    // -1) and 1, -32 when it cannot be made; else MergeTextStyles' and MergePageStyles' codes
    // (a failed merge keeps none of the styles it added).
    [[nodiscard]] int32_t ReadTransferTextStyles(plat::IStorage* storage, std::unique_ptr<CIdRemapTable>& remapOut,
                                                 const CIdRemapTable& fontRemap, uint32_t saveKind, bool byNameOnly);
    [[nodiscard]] int32_t ReadTransferPageStyles(plat::IStorage* storage, std::unique_ptr<CIdRemapTable>& remapOut,
                                                 const CIdRemapTable& fontRemap, uint32_t saveKind);
    // The name of a page style made for a copy: "ﾍﾟｰｼﾞｽﾀｲﾙ" and the smallest number from 1 that
    // no page style of the sheet has.
    std::u16string MadePageStyleName() const;

    // Keeps the name index of a document's "TextLayoutStyle": 1 (also without the stream), -2,
    // -7.
    [[nodiscard]] int32_t LoadTextStyleIndex(plat::IStorage* storage);
    void ReleaseTextStyleIndex();
    // The style that oldId names in the storage's text styles, when it is a ranked style, made
    // to exist here: 1 with {rank, id}; else 0.
    [[nodiscard]] int32_t FindRankedTextStyle(plat::IStorage* storage, uint16_t oldId, int32_t& outRank, uint16_t& outId);

    // ---- Style streams of the document ----

    // Selections of LoadStyleStreams and SaveStyleStreams.
    static constexpr int32_t kAllStyleStreams = 0;
    static constexpr int32_t kHeaderStreamOnly = 1;
    static constexpr int32_t kPageStylesOnly = 3;
    static constexpr int32_t kTextStylesOnly = 4;
    static constexpr int32_t kHeaderAndPageStyles = 5;

    // 1 when every selected part gave 1, else 0.
    [[nodiscard]] int32_t LoadStyleStreams(plat::IStorage* storage, uint32_t version, int32_t type,
                             CIdRemapTable* textStyleRemap = nullptr);
    [[nodiscard]] int32_t SaveStyleStreams(plat::IStorage* storage, uint32_t version, int32_t type);
    // The document's nine decoration texts ("Header"): 1, -1, -2, -3, -7.
    [[nodiscard]] int32_t LoadHeaderStream(plat::IStorage* storage);
    [[nodiscard]] int32_t SaveHeaderStream(plat::IStorage* storage);
    // Clear the list, then read: 1 (also without the stream), -2 bad data.
    [[nodiscard]] int32_t LoadPageStyleStream(plat::IStorage* storage, uint32_t version, bool withHeader);
    [[nodiscard]] int32_t LoadTextStyleStream(plat::IStorage* storage, uint32_t version, CIdRemapTable* remap = nullptr);

    // ---- Style files (style_sheet_files.cpp) ----

    // Results of LoadStyleFile.
    static constexpr int32_t kStyleFileLoaded = 1;
    static constexpr int32_t kStyleFileUnread = 0;
    static constexpr int32_t kStyleFileWithoutStyles = -1;
    // The text styles of the style file replace the sheet's (the sheet's fonts take in the
    // file's), and the file is kept open until CloseStyleFile or the next load:
    // kStyleFileLoaded. kStyleFileUnread, with the sheet and the file kept before as they were,
    // when the file cannot be read whole. With requireStyles a file that holds no style but
    // ranked ones changes nothing either and is let go: kStyleFileWithoutStyles. In the
    // document's own sheet the replacement cannot be undone: it clears the undo journal and
    // marks the document modified.
    [[nodiscard]] int32_t LoadStyleFile(std::u16string_view path, std::u16string_view password,
                                        bool requireStyles = false);
    // Lets the kept style file go; nothing when none is kept.
    void CloseStyleFile();
    bool HasOpenStyleFile() const;
    // The number of text styles with a ranked id (65503..65533).
    size_t CountRankedTextStyles() const;

    // ---- Undo ----

    // The one observer of taken-back additions (null: none).
    void SetTextStyleRemovalObserver(ITextStyleRemovalObserver* observer) { removalObserver_ = observer; }
    ITextStyleRemovalObserver* GetTextStyleRemovalObserver() const { return removalObserver_; }

    [[nodiscard]] bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override;

protected:
    // This sheet is the one of the document model of its control: the model attaches only its
    // own sheet, to its own store table, which is the document's while the model holds it.
    bool IsDocumentSheet() const;
    // A sheet of its own that keeps a font table of its own (a style file's) in place of a
    // document's.
    void SetFontTable(CFontTable& fonts) { fontTable_ = &fonts; }
    // The text styles of `from` (with its counters) become this sheet's; `from` is left empty.
    void TakeTextStyles(CLayoutStyleSheet& from);
    // What a style-file load does with the styles it read and the file's fonts they name: here
    // their font ids are entered in this sheet's font table.
    virtual void AdoptStyleFileStyles(CLayoutStyleSheet& read, std::unique_ptr<CFontTable> fonts);
    // The kept style file (made on first use); null when it cannot be made.
    CTextStyleFile* StyleFile();
    // LoadStyleFile with the file code's result (file_results.h); *outWithoutStyles (when given)
    // tells a file refused for requireStyles.
    [[nodiscard]] uint16_t ReadStyleFile(std::u16string_view path, std::u16string_view password,
                                         bool requireStyles = false, bool* outWithoutStyles = nullptr);

private:
    bool JournalSuspended() const;
    // The parts of WriteTransferStyles: 1 or 0 (-1 for the "Header" stream).
    [[nodiscard]] int32_t WriteTransferTextStyles(plat::IStorage* storage, uint32_t saveKind);
    [[nodiscard]] int32_t WriteTransferPageStyles(plat::IStorage* storage, uint32_t saveKind, uint16_t pageStyleId);
    [[nodiscard]] int32_t WriteTransferHeader(plat::IStorage* storage);
    // The page-number display store, the template made first when it is still to be made.
    int32_t PageNumberDisplayStoreId();
    // The store id of the area's page display while its store stands, else -1.
    int32_t LiveAreaPageDisplay(int32_t area) const;
    void RebindPendingDecorationFields();
    void MarkDocumentModified() const;
    void BorrowDocument(CVireonControl* control, CDocTextStores& stores, CFontTable& fonts);
    [[nodiscard]] int32_t MakeDocumentStores();
    void ReleaseDocumentStores();
    void ReadRegistryDefaults();
    // The page decorations and margin unit of a new document from the registry.
    void LoadPageDecorationDefaults();
    // When a header or footer text of the document page layout shows document information
    // (a kind-54 field, or a text that cannot be examined), the control's document brings the
    // fields of the header and footer texts up to date; the document's modified bits stay.
    void RefreshDecorationFields();

    // Shared by both kinds of style (style_sheet_styles.cpp).
    template <class Entry>
    [[nodiscard]] int32_t AddStyle(std::unique_ptr<CStyleList<Entry>>& list, std::unique_ptr<Entry> entry, uint16_t* outId,
                     uint16_t requestedId);
    template <class Entry>
    [[nodiscard]] int32_t ModifyStyle(CStyleList<Entry>* list, uint16_t id, const decltype(Entry::record)* record,
                        std::optional<std::u16string_view> newName, int32_t stepOpen);
    template <class Entry>
    [[nodiscard]] int32_t RemoveStyle(std::unique_ptr<CStyleList<Entry>>& list, uint16_t id);
    [[nodiscard]] int32_t AddPageStyleEntry(std::unique_ptr<CPageStyleEntry> entry, uint16_t* outId, uint16_t requestedId);
    [[nodiscard]] int32_t AddTextStyleEntry(std::unique_ptr<CTextStyleEntry> entry, uint16_t* outId, uint16_t requestedId);
    void CountListedStyle(const CTextStyleEntry& entry, int32_t step);
    // A style that a merge added; built-in ranked styles are added without journaling.
    struct MergedStyle {
        uint16_t id;
        bool journaled;
    };
    // What a failed merge does last: removes the styles of the kind (kWhichPageStyle or
    // kWhichTextStyle) that it added, the latest first, each journaled as its addition was, and
    // puts the state flags back.
    void TakeBackMergedStyles(uint8_t which, const std::vector<MergedStyle>& added, uint32_t stateFlags);
    // Runs an internal edit without journaling, putting the document's modified bits back.
    template <class Edit>
    auto WithJournalSuspended(Edit edit);

    // Journal records (style_sheet_journal.cpp): each opens an undo step first when asked to,
    // and drops its last record when a write fails.
    void JournalStyleAdded(uint8_t which, uint16_t id);
    void JournalStyleRemoved(const CPageStyleEntry& entry);
    void JournalStyleRemoved(const CTextStyleEntry& entry);
    void JournalStyleModified(const CPageStyleEntry& entry, bool openStep);
    void JournalStyleModified(const CTextStyleEntry& entry, bool openStep);
    void JournalDocLayoutModified(bool openStep);
    [[nodiscard]] bool OpenJournalStep(bool openStep);
    [[nodiscard]] bool ReplayAdded(CUndoJournal& journal);
    [[nodiscard]] bool ReplayRemoved(CUndoJournal& journal);
    [[nodiscard]] bool ReplayModified(CUndoJournal& journal);

    CVireonControl* control_ = nullptr;
    CDocTextStores* textStores_ = nullptr;
    CFontTable* fontTable_ = nullptr;
    CUndoJournal* journal_ = nullptr;  // registered for the codes 40-42
    IV5TextDocument* v5TextDocument_ = nullptr;
    std::unique_ptr<IDocPageLayoutCheck> pageLayoutCheck_;
    CDocPageLayout docPageLayout_{};
    std::unique_ptr<CStyleList<CPageStyleEntry>> pageStyles_;
    std::unique_ptr<CStyleList<CTextStyleEntry>> textStyles_;
    uint32_t listedStyleCount_ = 0;
    uint32_t listedRankedStyleCount_ = 0;
    int32_t rankStyleCount_ = 0;
    uint32_t stateFlags_ = 0;
    int32_t replaying_ = 0;
    std::unique_ptr<CStyleNameIndex> keptTextStyleIndex_;
    std::unique_ptr<CTextStyleFile> styleFile_;
    ITextStyleRemovalObserver* removalObserver_ = nullptr;
    // The live page display of each decoration area: its store id (-1 none) and the store, so
    // that an id the store table reused for another store is never taken for it.
    struct AreaPageDisplay {
        int32_t id = -1;
        const CTextStore* store = nullptr;
    };
    std::array<AreaPageDisplay, kDecorationAreas> areaPageDisplays_{};
};

}  // namespace vlk
