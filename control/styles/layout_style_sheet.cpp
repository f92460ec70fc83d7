/*
 * Sets up, resets and replaces a document's page layout together with the text stores it owns.
 * Attach has to come first, because it borrows the store table and fonts that the rest works on;
 * Initialise later rebuilds the layout for a new document without borrowing again. Both Initialise
 * and SetDocPageLayout overwrite the whole layout record, so they save the sheet's own store ids
 * beforehand and put them back afterwards. Only the sheet of the document itself journals a new
 * layout and marks the document modified.
 */
#include "control/styles/layout_style_sheet.h"

#include <new>

#include "control/core/shell/control_document_site.h"
#include "control/core/shell/modified_bits_scope.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/styles/decoration_registry.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/doc_layout_conversion.h"
#include "control/styles/font_table.h"
#include "control/styles/header_footer_text.h"
#include "control/styles/print_setup.h"
#include "control/styles/style_name_index.h"
#include "control/styles/style_sheet_registry.h"
#include "control/styles/style_sheet_store_ids.h"
#include "control/styles/style_sheet_suspended_edit.h"
#include "control/styles/text_style_file.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Replaces the text of the target store by the source's, with the character records; the
// target is emptied by a journaled delete so that an undo gives its text back. False, with the
// target empty, when a store is missing or the copy fails.
[[nodiscard]] bool CopyStoreText(CDocTextStores& stores, int16_t targetId, int16_t sourceId) {
    // Copying a store onto itself would empty it before it is read, so equal ids end here as a
    // success, even when both are -1.
    if (targetId == sourceId) return true;
    CTextStore* target = nullptr;
    CTextStore* source = nullptr;
    // Negative ids are refused before the cast, which would turn -1 into the id 65535.
    if (targetId < 0 || sourceId < 0 || !stores.GetStore(static_cast<uint16_t>(targetId), target) ||
        !stores.GetStore(static_cast<uint16_t>(sourceId), source)) {
        return false;
    }
    // 0 only when the target is empty already
    static_cast<void>(target->DeleteChars(0, target->GetCount() - 1));
    if (CopyStoreUnits(*source, *target)) return true;
    // takes back the part copied; 0 only when nothing was
    static_cast<void>(target->DeleteChars(0, target->GetCount() - 1));
    return false;
}

}  // namespace

CLayoutStyleSheet::CLayoutStyleSheet() {
    ResetDocPageLayout(docPageLayout_, 1, 1, 1);
}

CLayoutStyleSheet::~CLayoutStyleSheet() {
    // The journal holds a reference to this handler, so the registration ends before the sheet is
    // torn down.
    if (journal_ != nullptr) journal_->UnregisterReplayHandler(*this);
    ClearPageStyles();
    ClearTextStyles();
}

// ---- lifetime ----

void CLayoutStyleSheet::BorrowDocument(CVireonControl* control, CDocTextStores& stores, CFontTable& fonts) {
    control_ = control;
    textStores_ = &stores;
    fontTable_ = &fonts;
    // Leaves the old journal before the pointer is replaced; otherwise a second call would leave
    // the sheet registered there.
    if (journal_ != nullptr) journal_->UnregisterReplayHandler(*this);
    journal_ = control != nullptr ? control->GetUndoJournal() : nullptr;
    // A journal that does not accept the handler is dropped altogether. JournalSuspended then
    // holds, so no records are written that the sheet could not replay.
    if (journal_ != nullptr && !journal_->RegisterReplayHandler(kCodeStyleAdded, kCodeStyleModified, *this)) {
        journal_ = nullptr;
    }
}

void CLayoutStyleSheet::ReadRegistryDefaults() {
    if (!ReadDocPageLayoutDefaults(docPageLayout_)) ResetDocPageLayout(docPageLayout_, 1, 1, 1);
    // Derived from the print setup, so it has to follow the reading or resetting of the layout.
    docPageLayout_.PaperKind = PaperKindOf(docPageLayout_.PrintSetup);
    LoadDefaultFonts(*fontTable_, kBodyFonts, docPageLayout_.Body.FontIds);
    LoadDefaultFonts(*fontTable_, kFootnoteAreaFonts, docPageLayout_.FootnoteArea.FontIds);
    LoadDefaultFonts(*fontTable_, kPageNumberFonts, docPageLayout_.HeaderFooter[0].Format.FontIds);
}

