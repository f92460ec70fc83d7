/*
 * Ties one control to its single document: it sets up and takes down the document object, mirrors
 * document state into the control's status flags, and answers the file object's questions during
 * loads and saves. The constructor registers the object as the control's document site and then
 * opens the file object on it, so requests from either side arrive here. Two shared words steer
 * the answers: the busy word decides which storage is current, and the field-renewal word decides
 * how pages are counted. The style collections are made on first use and held twice, by a plain
 * pointer for calls and by a counted reference for lifetime, and the two must change together.
 */
#include "control/automation/document/vireon_document.h"

#include <algorithm>
#include <new>
#include <utility>

#include "control/automation/document/keisen_cell_contents_object.h"
#include "control/automation/sgml/sgml_control.h"
#include "control/automation/formats/content_entries.h"
#include "control/automation/formats/style_formats.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/fileio/load_questions.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_position_table.h"
#include "platform/base/clock.h"
#include "platform/convlib/conversion_library.h"
#include "platform/win/message_box.h"

namespace vlk {

namespace {

namespace fr = file_result;

// The control's status flags that mirror bits of the document state flags.
struct MirroredStateBit {
    uint32_t bit;
    int32_t statusFlag;
    // When true, the status flag is set while the bit is clear and cleared while the bit is set.
    bool inverted;
};

constexpr MirroredStateBit kMirroredStateBits[] = {
    {document_state::kFieldMode, 3, false},
    {document_state::kCorrectionMode, 52, false},
    {document_state::kTransferItems41, 28, true},
    {document_state::kEditingDisapproved, 1, false},
};

constexpr int32_t kPointFunctionMode = 5;
constexpr int32_t kNeutralFunctionMode = 0;
constexpr int32_t kNormalFunctionMode = 1;
constexpr int32_t kQamStatusFlag = 32;

// A store of the document that holds more than its end.
bool StoreHoldsText(const CDocTextStores& stores, int32_t id) {
    CTextStore* store = nullptr;
    // The range test must come before the cast, which would turn -1 into 0xFFFF and 0x10000 into 0
    // and so look up a different store. A count of 1 is the end alone, so text starts at 2.
    return id >= 0 && id <= 0xFFFF && stores.FindStore(static_cast<uint16_t>(id), store) && store->GetCount() > 1;
}

// Overwrites a copy of a secret before it goes.
void WipeText(std::u16string& text) {
    // The characters are overwritten first because clear() only sets the length to 0 and need not
    // touch the buffer.
    std::fill(text.begin(), text.end(), u'\0');
    text.clear();
}

}  // namespace

CVireonDocument::CVireonDocument(CVireonControl& control)
    : control_(control), passedTimeBase_(plat::CurrentClock().TickCount() / 100) {
    control_.SetDocumentSite(this);
    editingSince_ = plat::CurrentClock().UnixMilliseconds();
    // A failed open does not throw. The result is kept, and FileObject() then answers null, so
    // callers have to test for that.
    initResult_ = file_.Open(this, this, true);
}

CVireonDocument::~CVireonDocument() {
    // The entries and their formats keep the collection: they let it go only when it drops them.
    if (contentEntries_ != nullptr) contentEntries_->ReleaseItems();
    if (keisenCellContents_ != nullptr) keisenCellContents_->ReleaseItems();
    // The member is already null while Detach runs, so anything that calls back into the document
    // meanwhile finds no SGML object.
    if (sgml_ != nullptr) std::exchange(sgml_, nullptr)->Detach();
    sgmlMode_ = 0;
    // The items keep their collection: they let it go only when it drops them.
    for (CStyleFormats* formats : {styleFormats_, rankFormats_}) {
        if (formats == nullptr) continue;
        formats->ReleaseItems();
        // The plain pointers are still good here, because the counted references are released only
        // after the destructor body. A host may hold a collection longer than that, so its link to
        // this document is cut now.
        formats->DetachOwner();
    }
    ReleaseOwnMacroSite();
    // The live test has to come first: the control may be gone before the document, and control_
    // must not be used then. The comparison leaves a site that another object has registered in
    // place.
    if (live_.IsLive() && control_.GetDocumentSite() == this) control_.SetDocumentSite(nullptr);
}

bool CVireonDocument::IsEmpty() const {
    CDocumentModel* model = GetDocumentModel(control_);
    // Without a model or its text stores the answer is true at once, before the macros are looked
    // at.
    if (model == nullptr || model->GetTextStores() == nullptr) return true;
    if (HasUnsavedMacros()) return false;
    const CDocTextStores& stores = *model->GetTextStores();
    if (StoreHoldsText(stores, CDocTextStores::kBodyStoreId)) return false;
    CLayoutStyleSheet* sheet = model->GetStyleSheet();
    if (sheet == nullptr) return true;
    if (sheet->GetPageStyleCount() > 0 || sheet->GetTextStyleCount() > 0) return false;
    // Area 0 is the page-number display, made on first use: only the texts 1-8 are the user's.
    for (int32_t area = 1; area < CLayoutStyleSheet::kDecorationAreas; ++area) {
        if (StoreHoldsText(stores, sheet->GetDecorationStoreId(0, area))) return false;
    }
    return true;
}

CStyleFormats* CVireonDocument::StyleFormats() {
    if (styleFormats_ == nullptr) {
        auto* made = new (std::nothrow) CStyleFormats(control_, CStyleFormats::kDocumentKind, &DispatchPart());
        // Both members are still null at this point, so a later call tries again.
        if (made == nullptr) return nullptr;
        styleFormatsRef_ = kelto::AdoptDispatch(made);
        styleFormats_ = made;
    }
    return styleFormats_;
}

CStyleFormats* CVireonDocument::RankFormats() {
    if (rankFormats_ == nullptr) {
        auto* made = new (std::nothrow) CStyleFormats(control_, CStyleFormats::kRankKind, &DispatchPart());
        if (made == nullptr) return nullptr;
        rankFormatsRef_ = kelto::AdoptDispatch(made);
        rankFormats_ = made;
        // The pointer and the reference are already set when this runs, and it can throw for lack
        // of memory. GetRankFormats catches that and drops both, otherwise later calls would
        // return a collection without its slots.
        rankFormats_->ReserveFixedSlots();
    }
    return rankFormats_;
}

void CVireonDocument::GetStyleFormats(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The result takes a reference of its own, and it stays untouched when the collection cannot
    // be made.
    if (StyleFormats() != nullptr) result.SetObject(styleFormatsRef_.Get(), kelto::macro_ref::kAddRef);
}

void CVireonDocument::GetRankFormats(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    try {
        if (RankFormats() != nullptr) result.SetObject(rankFormatsRef_.Get(), kelto::macro_ref::kAddRef);
    } catch (const std::bad_alloc&) {
        // Without memory for its slots the document has no rank collection.
        rankFormats_ = nullptr;
        // This can free the collection, so the plain pointer is cleared before it.
        rankFormatsRef_.Reset();
    }
}

int32_t CVireonDocument::PointMode(int16_t value) {
    // Only exactly 1 counts as on. The usual automation true, -1, leaves point mode like any other
    // value.
    if (value == 1) {
        control_.SetFunctionMode(kPointFunctionMode);
        return 1;
    }
    control_.SetFunctionMode(control_.GetNeutralMode() == 1 ? kNeutralFunctionMode : kNormalFunctionMode);
    return 0;
}

void CVireonDocument::SetQam(bool on) {
    qam_ = on;
    if (on) {
        control_.SetStatusFlag(kQamStatusFlag);
    } else {
        control_.ClearStatusFlag(kQamStatusFlag);
    }
}

void CVireonDocument::ResetFileState(bool keep) {
    if (!keep) {
        // A file object that cannot close or renew its file stays as it is; the document is
        // empty either way.
        if (file_.Converter() != nullptr) static_cast<void>(file_.Renew());
        ResetDataHandle();
        // ResetDataHandle clears only the low four bits, so a remaining 0x10 is removed here.
        busyWord_ = 0;
    }
    // Going through SetStateFlags rather than storing 0 directly keeps the control's status flags
    // in step.
    SetStateFlags(0);
}

uint32_t CVireonDocument::StateFlags() const { return control_.GetDocumentStateFlags(); }

void CVireonDocument::SetStateFlags(uint32_t flags) {
    // The difference must be taken before the new flags are stored, or it would be 0. Status flags
    // whose bit did not change are left alone.
    const uint32_t changed = control_.GetDocumentStateFlags() ^ flags;
    control_.SetDocumentStateFlags(flags);
    for (const MirroredStateBit& mirrored : kMirroredStateBits) {
        if ((changed & mirrored.bit) == 0) continue;
        // Turning on bit 29 compares true with false and sets flag 1. Turning on bit 9, which is
        // inverted, compares true with true and clears flag 28.
        if (((flags & mirrored.bit) != 0) != mirrored.inverted) {
            control_.SetStatusFlag(mirrored.statusFlag);
        } else {
            control_.ClearStatusFlag(mirrored.statusFlag);
        }
    }
}

int32_t CVireonDocument::GetCurrentStorage() const {
    const bool saving = (busyWord_ & document_busy::kSaving) != 0;
    const bool loading =
        (busyWord_ & document_busy::kLoading) != 0 && (busyWord_ & document_busy::kNoCallbackContext) == 0;
    // Busy word 2 gives the working storage and 0x12 the kept one. With 0x11 the saving bit
    // decides, so the working storage is used despite 0x10.
    if (saving || loading) return dataSource_;
    const CDocConverterBase* converter = file_.Converter();
    return converter != nullptr ? converter->KeptStorage() : plat::kNoHandle;
}

void CVireonDocument::ResetDataHandle() {
    dataSource_ = -1;
    // The mask covers the saving and loading bits too, so GetCurrentStorage goes back to the kept
    // storage: 0x13 becomes 0x10.
    busyWord_ &= ~document_busy::kDataHandleBits;
}

uint32_t CVireonDocument::TakeEditingSeconds() {
    const int64_t now = plat::CurrentClock().UnixMilliseconds();
    // A clock set back counts no time.
    const int64_t seconds = std::clamp<int64_t>((now - editingSince_) / 1000, 0, UINT32_MAX);
    // Each call starts a new span from now and carries no remainder over: 2999 ms yields 2
    // seconds, and the next span begins at 0.
    editingSince_ = now;
    return static_cast<uint32_t>(seconds);
}

int32_t CVireonDocument::AnswerInformation(uint32_t item) {
    if (item != plat::kPageCountItem) return plat::library_error::kItemNotAnswered;
    CALayoutManager* manager = vlk::GetLayoutManager(control_);
    if (manager == nullptr) return plat::library_error::kNoAnswer;
    int32_t lastPage = -1;
    switch (fieldRenewal_) {
        case field_renewal::kRenewField: lastPage = manager->LayoutAllAndGetLastTextPage(); break;
        case field_renewal::kLoadFields: return plat::library_error::kNoAnswer;
        default: lastPage = manager->GetLastTextPageIfComplete(); break;
    }
    // The page is an index from 0, so 4 means five pages, while a negative index means that no
    // count is known.
    return lastPage < 0 ? plat::library_error::kNoAnswer : lastPage + 1;
}

uint16_t CVireonDocument::AskLoadQuestion(uint32_t questionCode, bool ownMessageBox) {
    if (!ownMessageBox) return QuestionResultOfHostAnswer(control_.FireInquireInstruction(questionCode, 1));
    const int32_t answer = plat::win::MessageBox(TopLevelWindow(), std::u16string(LoadQuestionText(questionCode)),
                                                 std::u16string(), plat::win::MB_YESNO);
    // Any answer other than Yes is passed on as a no.
    return QuestionResultOfBoxAnswer(answer == plat::win::IDYES);
}

void CVireonDocument::ResetDocumentForLoad(bool resetViews) {
    // The panes keep their view settings: the view-state record of the document being loaded
    // brings its own.
    static_cast<void>(resetViews);
    // Marked before the clearing starts, because from here on the previous document can no longer
    // be kept if the load fails.
    loadTouchedDocument_ = true;
    editingSince_ = plat::CurrentClock().UnixMilliseconds();
    control_.ClearDocument(true);
}

uint16_t CVireonDocument::InquirePassword(SecretText& password) {
    std::u16string given;
    const bool answered = control_.FireInquirePassword(given);
    // No answer counts as a cancel, and Assign is not called then. When there is an answer, a
    // failed Assign is reported as lack of memory.
    const uint16_t result = !answered ? fr::kCancelled : password.Assign(given) ? fr::kOk : fr::kNoMemory;
    // Runs on every outcome, a cancel included, and only after Assign has read the text.
    WipeText(given);
    return result;
}

void CVireonDocument::FireGuidance(int32_t code) { control_.FireGuidance(code); }

uint16_t CVireonDocument::VisualListPage() const { return control_.GetVisualListPage(); }

void CVireonDocument::SetVisualListPage(uint16_t page) { control_.SetVisualListPage(page); }

bool CVireonDocument::HasRoomFor(int32_t requestedCode, uint32_t saveFlags, uint32_t capacity) {
    return control_.HasRoomFor(requestedCode, saveFlags, capacity);
}

std::vector<std::u16string> CVireonDocument::PositionNames() {
    std::vector<std::u16string> names;
    CDocumentModel* model = GetDocumentModel(control_);
    CTextPositionTable* marks = model != nullptr ? model->GetPositionTable(0) : nullptr;
    if (marks == nullptr) return names;
    // The walk's position is kept in the table, so it has to be started before the first
    // NextInOrder. Each name is copied into the list, which makes it independent of the mark that
    // the next step refills.
    marks->BeginOrderedWalk(false);
    TextMark mark;
    while (marks->NextInOrder(mark)) names.emplace_back(mark.name.View());
    return names;
}

void CVireonDocument::ResetForEmptyDocument(bool keepFile) {
    RefreshStyleFormats();
    // keepFile protects only the file, the data handle and the busy word. The state flags and the
    // cached date and time are reset either way.
    ResetFileState(keepFile);
    ResetDateTime();
}

std::u16string CVireonDocument::DocumentTitle() const { return file_.GetKeptName().value_or(std::u16string()); }

std::u16string CVireonDocument::DocumentPath() const {
    // A new untitled document has a name but no path.
    if ((file_.State() & doc_file_state::kNewUntitled) != 0) return {};
    return file_.GetKeptPath().value_or(std::u16string());
}

void CVireonDocument::RefreshStyleFormats() {
    for (CStyleFormats* formats : {styleFormats_, rankFormats_}) {
        if (formats == nullptr) continue;
        // The items go before the slots are reserved anew. The collection objects themselves stay,
        // so a reference that a host already holds remains valid.
        formats->ReleaseItems();
        formats->ReserveFixedSlots();
    }
}

}  // namespace vlk
