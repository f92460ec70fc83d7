// The style sheet's undo journal records (40 a style added, 41 a style removed, 42 a style or
// the document page layout modified) and their replay. A record is a run of data records
// closed by its code; the replay pops the data back in reverse order. Each replayed operation
// journals its own inverse, which gives redo.
//
// The removal of a page style also keeps the ids of its nine decoration stores: outside a
// replay the removal releases the stores (the store table journals their texts), and the
// replay of the removal finds them again, recreated by the store table's replay of the same
// step, and gives them back to the style.
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/styles/attr_record_codec.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_record_io.h"
#include "control/styles/style_sheet_store_ids.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

using style_stream_format::kCurrentFormat;
using style_stream_format::kJournalVariant;

// The largest encoded record that a journal record carries (the codec's 16-bit length).
constexpr uint32_t kRecordCapacity = 0xFFFF;
constexpr uint32_t kNameCapacity = 2 + 2 * style_stream_format::kMaxStoredNameUnits;
constexpr uint32_t kStoreIdBytes = 2 * CHeaderFooterRecord::kAreaCount;

template <class Value>
[[nodiscard]] bool AddValue(CUndoJournal& journal, Value value) {
    uint8_t bytes[sizeof(Value)];
    plat::StoreBig(bytes, value);
    return journal.AddDataRecord(bytes, sizeof bytes) != 0;
}

template <class Value>
[[nodiscard]] bool PopValue(CUndoJournal& journal, Value& value) {
    uint8_t bytes[sizeof(Value)];
    if (journal.PopRecordData(bytes, sizeof bytes) != sizeof bytes) return false;
    value = plat::LoadBig<Value>(bytes);
    return true;
}

[[nodiscard]] bool AddBytes(CUndoJournal& journal, std::span<const uint8_t> bytes) {
    return journal.AddDataRecord(bytes.data(), static_cast<uint32_t>(bytes.size())) != 0;
}

// A block followed by its 32-bit length, as the records keep encoded records and names.
[[nodiscard]] bool AddSizedBytes(CUndoJournal& journal, std::span<const uint8_t> bytes) {
    return AddBytes(journal, bytes) && AddValue(journal, static_cast<uint32_t>(bytes.size()));
}

[[nodiscard]] bool PopSizedBytes(CUndoJournal& journal, std::vector<uint8_t>& bytes, uint32_t capacity) {
    uint32_t size = 0;
    if (!PopValue(journal, size) || size == 0 || size > capacity) return false;
    bytes.resize(size);
    return journal.PopRecordData(bytes.data(), size) == size;
}

[[nodiscard]] bool AddStoreIds(CUndoJournal& journal, const CPageLayoutStyle& record) {
    uint8_t bytes[kStoreIdBytes];
    for (int32_t area = 0; area < CHeaderFooterRecord::kAreaCount; ++area) {
        plat::StoreBig(bytes + 2 * area, record.HeaderFooter[area].StoreId);
    }
    return AddBytes(journal, bytes);
}

[[nodiscard]] bool PopStoreIds(CUndoJournal& journal, CPageLayoutStyle& record) {
    uint8_t bytes[kStoreIdBytes];
    if (journal.PopRecordData(bytes, sizeof bytes) != sizeof bytes) return false;
    for (int32_t area = 0; area < CHeaderFooterRecord::kAreaCount; ++area) {
        record.HeaderFooter[area].StoreId = plat::LoadBig<int16_t>(bytes + 2 * area);
    }
    return true;
}

// The state of a style: its encoded record, its name and its id.
template <class Entry>
[[nodiscard]] bool AddStyleState(CUndoJournal& journal, const Entry& entry, bool withExtension) {
    std::vector<uint8_t> record(kRecordCapacity);
    uint16_t length = 0;
    if (!EncodeStyleRecord(record, entry, withExtension, kCurrentFormat, length)) {
        // The change cannot be taken back: no older step may be replayed over it either.
        journal.Clear();
        return false;
    }
    uint8_t name[kNameCapacity];
    const uint32_t nameSize = WriteStyleName(name, entry.name);
    return AddSizedBytes(journal, std::span(record).first(length)) && AddSizedBytes(journal, std::span(name, nameSize));
}

template <class Entry>
[[nodiscard]] bool PopStyleState(CUndoJournal& journal, Entry& entry) {
    std::vector<uint8_t> name;
    std::vector<uint8_t> record;
    return PopSizedBytes(journal, name, kNameCapacity) && ReadStyleName(name, entry.name) == name.size() &&
           PopSizedBytes(journal, record, kRecordCapacity) && DecodeStyleRecord(record, entry, kJournalVariant);
}

// A page style brought back by a replay keeps the stores the removal noted when they exist
// again, and gets new empty ones for the others.
void ReclaimStores(CPageLayoutStyle& record, CDocTextStores& stores) {
    for (CHeaderFooterRecord& decoration : record.HeaderFooter) {
        decoration.StoreId = FindOrCreateDecorationStore(stores, decoration.StoreId);
    }
}

}  // namespace

// ---- writing ----

bool CLayoutStyleSheet::OpenJournalStep(bool openStep) {
    return !openStep || journal_->StoreUndoStep() != 0;
}

void CLayoutStyleSheet::JournalStyleAdded(uint8_t which, uint16_t id) {
    const bool written = OpenJournalStep(replaying_ == 0) && AddValue(*journal_, id) && AddValue(*journal_, which) &&
                         journal_->AddRecord(kCodeStyleAdded) != 0;
    if (!written) journal_->DropLastRecord();
}