// The decoration stores are tried even when the page-number store fails. The failed id becomes
// kNoStore, which ReleaseDocumentStores skips.
int32_t CLayoutStyleSheet::MakeDocumentStores() {
    uint16_t id = 0;
    CTextStore* store = nullptr;
    const bool pageNumberMade = textStores_->CreateStore(kDecorationStoreKind, id, store);
    docPageLayout_.PageNumberStoreId = pageNumberMade ? static_cast<int16_t>(id) : kNoStore;
    const bool decorationsMade = CreateHeaderFooterStores(docPageLayout_.HeaderFooter, *textStores_) != 0;
    return pageNumberMade && decorationsMade ? 1 : 0;
}

void CLayoutStyleSheet::ReleaseDocumentStores() {
    if (docPageLayout_.PageNumberStoreId != kNoStore) {
        // releasing: a store already gone needs nothing more
        static_cast<void>(textStores_->DeleteStore(static_cast<uint16_t>(docPageLayout_.PageNumberStoreId)));
        // Forgotten at once, because the store table may give the id to another store, which a
        // second release would then delete.
        docPageLayout_.PageNumberStoreId = kNoStore;
    }
    // releasing: a store already gone needs nothing more
    static_cast<void>(ReleaseHeaderFooterStores(docPageLayout_.HeaderFooter, *textStores_));
}

int32_t CLayoutStyleSheet::Attach(CVireonControl* control, CDocTextStores& stores, CFontTable& fonts) {
    BorrowDocument(control, stores, fonts);
    ReadRegistryDefaults();
    stateFlags_ = 0;
    listedStyleCount_ = 0;
    listedRankedStyleCount_ = 0;
    // Raises where Initialise returns 0 for the same failure.
    if (MakeDocumentStores() == 0) throw plat::CMemoryException();
    LoadTabDefaults(docPageLayout_);
    stateFlags_ |= kInitialised;
    rankStyleCount_ = kDefaultRankStyleCount;
    return 1;
}

int32_t CLayoutStyleSheet::Initialise() {
    if (textStores_ == nullptr) return 0;
    // ReadRegistryDefaults fills the layout anew, so the ids are kept aside and put back; without
    // them the next call could not find the old stores to release.
    const LayoutStoreIds stores(docPageLayout_);
    ReadRegistryDefaults();
    stores.PutInto(docPageLayout_);
    ReleaseDocumentStores();
    ClearPageStyles();
    ClearTextStyles();
    if (MakeDocumentStores() == 0) return 0;
    // Needs the new stores, since the default decorations are loaded into the store table.
    LoadPageDecorationDefaults();
    RefreshDecorationFields();
    // Cleared after the decorations are loaded, so that a flag raised on the way does not carry
    // over into the new document.
    stateFlags_ = 0;
    LoadTabDefaults(docPageLayout_);
    stateFlags_ |= kInitialised;
    return 1;
}

void CLayoutStyleSheet::LoadPageDecorationDefaults() {
    uint8_t marginUnit = docPageLayout_.MarginUnit;
    bool loaded = false;
    // A decoration that cannot be loaded leaves its area and those after it at their defaults.
    static_cast<void>(WithJournalSuspended([&] {
        return LoadDefaultPageDecorations(*textStores_, *fontTable_, docPageLayout_, marginUnit, loaded);
    }));
    // The unit is loaded into a local, so the layout keeps its own when no decorations were
    // loaded.
    if (loaded) docPageLayout_.MarginUnit = marginUnit;
}

void CLayoutStyleSheet::RefreshDecorationFields() {
    IControlDocumentSite* site = control_ != nullptr ? control_->GetDocumentSite() : nullptr;
    if (site == nullptr || textStores_ == nullptr) return;
    constexpr uint16_t kDocInfoFieldKind = 54;
    bool showsInformation = false;
    // Starts after the page-number area and stops at the first hit, since a single refresh covers
    // all the texts.
    for (int32_t area = CHeaderFooterRecord::kOddTop; area < CHeaderFooterRecord::kAreaCount && !showsInformation;
         ++area) {
        const CHeaderFooterRecord& record = docPageLayout_.HeaderFooter[static_cast<size_t>(area)];
        CTextStore* store = FindDecorationStore(*textStores_, record.StoreId);
        // An empty store still counts one closing unit, so a count of 1 means there is no text to
        // search.
        if (store == nullptr || store->GetCount() <= 1) continue;
        try {
            CTextFieldAccess fields(store, textStores_->GetTextDocument());
            int32_t pos = 0;
            showsInformation = fields.FindFieldOfKind(pos, -1, kDocInfoFieldKind) != 0;
        } catch (const std::bad_alloc&) {
            // Running out of memory counts as a hit: a needless refresh costs only time, while a
            // missed one would leave old information on the page.
            showsInformation = true;
        } catch (const plat::CMemoryException&) {
            showsInformation = true;
        }
    }
    if (!showsInformation) return;
    // One pass brings every header and footer text up to date.
    const CModifiedBitsScope modifiedBits(control_);
    site->RefreshHeaderFooterFields();
}

