/*
 * Builds, hands out and tears down the tables of one open document. Open makes the core tables in
 * dependency order and wires them together, the on-demand getters add the rest, and Close undoes
 * it all in an order that drops borrowers before what they borrow. Clear runs Close and then Open
 * on the same control. The store table holds plain pointers to the tables that follow its text, so
 * RegisterDependents must run again whenever one of these is made, replaced or about to go.
 * CreateAreaObject and FindTextStore turn an area descriptor into an object or a store over those
 * tables.
 */
#include "control/document/document_model.h"

#include <new>

#include "control/areas/body_area_contexts.h"
#include "control/areas/sub_area_contexts.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_format_transfer.h"
#include "control/document/document_pagination.h"
#include "control/editing/edit_frame_caret_site.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_object_layer.h"
#include "control/frames/doc_frame_table.h"
#include "control/keisen/keisen_cell_contents.h"
#include "control/keisen/keisen_manager.h"
#include "control/tablerows/keisen_operator.h"
#include "control/keisen/keisen_search.h"
#include "control/layout/pages/doc_page_layout_apply.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/abstract_range_table.h"
#include "control/links/footnote_manager.h"
#include "control/links/hyperlink_address_table.h"
#include "control/links/link_table.h"
#include "control/links/merge_item_list.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/search/abstract_level_table.h"
#include "control/frameobjects/auto_layout_objects.h"
#include "control/search/summary_interface.h"
#include "control/styles/doc_layout_records.h"
#include "control/styles/font_table.h"
#include "control/styles/grouping_file_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/tablerows/keisen_edit_site_impl.h"
#include "control/tablerows/keisen_row_rules.h"
#include "control/tablerows/row_adjust_fitter.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/item_probe.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_range_table.h"
#include "control/textstore/text_store_observer.h"
#include "platform/base/exceptions.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// The held object, or a new one from `make` when none is held and `create` asks for it. A
// failed creation (null from `make`, or an exception) keeps nothing.
template <class T, class MakeFn>
[[nodiscard]] T* HeldOrMade(std::unique_ptr<T>& held, bool create, MakeFn make) {
    if (held != nullptr || !create) return held.get();
    try {
        // Only these two exception types become a null result; anything else thrown by the factory
        // passes on to the getter's caller.
        held = make();
    } catch (const std::bad_alloc&) {
        held.reset();
    } catch (const plat::CException&) {
        held.reset();
    }
    return held.get();
}

// A new object initialised from the control; null when the initialisation fails.
template <class T>
[[nodiscard]] std::unique_ptr<T> MadeAndInitialised(CVireonControl* control) {
    auto made = std::make_unique<T>();
    // Init answers 0 for failure. The half-initialised object is destroyed here, and the null lets
    // HeldOrMade keep nothing, so a later request tries again.
    if (made->Init(control) == 0) return nullptr;
    return made;
}

// A link owner just made, bound to the model's link-table journal.
template <class T>
[[nodiscard]] std::unique_ptr<T> JournaledLinkOwner(std::unique_ptr<T> made, CLinkTableJournal* journal) {
    // The journal is null when the model was opened without a control or without an undo journal;
    // the owner is then bound to null.
    if (made != nullptr) made->BindUndo(journal);
    return made;
}

// Compares the low 16 bits alone, so the high word of a getter's argument has no effect:
// 0x00020000 matches 0, and 0x00010001 matches 1.
bool LowWordIs(int32_t argument, uint16_t value) {
    return plat::LowHalf(argument) == value;
}

// The context comes back unopened; CreateAreaObject opens it. An unknown kind gives null, which
// the factory answers with 0.
[[nodiscard]] std::unique_ptr<CTextAreaContext> MakeAreaContext(CDocumentModel& model, const AreaDescriptor& area) {
    switch (area.Kind) {
        case AreaDescriptor::kBody:
            return std::make_unique<CBodyAreaContext>(model, area);
        case AreaDescriptor::kFootnote:
            return std::make_unique<CFootnoteAreaContext>(model, area);
        case AreaDescriptor::kDecoration:
            return std::make_unique<CHeaderFooterAreaContext>(model, area);
        case AreaDescriptor::kLayoutBox:
            return std::make_unique<CLayoutBoxAreaContext>(model, area, model.GetFrameTable());
        case AreaDescriptor::kAnchored:
            return std::make_unique<CAnchoredAreaContext>(model, area);
        default:
            return nullptr;
    }
}

}  // namespace