void CLayoutStyleSheet::JournalStyleRemoved(const CPageStyleEntry& entry) {
    const bool written = OpenJournalStep(replaying_ == 0) && AddStyleState(*journal_, entry, true) &&
                         AddStoreIds(*journal_, entry.record) && AddValue(*journal_, entry.id) &&
                         AddValue(*journal_, kWhichPageStyle) && journal_->AddRecord(kCodeStyleRemoved) != 0;
    if (!written) journal_->DropLastRecord();
}

void CLayoutStyleSheet::JournalStyleRemoved(const CTextStyleEntry& entry) {
    const bool written = OpenJournalStep(replaying_ == 0) && AddStyleState(*journal_, entry, true) &&
                         AddValue(*journal_, entry.id) && AddValue(*journal_, kWhichTextStyle) &&
                         journal_->AddRecord(kCodeStyleRemoved) != 0;
    if (!written) journal_->DropLastRecord();
}

void CLayoutStyleSheet::JournalStyleModified(const CPageStyleEntry& entry, bool openStep) {
    const bool written = OpenJournalStep(openStep) && AddStyleState(*journal_, entry, false) &&
                         AddValue(*journal_, entry.id) && AddValue(*journal_, kWhichPageStyle) &&
                         journal_->AddRecord(kCodeStyleModified) != 0;
    if (!written) journal_->DropLastRecord();
}

void CLayoutStyleSheet::JournalStyleModified(const CTextStyleEntry& entry, bool openStep) {
    const bool written = OpenJournalStep(openStep) && AddStyleState(*journal_, entry, false) &&
                         AddValue(*journal_, entry.id) && AddValue(*journal_, kWhichTextStyle) &&
                         journal_->AddRecord(kCodeStyleModified) != 0;
    if (!written) journal_->DropLastRecord();
}

void CLayoutStyleSheet::JournalDocLayoutModified(bool openStep) {
    std::vector<uint8_t> record(kRecordCapacity);
    uint16_t length = 0;
    if (EncodeDocPageLayout(record, docPageLayout_, nullptr, nullptr, kCurrentFormat, length, true, true, true) !=
        kCodecOk) {
        journal_->Clear();
        return;
    }
    const bool written = OpenJournalStep(openStep) && AddSizedBytes(*journal_, std::span(record).first(length)) &&
                         AddValue(*journal_, kWhichDocLayout) && journal_->AddRecord(kCodeStyleModified) != 0;
    if (!written) journal_->DropLastRecord();
}

// ---- replay ----

bool CLayoutStyleSheet::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    ++replaying_;
    bool replayed = false;
    switch (code) {
        case kCodeStyleAdded:
            replayed = ReplayAdded(journal);
            break;
        case kCodeStyleRemoved:
            replayed = ReplayRemoved(journal);
            break;
        case kCodeStyleModified:
            replayed = ReplayModified(journal);
            break;
        default:
            break;
    }
    --replaying_;
    return replayed;
}

bool CLayoutStyleSheet::ReplayAdded(CUndoJournal& journal) {
    uint8_t which = 0;
    uint16_t id = 0;
    if (!PopValue(journal, which) || !PopValue(journal, id)) return false;
    if (which == kWhichPageStyle) return RemovePageStyle(id) == 1;
    if (which != kWhichTextStyle || RemoveTextStyle(id) != 1) return false;
    if (removalObserver_ != nullptr) removalObserver_->TextStyleTakenBack(id);
    return true;
}

bool CLayoutStyleSheet::ReplayRemoved(CUndoJournal& journal) {
    uint8_t which = 0;
    uint16_t id = 0;
    if (!PopValue(journal, which) || !PopValue(journal, id)) return false;
    if (which == kWhichPageStyle) {
        auto entry = std::make_unique<CPageStyleEntry>();
        CPageLayoutStyle storeIds{};
        if (!PopStoreIds(journal, storeIds) || !PopStyleState(journal, *entry) || textStores_ == nullptr) return false;
        DecorationStoreIds(storeIds).PutInto(entry->record);
        ReclaimStores(entry->record, *textStores_);
        return AddPageStyleEntry(std::move(entry), nullptr, id) == 0;
    }
    if (which == kWhichTextStyle) {
        auto entry = std::make_unique<CTextStyleEntry>();
        return PopStyleState(journal, *entry) && AddTextStyleEntry(std::move(entry), nullptr, id) == 0;
    }
    return false;
}

bool CLayoutStyleSheet::ReplayModified(CUndoJournal& journal) {
    uint8_t which = 0;
    if (!PopValue(journal, which)) return false;
    if (which == kWhichDocLayout) {
        std::vector<uint8_t> record;
        if (!PopSizedBytes(journal, record, kRecordCapacity)) return false;
        CDocPageLayout layout = docPageLayout_;
        uint16_t consumed = 0;
        if (DecodeDocPageLayout(record, layout, nullptr, nullptr, kJournalVariant, consumed) != kCodecOk) return false;
        LayoutStoreIds(docPageLayout_).PutInto(layout);
        return SetDocPageLayout(layout, 1) == 1;
    }
    uint16_t id = 0;
    if (!PopValue(journal, id)) return false;
    if (which == kWhichPageStyle) {
        const CPageLayoutStyle* current = FindPageStyleRecord(id);
        if (current == nullptr) return false;
        CPageStyleEntry old;
        old.record = *current;
        if (!PopStyleState(journal, old)) return false;
        DecorationStoreIds(*current).PutInto(old.record);
        return ModifyPageStyle(id, &old.record, old.name, 1) == 1;
    }
    if (which == kWhichTextStyle) {
        CTextStyleEntry old;
        return PopStyleState(journal, old) && ModifyTextStyle(id, &old.record, old.name, 1) == 1;
    }
    return false;
}

}  // namespace vlk