// False for a sheet without a control or one whose store table is not the document's;
// SetDocPageLayout then neither journals nor marks anything.
bool CLayoutStyleSheet::IsDocumentSheet() const {
    return control_ != nullptr && textStores_ != nullptr && textStores_->IsDocumentTable();
}

bool CLayoutStyleSheet::JournalSuspended() const {
    // Having no journal counts as suspended, so callers need just this one test before they write
    // a record.
    return journal_ == nullptr || journal_->GetSuspendCount() > 0;
}

void CLayoutStyleSheet::MarkDocumentModified() const {
    if (control_ != nullptr) control_->SetModified();
}

// ---- document page layout ----

int32_t CLayoutStyleSheet::GetDocPageLayout(CDocPageLayout& out) const {
    CopyDocPageLayout(out, docPageLayout_);
    return 1;
}

int32_t CLayoutStyleSheet::SetDocPageLayout(const CDocPageLayout& record, int32_t stepOpen) {
    const bool ownSheet = IsDocumentSheet();
    if (ownSheet) {
        // Equality ends only a change of its own; within a step already open, an equal record is
        // still journaled and taken.
        if (stepOpen == 0 && EqualDocPageLayout(record, docPageLayout_, *fontTable_, *textStores_)) return 1;
        if (!JournalSuspended()) {
            // The check comes before the journal and the modified mark, so a refused record leaves
            // neither an undo step nor a changed document.
            if (stepOpen == 0 && pageLayoutCheck_ != nullptr && pageLayoutCheck_->ApplyDocPageLayout(record) == 0) return 0;
            // Has to run before the layout is overwritten: it is given no record, so it sees the
            // layout as it stands.
            JournalDocLayoutModified(stepOpen == 0);
        }
        MarkDocumentModified();
        stateFlags_ |= kStylesChanged;
    }
    const int16_t pageNumberTemplate = docPageLayout_.HeaderFooter[CHeaderFooterRecord::kPageNumberArea].StoreId;
    const int16_t givenTemplate = record.HeaderFooter[CHeaderFooterRecord::kPageNumberArea].StoreId;
    // The sheet keeps its own template store, so a record that names another one has its text
    // copied across. The same id, or a sheet without a store table, needs no copy and counts as
    // done.
    const bool templateCopied = textStores_ == nullptr || givenTemplate == pageNumberTemplate ||
                                CopyStoreText(*textStores_, pageNumberTemplate, givenTemplate);
    const LayoutStoreIds ownStores(docPageLayout_);
    CopyDocPageLayout(docPageLayout_, record);
    ownStores.PutInto(docPageLayout_);
    // Only the document's own sheet derives the paper kind again; another sheet keeps the one in
    // the record.
    if (ownSheet) docPageLayout_.PaperKind = PaperKindOf(docPageLayout_.PrintSetup);
    // The display follows the new template and start number; a display that cannot be built
    // stays empty, which does not undo the change of the layout.
    static_cast<void>(SetDecorationText(*this, docPageLayout_.HeaderFooter[CHeaderFooterRecord::kPageNumberArea],
                                        std::nullopt));
    // A failed copy shows only in the result; the new layout stays in place.
    return templateCopied ? 1 : 0;
}

int32_t CLayoutStyleSheet::DocLayoutToPageStyle(CPageLayoutStyle& out, bool copyTexts) {
    if (!IsDocumentSheet()) return 0;
    // The qualification selects the free function; the bare name would find this member instead.
    return vlk::DocLayoutToPageStyle(docPageLayout_, out, *textStores_, copyTexts);
}

int32_t CLayoutStyleSheet::GetDecorationStoreId(uint16_t styleId, int32_t area, int32_t displayId) {
    // Comes before the range check, so a pending rebind is carried out by the next call whatever
    // area it asks for.
    RebindPendingDecorationFields();
    if (area < 0 || area >= kDecorationAreas) return kNoStore;
    // An id that is no longer the area's live display gives -1 and does not fall back to the
    // area's own store.
    if (displayId != 0) return LiveAreaPageDisplay(area) == displayId ? displayId : kNoStore;
    // Decided before the style id is looked at, so area 0 gives the same display store for every
    // style.
    if (area == CHeaderFooterRecord::kPageNumberArea) return PageNumberDisplayStoreId();
    if (styleId == 0 || styleId == kAnyStyleId) return docPageLayout_.HeaderFooter[area].StoreId;
    const CPageLayoutStyle* style = FindPageStyleRecord(styleId);
    return style != nullptr ? style->HeaderFooter[area].StoreId : kNoStore;
}

}  // namespace vlk