CDocumentModel::CDocumentModel() = default;

// The steps here run before the members are destroyed. Close still reaches the journal and the
// style streams through control_, so a non-null control_ must be able to serve those calls at this
// point.
CDocumentModel::~CDocumentModel() {
    // A model that goes is no longer the document's: its stores stop reporting to it.
    if (textStores_ != nullptr) textStores_->SetTextDocument(nullptr);
    // The frames go with the OLE items and figures they hold (the client document outlives the table).
    if (frameTable_ != nullptr) static_cast<void>(frameTable_->Reset());
    Close();
    // The control may be partly gone: the summary interface lets go of it without touching it.
    if (summary_ != nullptr) summary_->BindControl(nullptr);
    // summary_ is a plain pointer into the object that this reference holds, so the unbinding
    // above has to come first.
    summaryRef_.Reset();
}

// Stores are told apart by address: only the body store of this model gets the page-number texts,
// and a null store, another store or a closed model gives null.
const IFieldDisplayTexts* CDocumentModel::GetFieldDisplayTexts(const CTextStore* store) const {
    CTextStore* body = nullptr;
    if (store == nullptr || textStores_ == nullptr || !textStores_->FindStore(CDocTextStores::kBodyStoreId, body) ||
        body != store) {
        return nullptr;
    }
    return &footnotePageNumbers_.PageNumberDisplays();
}

bool CDocumentModel::TranslateDrawingKey(const plat::OleMessage& message) {
    return frameController_ != nullptr && frameController_->TranslateDrawingKey(message);
}

// Close drops this object, so a pointer obtained here must not be kept across Close or Clear.
// After a memory shortage nothing is held and the next call tries again.
IFormatTransfer* CDocumentModel::GetFormatTransfer() {
    if (!formatTransfer_) {
        try {
            formatTransfer_ = std::make_unique<CDocumentFormatTransfer>(*this);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return formatTransfer_.get();
}

// The order matters throughout: the store table comes first because the others attach to it, and
// objects are made before the calls that lend them to each other. Without a control there is no
// layout manager, frame controller or layout records, and the rest is still built.
int32_t CDocumentModel::Open(CVireonControl* control) {
    control_ = control;
    clientDocument_.SetOwnerControl(control);
    if (CUndoJournal* journal = control != nullptr ? control->GetUndoJournal() : nullptr) {
        // the range code belongs to the abstract ranges alone, so the registration cannot clash
        static_cast<void>(journal->RegisterReplayHandler(CAbstractRangeTable::kCodeRangeChange, CAbstractRangeTable::kCodeRangeChange,
                                                         abstractRangeReplay_));
        static_cast<void>(journal->RegisterReplayHandler(CAbstractLevelTable::kCodeFirst, CAbstractLevelTable::kCodeLast,
                                                         abstractLevelReplay_));
        static_cast<void>(journal->RegisterReplayHandler(CSummaryReplay::kCodeFirst, CSummaryReplay::kCodeLast, summaryReplay_));
        // Assigning the new journal directly would construct it while the old one was still alive,
        // hence the separate reset.
        linkJournal_.reset();  // an earlier owner lets go of the codes first
        linkJournal_ = std::make_unique<CLinkTableJournal>(*journal);
    }
    // The record is a member of the model, so the streams hold a borrowed pointer that Close has
    // to take back.
    if (control != nullptr) control->StyleStreams().SetOwner(CPageRefManager::kSettingsTag, &pageRefSettingsRecord_);
    try {
        textStores_ = std::make_unique<CDocTextStores>(control);
        textStores_->SetTextDocument(this);
        keisenManager_ = std::make_unique<CKeisenManager>();
        static_cast<void>(keisenManager_->Init(control));  // always 1
        keisenRowRules_ = std::make_unique<CKeisenRowRules>(*keisenManager_);
        // Close does not drop the site, so a reopened model finds the one made earlier and uses it
        // again.
        if (control != nullptr && keisenSite_ == nullptr) keisenSite_ = std::make_unique<CKeisenEditSiteImpl>(*control);
        keisenManager_->SetEditSite(keisenSite_.get());
        // Puts the ruled-line manager in its slot before the body store is made. The layout slot
        // gets null for now, as there is no layout manager yet.
        RegisterDependents();
        fontTable_ = std::make_unique<CFontTable>(control);
        styleSheet_ = std::make_unique<CLayoutStyleSheet>();
        // The records keep working on the sheet made just above, which is why Close lets them go
        // before the sheet.
        if (control != nullptr) layoutRecords_ = std::make_unique<CDocLayoutRecords>(*control, *styleSheet_);
        linkSettingsRecords_.Register();
        frameTable_ = std::make_unique<CDocFrameTable>(control);
        frameObjects_ = std::make_unique<CFrameObjectLayer>();
        abstractLevels_ = std::make_unique<CAbstractLevelTable>(control);

        textStores_->CreateBodyStore();
        frameTable_->DeleteAllFrames();
        // The table borrows the three members handed over here. They belong to the model itself
        // and are declared before the table, so they outlive it.
        frameTable_->SetLayout(&frameLayout_);
        frameTable_->SetClientDocument(&clientDocument_);
        frameTable_->SetV5TextDocument(&v5TextDocument_);
        frameObjects_->Init(control);
        styleSheet_->Attach(control, *textStores_, *fontTable_);
        styleSheet_->SetV5TextDocument(&v5TextDocument_);
        if (control != nullptr) layoutManager_ = std::make_unique<CALayoutManager>(*control);
        // Passes null for a model without a control, so that the frame layout never keeps a
        // manager from an earlier opening.
        frameLayout_.SetManager(layoutManager_.get());
        if (layoutManager_ != nullptr) {
            styleSheet_->SetPageLayoutCheck(std::make_unique<CLayoutPageCheck>(*layoutManager_));
            // The second registration fills the layout slot, which could not be filled before the
            // layout manager existed.
            RegisterDependents();
            layoutManager_->SetRowRules(keisenRowRules_.get());
            layoutManager_->SetFieldResults(&fieldResults_);
            layoutManager_->SetFootnotePageHook(&footnotePageNumbers_);
            frameController_ = std::make_unique<CFrameController>(*control, *frameTable_, *layoutManager_);
            frameController_->SetCaretSite(std::make_unique<CEditFrameCaretSite>(*control));
            // Both may be null here. When they were set before this opening, this is where the new
            // controller receives them; when they are set later, the setters below pass them on.
            frameController_->SetItemEditSite(frameItemEditSite_.get());
            frameController_->SetFontObjects(frameFontObjects_.get());
            frameLayout_.SetFrameController(frameController_.get());
        }
        // Of all the initialisations only this result reaches the caller; memory shortages leave
        // through the exception below instead.
        return abstractLevels_->Clear();
    } catch (const std::bad_alloc&) {
        // Callers expect the class library's exception. What was built so far stays in the
        // members, where Close can take it down.
        throw plat::CMemoryException();
    }
}

// The controller is given the new site before the move destroys the old one, so it does not hold a
// dangling pointer in between.
void CDocumentModel::SetFrameItemEditSite(std::unique_ptr<IFrameItemEditSite> site) {
    if (frameController_ != nullptr) frameController_->SetItemEditSite(site.get());
    frameItemEditSite_ = std::move(site);
}

// Same order as for the edit site: lend the new maker first, then let the assignment destroy the
// old one.
void CDocumentModel::SetFrameFontObjects(std::unique_ptr<IFrameFontObjects> maker) {
    if (frameController_ != nullptr) frameController_->SetFontObjects(maker.get());
    frameFontObjects_ = std::move(maker);
}

// Leaves control_ set, since Clear passes it on to Open. Members held by value survive, so the
// pointers they borrowed must be set to null here; the summary interface and the two lent frame
// sites are kept as well.
void CDocumentModel::Close() {
    if (CUndoJournal* journal = control_ != nullptr ? control_->GetUndoJournal() : nullptr) {
        journal->UnregisterReplayHandler(abstractRangeReplay_);
        journal->UnregisterReplayHandler(abstractLevelReplay_);
        journal->UnregisterReplayHandler(summaryReplay_);
    }
    // The owner is removed only while it is this model's own record, so a record that something
    // else has since registered under the tag stays in place.
    if (control_ != nullptr && control_->StyleStreams().GetOwner(CPageRefManager::kSettingsTag) == &pageRefSettingsRecord_) {
        control_->StyleStreams().SetOwner(CPageRefManager::kSettingsTag, nullptr);
    }
    // The format services go first (their edit root object refers to the text stores), then the
    // page layout: its line tables and boxes read the tables below.
    formatTransfer_.reset();
    // Auto-layout areas a host still holds let go of the document before its frames and fonts go.
    if (autoLayoutAreas_ != nullptr) autoLayoutAreas_->Detach();
    // The plain pointer and the reference that keeps the object alive are cleared together;
    // GetAlAreas takes a non-null pointer as proof that the object is held.
    autoLayoutAreas_ = nullptr;
    autoLayoutAreasRef_.Reset();
    // frameLayout_ lives as long as the model, so it has to forget the controller, and below the
    // manager, before each is destroyed.
    frameLayout_.SetFrameController(nullptr);
    frameController_.reset();
    frameLayout_.SetManager(nullptr);
    // The slot points into the layout manager, so it must be emptied before the manager goes.
    if (textStores_ != nullptr) textStores_->SetDependent(TextStoreDependent::kLayout, nullptr);
    // The check was built on a reference to the layout manager and must go before it too.
    if (styleSheet_ != nullptr) styleSheet_->SetPageLayoutCheck(nullptr);
    layoutManager_.reset();
    namedRanges_.reset();
    pageIndexLinks_.reset();
    hyperlinks_.reset();
    footnoteSettings_.reset();
    pageReferSettings_.reset();
    numberingSettings_.reset();
    linkJournal_.reset();
    noteTable_.reset();
    mergeItems_.reset();
    frameObjects_.reset();
    frameTable_.reset();
    groupingFileNames_.reset();
    {
        // The mark and range tables leave the store table before they go (ranges first).
        std::unique_ptr<CTextPositionTable> marks = std::move(positionTable_);
        // Locals are destroyed in reverse order of declaration, so the ranges are declared last in
        // order to go first.
        std::unique_ptr<CTextRangeTable> ranges = std::move(rangeTable_);
        // The moves have left both members null, so this writes null into their slots while the
        // tables themselves are still alive in the locals.
        RegisterDependents();
    }
    linkSettingsRecords_.Unregister();
    // The records refer to the style sheet, so they go before it.
    layoutRecords_.reset();
    styleSheet_.reset();
    fontTable_.reset();
    textStores_.reset();
    // after the stores, whose last notices it hears
    keisenRowRules_.reset();
    // The row rules hold a reference to this manager and have to be gone by now.
    keisenManager_.reset();
    abstractRanges_.reset();
    abstractLevels_.reset();
}

// Replaces the whole document while the model and its control stay. Pointers to owned tables
// obtained earlier are invalid afterwards; the summary interface is the same object as before.
void CDocumentModel::Clear() {
    // The old stores stop reporting to the model while they go, as when the model goes.
    if (textStores_ != nullptr) textStores_->SetTextDocument(nullptr);
    Close();
    foreignElements_.Discard();
    furtherParts_.Clear();
    if (control_ != nullptr) control_->SideData().Clear();
    // the last initialisation's result is that of a new engine's model, which opens the same way
    static_cast<void>(Open(control_));
    // A new document in this control takes its page decorations from the user's settings.
    if (styleSheet_ != nullptr && styleSheet_->Initialise() == 0) throw plat::CMemoryException();
}

void CDocumentModel::RestartPagination() {
    // the same step that starts a whole load
    ClearPaginationBeforeLoad(*this);
}

// A model that is not open, or has no body store, counts as an empty document.
int64_t CDocumentModel::DocumentSize() const {
    CTextStore* body = nullptr;
    if (textStores_ == nullptr || !textStores_->FindStore(CDocTextStores::kBodyStoreId, body)) return 0;
    return body->GetCount();
}

int32_t CDocumentModel::GetPageStyleNumberOfPage(int32_t page) const {
    return layoutManager_ != nullptr ? layoutManager_->GetPageStyleNumber(page) : 0;
}

// Rewrites each slot from the current members, with null for a table not held, so it may be called
// again at any point. The slots do not own anything: a table that is destroyed without its slot
// being cleared would leave the stores reporting to freed memory.
void CDocumentModel::RegisterDependents() {
    if (textStores_ == nullptr) return;
    textStores_->SetDependent(TextStoreDependent::kMarks, positionTable_.get());
    textStores_->SetDependent(TextStoreDependent::kRanges, rangeTable_.get());
    textStores_->SetDependent(TextStoreDependent::kRuledLineGrid, keisenManager_.get());
    textStores_->SetDependent(TextStoreDependent::kAbstractRanges, abstractRanges_.get());
    textStores_->SetDependent(TextStoreDependent::kCellContents, keisenCells_);
    textStores_->SetDependent(TextStoreDependent::kLayout,
                              layoutManager_ != nullptr ? &layoutManager_->ReplayedEdits() : nullptr);
    textStores_->SetObjectBlocks(keisenManager_ != nullptr ? keisenManager_->GetSegmentBlocks() : nullptr);
}

// The state before the call is remembered so that registration happens only when this call made
// the table, not on each later request.
template <class T, class MakeFn>
T* CDocumentModel::HeldOrMadeDependent(std::unique_ptr<T>& held, bool create, MakeFn make) {
    const bool wasHeld = held != nullptr;
    T* table = HeldOrMade(held, create, make);
    if (!wasHeld && table != nullptr) RegisterDependents();
    return table;
}

// The contents are borrowed. The caller must set null here before destroying them, which also
// empties the slot in the store table.
void CDocumentModel::SetKeisenCellContents(CKeisenCellContents* cells) {
    keisenCells_ = cells;
    RegisterDependents();
}

CTextRangeTable* CDocumentModel::GetRangeTable(int32_t create) {
    return HeldOrMadeDependent(rangeTable_, create != 0, [] { return std::make_unique<CTextRangeTable>(); });
}

CTextPositionTable* CDocumentModel::GetPositionTable(int32_t create) {
    return HeldOrMadeDependent(positionTable_, create != 0,
                               [this] { return std::make_unique<CTextPositionTable>(control_); });
}

CMergeItemList* CDocumentModel::GetMergeItems(int32_t create) {
    return HeldOrMade(mergeItems_, create != 0,
                                    [this] { return CMergeItemList::CreateMergeItemList(control_); });
}

CNoteTable* CDocumentModel::GetNoteTable(int32_t create) {
    return HeldOrMade(
        noteTable_, create != 0,
        [this] { return JournaledLinkOwner(MadeAndInitialised<CNoteTable>(control_), linkJournal_.get()); });
}

CNamedRangeTable* CDocumentModel::GetNamedRangeTable(int32_t create) {
    return HeldOrMade(namedRanges_, create != 0, [this] {
        return JournaledLinkOwner(MadeAndInitialised<CNamedRangeTable>(control_), linkJournal_.get());
    });
}

CGroupingFileTable* CDocumentModel::GetGroupingFileNames(int32_t create) {
    return HeldOrMade(groupingFileNames_, create != 0,
                                    [this] { return CGroupingFileTable::Create(control_); });
}

CPageIndexManager* CDocumentModel::GetPageIndexLinks(int32_t create) {
    return HeldOrMade(pageIndexLinks_, create != 0, [this] {
        return JournaledLinkOwner(MadeAndInitialised<CPageIndexManager>(control_), linkJournal_.get());
    });
}

// Unlike the note, named-range and page-index tables, this one is not bound to the link journal.
CHyperlinkAddressTable* CDocumentModel::GetHyperlinkAddressTable(int32_t create) {
    return HeldOrMade(hyperlinks_, create != 0, [this] { return MadeAndInitialised<CHyperlinkAddressTable>(control_); });
}

// Open makes and clears this table as well, so the factory runs only when none is held, for
// instance after Close. The new table is cleared to match what Open leaves.
CAbstractLevelTable* CDocumentModel::GetAbstractLevels(int32_t create) {
    return HeldOrMade(abstractLevels_, create != 0, [this] {
        auto levels = std::make_unique<CAbstractLevelTable>(control_);
        levels->Clear();
        return levels;
    });
}

// The argument works the other way round from the create getters: 0 makes the settings, while 1
// only returns what is held.
CFootnoteManager* CDocumentModel::GetFootnoteSettings(int32_t noCreate) {
    return HeldOrMade(footnoteSettings_, LowWordIs(noCreate, 0), [this] {
        return JournaledLinkOwner(MadeAndInitialised<CFootnoteManager>(control_), linkJournal_.get());
    });
}

CNumberingSettings* CDocumentModel::GetNumberingSettings(int32_t noCreate) {
    return HeldOrMade(numberingSettings_, LowWordIs(noCreate, 0), [this] {
        return JournaledLinkOwner(MadeAndInitialised<CNumberingSettings>(control_), linkJournal_.get());
    });
}

CPageRefManager* CDocumentModel::GetPageReferSettings(int32_t noCreate) {
    return HeldOrMade(pageReferSettings_, LowWordIs(noCreate, 0), [this] {
        return JournaledLinkOwner(MadeAndInitialised<CPageRefManager>(control_), linkJournal_.get());
    });
}

// Stricter than the range and mark tables, where any non-zero value creates: here 2 only asks and
// 1 creates.
CAbstractRangeTable* CDocumentModel::GetAbstractRangeTable(int32_t create) {
    return HeldOrMadeDependent(abstractRanges_, LowWordIs(create, 1),
                               [this] { return std::make_unique<CAbstractRangeTable>(control_); });
}

// The whole argument must equal 1, unlike the low-word tests above, so 0x00010001 does not create.
// Without a control nothing is made, as the object is built on one.
CSmIFace* CDocumentModel::GetSmIFace(int32_t create) {
    if (summary_ != nullptr || create != 1 || control_ == nullptr) return summary_;
    auto* made = new (std::nothrow) CSmIFace(*control_);
    if (made == nullptr) return nullptr;
    summary_ = made;
    summaryRef_ = kelto::AdoptDispatch(made);
    return summary_;
}

// The object receives the frame controller and font table held at this moment. Close detaches it
// before those go, and the next request after a reopening makes a new one on the new tables.
CAlAreas* CDocumentModel::GetAlAreas(int32_t create) {
    if (autoLayoutAreas_ != nullptr || create != 1 || control_ == nullptr) return autoLayoutAreas_;
    auto* made = new (std::nothrow) CAlAreas(control_, frameController_.get(), fontTable_.get());
    if (made == nullptr) return nullptr;
    autoLayoutAreas_ = made;
    autoLayoutAreasRef_ = kelto::AdoptDispatch(made);
    return autoLayoutAreas_;
}

// The parent counts only for the call that makes the site; once one is held, a different parent is
// ignored.
CVireMacrosSite* CDocumentModel::GetMacroSite(kelto::CDispatchPart* parent) {
    std::unique_ptr<CVireMacrosSite>& site = furtherParts_.macroSite;
    if (site == nullptr) {
        if (parent == nullptr && control_ != nullptr) parent = control_->GetDocumentObject();
        site.reset(new (std::nothrow) CVireMacrosSite(parent));
    }
    return site.get();
}

void CDocumentModel::ReleaseSmIFace() {
    if (summary_ == nullptr) return;
    // The document shows no summary any more; a host that still holds the object keeps one that
    // no longer touches the control's flags.
    summary_->ClearStatus(kSummaryAnyDisplay);
    summary_->BindControl(nullptr);
    summary_ = nullptr;
    summaryRef_.Reset();
}

bool CDocumentModel::TestSummaryStatus(uint32_t mask) const { return summary_ != nullptr && summary_->TestStatus(mask); }

// The slot is emptied before the table is destroyed, because the store table holds only a plain
// pointer to it.
void CDocumentModel::DeleteAbstractRangeTable() {
    if (abstractRanges_ == nullptr) return;
    if (textStores_ != nullptr) textStores_->SetDependent(TextStoreDependent::kAbstractRanges, nullptr);
    abstractRanges_.reset();
}

CTextStore* CDocumentModel::FindTextStore(const AreaDescriptor& area) {
    if (textStores_ == nullptr) return nullptr;
    // Stays -1 when the kind is unknown or its style sheet or frame is not there, and the range
    // test below then gives null.
    int32_t id = -1;
    switch (area.Kind) {
        case AreaDescriptor::kBody:
        // Anchored areas have no store of their own; their text is in the body store.
        case AreaDescriptor::kAnchored:
            id = CDocTextStores::kBodyStoreId;
            break;
        case AreaDescriptor::kFootnote:
            id = CDocTextStores::kFootnoteStoreId;
            break;
        case AreaDescriptor::kDecoration:
            if (styleSheet_ != nullptr) {
                id = styleSheet_->GetDecorationStoreId(static_cast<uint16_t>(area.B), area.C, area.A);
            }
            break;
        case AreaDescriptor::kLayoutBox:
            if (frameTable_ != nullptr && frameTable_->IsValidIndex(area.A)) {
                id = frameTable_->GetFrameTextStoreId(area.A);
            }
            break;
        default:
            break;
    }
    CTextStore* store = nullptr;
    // The range is tested before the cast because narrowing would hide a bad number: 0x10000 would
    // become 0 and could find a different store.
    if (id < 0 || id > 0xFFFF || !textStores_->GetStore(static_cast<uint16_t>(id), store)) return nullptr;
    return store;
}

CAAreaLayout* CDocumentModel::RowAdjustArea(const AreaDescriptor* area) const {
    if (area == nullptr || layoutManager_ == nullptr) return nullptr;
    if (area->Kind == AreaDescriptor::kBody) return layoutManager_->GetMainArea();
    if (area->Kind == AreaDescriptor::kFootnote) return layoutManager_->GetFootnoteArea();
    return nullptr;
}

// Objects leave as a CAreaObject pointer inside the void pointer, so a caller must cast back to
// exactly that type before going to a derived one. The frame table is the exception, leaving as
// its own type.
int32_t CDocumentModel::CreateAreaObject(int32_t type, void*& out, const AreaDescriptor* area) {
    out = nullptr;
    try {
        switch (type) {
            case area_object_type::kAreaContext: {
                std::unique_ptr<CTextAreaContext> context =
                    area != nullptr ? MakeAreaContext(*this, *area) : nullptr;
                // A context that fails to open is destroyed here by its unique_ptr; ownership
                // passes to the caller only through the release below.
                if (context == nullptr || context->Open() == 0) return 0;
                out = static_cast<CAreaObject*>(context.release());
                return 1;
            }
            case area_object_type::kTextAccessor: {
                // The test relies on the kinds from body to layout box being consecutive. An
                // anchored area lies outside and is refused, although FindTextStore knows it.
                if (area == nullptr || area->Kind < AreaDescriptor::kBody ||
                    area->Kind > AreaDescriptor::kLayoutBox) {
                    return 0;
                }
                auto accessor = std::make_unique<CStoreTextAccessor>(*this, *area);
                if (!accessor->Resolve()) return 0;
                out = static_cast<CAreaObject*>(accessor.release());
                return 1;
            }
            case area_object_type::kItemProbe:
                out = static_cast<CAreaObject*>(new CItemProbe(*this));
                return 1;
            case area_object_type::kFrameTable:
                // Borrowed from the model, so the caller must not release it, and it is gone after
                // Close.
                out = frameTable_.get();
                return 1;
            // The service objects need what they are bound to: no object without it.
            case area_object_type::kKeisenOperator:
                if (control_ == nullptr) return 0;
                out = static_cast<CAreaObject*>(new CKeisenOperator(*control_));
                return 1;
            case area_object_type::kKeisenSearch:
                if (keisenManager_ == nullptr) return 0;
                out = static_cast<CAreaObject*>(new CKeisenSearch(*keisenManager_));
                return 1;
            case area_object_type::kKeisenRowAdjust: {
                // Only body and footnote areas have a laid-out area here, so other kinds, a null
                // descriptor and a model without a layout manager end with 0.
                CAAreaLayout* laidOut = RowAdjustArea(area);
                if (laidOut == nullptr) return 0;
                void* accessor = nullptr;
                // The factory calls itself for the accessor, so the text is resolved under the
                // same rules as for a direct request.
                if (CreateAreaObject(area_object_type::kTextAccessor, accessor, area) == 0 || accessor == nullptr) return 0;
                // Retraces the conversion the accessor case made: void pointer to CAreaObject
                // first, then down to the accessor. Casting straight from void could give a wrong
                // address.
                auto* text = static_cast<CTextAccessor*>(static_cast<CAreaObject*>(accessor));
                auto engine = std::make_unique<CKeisenRowFitterOnArea>(*laidOut, text);
                out = static_cast<CAreaObject*>(new CKeisenRowAdjust(std::move(engine)));
                return 1;
            }
            default:
                return 0;
        }
    } catch (const std::bad_alloc&) {
        out = nullptr;
        return 0;
    }
}

}  // namespace vlk
