// Adding, finding, changing and removing the page-layout and text-layout styles of a sheet.
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/undo_journal.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/print_setup.h"
#include "control/styles/style_sheet_suspended_edit.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

namespace {

// The limit is inclusive and counts UTF-16 code units, so a character outside the basic plane
// takes two. An empty name passes.
bool NameFits(std::u16string_view name) {
    return name.size() <= CLayoutStyleSheet::kMaxStyleNameLength;
}

// A record given to an add or a modify, as the entry keeps it.
void StoreRecord(CPageStyleEntry& entry, const CPageLayoutStyle& record) {
    CopyPageLayoutStyle(entry.record, record);
    // PaperKind is derived from the print setup here, whatever the given record says, so the two
    // agree in an entry after each add or modify.
    entry.record.PaperKind = PaperKindOf(entry.record.PrintSetup);
}

void StoreRecord(CTextStyleEntry& entry, const CTextLayoutStyle& record) {
    CopyTextLayoutStyle(entry.record, record);
}

// Each output may be null and is then skipped. With no entry the result is 0 and the outputs stay
// as the caller left them.
template <class Entry>
[[nodiscard]] int32_t CopyOut(const Entry* entry, uint16_t* outId, decltype(Entry::record)* outRecord, std::u16string* outName) {
    if (entry == nullptr) return 0;
    if (outId != nullptr) *outId = entry->id;
    if (outRecord != nullptr) *outRecord = entry->record;
    if (outName != nullptr) *outName = entry->name;
    return 1;
}

// A list does not exist before its first style and is dropped with its last one, so these lookups
// treat a null list as one without a match. In that case outIndex is not written.
template <class Entry>
[[nodiscard]] Entry* FindById(const std::unique_ptr<CStyleList<Entry>>& list, uint16_t id, size_t* outIndex = nullptr) {
    return list != nullptr ? list->FindById(id, outIndex) : nullptr;
}

template <class Entry>
[[nodiscard]] Entry* FindByName(const std::unique_ptr<CStyleList<Entry>>& list, std::u16string_view name,
                  size_t* outIndex = nullptr) {
    return list != nullptr ? list->FindByName(name, outIndex) : nullptr;
}

// Checks the index before At is called, so a caller can step through indexes until it gets 0.
template <class Entry>
[[nodiscard]] Entry* FindAt(const std::unique_ptr<CStyleList<Entry>>& list, size_t index) {
    return list != nullptr && index < list->Count() ? &list->At(index) : nullptr;
}

// These overloads look at the entry's type alone; they let the shared template steps name the kind
// of style to the journal.
constexpr uint8_t WhichOf(const CPageStyleEntry&) {
    return CLayoutStyleSheet::kWhichPageStyle;
}
constexpr uint8_t WhichOf(const CTextStyleEntry&) {
    return CLayoutStyleSheet::kWhichTextStyle;
}

}  // namespace

// ---- shared steps ----

template <class Entry>
int32_t CLayoutStyleSheet::AddStyle(std::unique_ptr<CStyleList<Entry>>& list, std::unique_ptr<Entry> entry,
                                    uint16_t* outId, uint16_t requestedId) {
    // The limit matters when the first style creates the list; later adds use the list as it
    // stands.
    constexpr uint16_t idLimit = std::is_same_v<Entry, CPageStyleEntry> ? kPageStyleIdLimit : kTextStyleIdLimit;
    if (!NameFits(entry->name)) return engine_result::kBadData;
    uint16_t id = 0;
    try {
        if (list == nullptr) list = std::make_unique<CStyleList<Entry>>(idLimit);
        // Names are unique within one list; a page style and a text style may share a name, as
        // their lists are searched separately.
        if (list->FindByName(entry->name) != nullptr) return engine_result::kCannotCreate;
        // Taken before the move below, after which entry no longer points to anything.
        const uint8_t which = WhichOf(*entry);
        if (!list->Append(std::move(entry), requestedId)) return engine_result::kBadData;
        // The id is read back from the appended entry, since requestedId is just a request and the
        // list settles the final one.
        id = list->At(list->Count() - 1).id;
        // With the journal suspended, neither an undo record nor the document's modified mark is
        // made, while kStylesChanged is still set below.
        if (!JournalSuspended()) {
            JournalStyleAdded(which, id);
            MarkDocumentModified();
        }
    } catch (const std::bad_alloc&) {
        return engine_result::kBadData;
    }
    stateFlags_ |= kStylesChanged;
    if (outId != nullptr) *outId = id;
    return 0;
}

template <class Entry>
int32_t CLayoutStyleSheet::ModifyStyle(CStyleList<Entry>* list, uint16_t id, const decltype(Entry::record)* record,
                                       std::optional<std::u16string_view> newName, int32_t stepOpen) {
    // A null list and an unknown id both end in 0, before anything is journaled or marked.
    Entry* entry = list != nullptr ? list->FindById(id) : nullptr;
    if (entry == nullptr) return 0;
    // Giving a style its present name is not a rename. Without this comparison the search below
    // would find the style itself and refuse the call.
    const bool renamed = newName.has_value() && *newName != entry->name;
    if (renamed && (list->FindByName(*newName) != nullptr || !NameFits(*newName))) return 0;
    // The journal has to see the entry while it still holds the old name and record; stepOpen
    // matters to this call alone.
    if (!JournalSuspended()) JournalStyleModified(*entry, stepOpen == 0);
    MarkDocumentModified();
    try {
        // The name comes before the record because its assignment can run out of memory: the entry
        // then keeps its old record too.
        if (renamed) entry->name.assign(*newName);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (record != nullptr) {
        if constexpr (std::is_same_v<Entry, CTextStyleEntry>) {
            // The new record may change Kind, which decides whether the style is counted. Taking
            // it out under the old Kind and adding it under the new one keeps the counters right:
            // a listed style made unlisted gives -1 and then nothing.
            CountListedStyle(*entry, -1);
            StoreRecord(*entry, *record);
            entry->record.LineJustify = record->LineEndType;
            CountListedStyle(*entry, 1);
        } else {
            StoreRecord(*entry, *record);
        }
    }
    stateFlags_ |= kStylesChanged;
    return 1;
}

template <class Entry>
int32_t CLayoutStyleSheet::RemoveStyle(std::unique_ptr<CStyleList<Entry>>& list, uint16_t id) {
    size_t index = 0;
    if (FindById(list, id, &index) == nullptr) return 0;
    // The entry leaves the list but lives on in this pointer, because the journal, the counters
    // and the store release below still read it.
    const std::unique_ptr<Entry> entry = list->RemoveAt(index);
    // Journaling happens before the stores are released, while the entry's store ids still name
    // them.
    if (IsDocumentSheet() && !JournalSuspended()) JournalStyleRemoved(*entry);
    MarkDocumentModified();
    stateFlags_ |= kStylesChanged;
    if constexpr (std::is_same_v<Entry, CTextStyleEntry>) {
        CountListedStyle(*entry, -1);
    } else if (replaying_ == 0 && textStores_ != nullptr) {
        // A replay leaves the stores to the store table's own records of the same step.
        // releasing: a store already gone needs nothing more
        static_cast<void>(ReleaseHeaderFooterStores(entry->record.HeaderFooter, *textStores_));
    }
    // An empty list is given up, so a null list is the usual sign of having no styles; AddStyle
    // makes a new one on demand.
    if (list->Count() == 0) {
        list.reset();
        if constexpr (std::is_same_v<Entry, CTextStyleEntry>) {
            listedStyleCount_ = 0;
            listedRankedStyleCount_ = 0;
        }
    }
    return 1;
}

void CLayoutStyleSheet::TakeBackMergedStyles(uint8_t which, const std::vector<MergedStyle>& added,
                                             uint32_t stateFlags) {
    // Styles are taken back in the reverse of the order they were added. One whose add was
    // journaled is removed with journaling, so the journal sees both steps; the others are removed
    // with the journal suspended.
    for (auto style = added.rbegin(); style != added.rend(); ++style) {
        const auto remove = [&] {
            return which == kWhichPageStyle ? RemovePageStyle(style->id) : RemoveTextStyle(style->id);
        };
        // removing: the merge has just added the style, so it is there
        static_cast<void>(style->journaled ? remove() : WithJournalSuspended(remove));
    }
    // Restored last, because every removal above sets kStylesChanged again.
    stateFlags_ = stateFlags;
}

// Just the sign of step counts: above zero adds one, anything else takes one away. Styles of
// another Kind are ignored, and ids from kFirstRankedId to kLastRankedId, both included, have
// their own counter.
void CLayoutStyleSheet::CountListedStyle(const CTextStyleEntry& entry, int32_t step) {
    if (entry.record.Kind != CTextLayoutStyle::kListedStyle) return;
    const bool ranked = entry.id >= kFirstRankedId && entry.id <= kLastRankedId;
    uint32_t& counter = ranked ? listedRankedStyleCount_ : listedStyleCount_;
    if (step > 0) {
        ++counter;
    } else if (counter > 0) {
        // The counters are unsigned, so a decrement at 0 would wrap to a huge count and let
        // GetListedTextStyle accept almost any number.
        --counter;
    }
}

// ---- page styles ----

int32_t CLayoutStyleSheet::AddPageStyleEntry(std::unique_ptr<CPageStyleEntry> entry, uint16_t* outId,
                                             uint16_t requestedId) {
    // The entry owns the stores once it is added; a failed add releases them.
    CHeaderFooterRecord decorations[kDecorationAreas];
    // The ids are copied out first because the entry is moved into AddStyle and may be gone when
    // that call fails.
    std::copy(std::begin(entry->record.HeaderFooter), std::end(entry->record.HeaderFooter), decorations);
    const int32_t result = AddStyle(pageStyles_, std::move(entry), outId, requestedId);
    // clean-up after a failure, which is what is reported
    if (result != 0 && textStores_ != nullptr) static_cast<void>(ReleaseHeaderFooterStores(decorations, *textStores_));
    return result;
}

// Takes over the stores named in record, whether the add succeeds or fails. Memory can run out
// here before the entry exists, so this method then releases them itself; later failures are dealt
// with in AddPageStyleEntry.
int32_t CLayoutStyleSheet::AddPageStyle(CPageLayoutStyle& record, std::u16string_view name, uint16_t* outId,
                                        uint16_t requestedId) {
    int32_t result = engine_result::kBadData;
    try {
        auto entry = std::make_unique<CPageStyleEntry>();
        entry->name.assign(name);
        StoreRecord(*entry, record);
        result = AddPageStyleEntry(std::move(entry), outId, requestedId);
    } catch (const std::bad_alloc&) {
        // releasing: a store already gone needs nothing more
        if (textStores_ != nullptr) static_cast<void>(ReleaseHeaderFooterStores(record.HeaderFooter, *textStores_));
    }
    if (result != 0) {
        // After a failure the caller's record must not go on naming stores that have been
        // released, so its ids are cleared.
        for (CHeaderFooterRecord& decoration : record.HeaderFooter) decoration.StoreId = kNoStore;
    }
    return result;
}

int32_t CLayoutStyleSheet::GetPageStyle(const CPageStyleEntry* entry, uint16_t* outId, CPageLayoutStyle* outRecord,
                                        std::u16string* outName) const {
    return CopyOut(entry, outId, outRecord, outName);
}

int32_t CLayoutStyleSheet::GetPageStyleById(uint16_t id, CPageLayoutStyle* outRecord, std::u16string* outName) const {
    return GetPageStyle(FindById(pageStyles_, id), nullptr, outRecord, outName);
}

int32_t CLayoutStyleSheet::GetPageStyleByName(std::u16string_view name, uint16_t* outId,
                                              CPageLayoutStyle* outRecord) const {
    return GetPageStyle(FindByName(pageStyles_, name), outId, outRecord, nullptr);
}

int32_t CLayoutStyleSheet::GetPageStyleAt(size_t index, uint16_t* outId, CPageLayoutStyle* outRecord,
                                          std::u16string* outName) const {
    return GetPageStyle(FindAt(pageStyles_, index), outId, outRecord, outName);
}

// The pointer leads into the sheet's own entry, though the method is const. A change made through
// it is not journaled, does not mark the document and does not set kStylesChanged; ModifyPageStyle
// does all of that.
CPageLayoutStyle* CLayoutStyleSheet::FindPageStyleRecord(uint16_t id) const {
    CPageStyleEntry* entry = FindById(pageStyles_, id);
    return entry != nullptr ? &entry->record : nullptr;
}

// An unknown id returns 0 and leaves outIds as it was.
int32_t CLayoutStyleSheet::GetPageStyleStoreIds(uint16_t id, int16_t (&outIds)[kDecorationAreas]) const {
    const CPageLayoutStyle* record = FindPageStyleRecord(id);
    if (record == nullptr) return 0;
    for (int32_t area = 0; area < kDecorationAreas; ++area) outIds[area] = record->HeaderFooter[area].StoreId;
    return 1;
}

int32_t CLayoutStyleSheet::ModifyPageStyle(uint16_t id, const CPageLayoutStyle* record,
                                           std::optional<std::u16string_view> newName, int32_t stepOpen) {
    return ModifyStyle(pageStyles_.get(), id, record, newName, stepOpen);
}

int32_t CLayoutStyleSheet::ModifyPageStyleByName(std::u16string_view name, const CPageLayoutStyle* record,
                                                 std::optional<std::u16string_view> newName) {
    // The name serves just to find the id; the change then takes the same path as one by id, with
    // stepOpen 0.
    const CPageStyleEntry* entry = FindByName(pageStyles_, name);
    return entry != nullptr ? ModifyPageStyle(entry->id, record, newName, 0) : 0;
}

int32_t CLayoutStyleSheet::RemovePageStyle(uint16_t id) {
    return RemoveStyle(pageStyles_, id);
}

int32_t CLayoutStyleSheet::RemovePageStyleByName(std::u16string_view name) {
    const CPageStyleEntry* entry = FindByName(pageStyles_, name);
    return entry != nullptr ? RemovePageStyle(entry->id) : 0;
}

// Drops the list as a whole: the removals are not journaled, the document is not marked as
// modified and the change flag stays as it is. The load of the page style stream begins with this
// call.
void CLayoutStyleSheet::ClearPageStyles() {
    if (pageStyles_ == nullptr) return;
    // Releasing stores could otherwise reach the journal, so it is suspended for the loop; Resume
    // must follow on the same path to keep the pair balanced.
    if (journal_ != nullptr) journal_->Suspend();
    for (size_t index = 0; index < pageStyles_->Count() && textStores_ != nullptr; ++index) {
        // releasing: a store already gone needs nothing more
        static_cast<void>(ReleaseHeaderFooterStores(pageStyles_->At(index).record.HeaderFooter, *textStores_));
    }
    if (journal_ != nullptr) journal_->Resume();
    pageStyles_.reset();
}

// Creates the list if need be, so a list without styles can exist after this call. When memory
// runs out outId is untouched; when no id is free it is set to kNoId and the result is 0.
int32_t CLayoutStyleSheet::AllocatePageStyleId(uint16_t& outId) {
    try {
        if (pageStyles_ == nullptr) pageStyles_ = std::make_unique<CStyleList<CPageStyleEntry>>(kPageStyleIdLimit);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    outId = pageStyles_->AllocateId(kAnyStyleId);
    return outId != CStyleIdAllocator::kNoId ? 1 : 0;
}

// ---- text styles ----

int32_t CLayoutStyleSheet::AddTextStyleEntry(std::unique_ptr<CTextStyleEntry> entry, uint16_t* outId,
                                             uint16_t requestedId) {
    // A local id is used because it is needed for the count below even when the caller passes no
    // outId.
    uint16_t id = 0;
    const int32_t result = AddStyle(textStyles_, std::move(entry), &id, requestedId);
    if (result != 0) return result;
    // AddStyle leaves the listed counters alone, so each added text style is counted here. The
    // entry was moved into the list and has to be looked up again.
    CountListedStyle(*textStyles_->FindById(id), 1);
    if (outId != nullptr) *outId = id;
    return 0;
}

int32_t CLayoutStyleSheet::AddTextStyle(const CTextLayoutStyle& record, std::u16string_view name, uint16_t* outId,
                                        uint16_t requestedId) {
    try {
        auto entry = std::make_unique<CTextStyleEntry>();
        entry->name.assign(name);
        // The copy leaves ParenOverlap out: a new style starts with it unset.
        ResetTextLayoutStyle(entry->record);
        StoreRecord(*entry, record);
        return AddTextStyleEntry(std::move(entry), outId, requestedId);
    } catch (const std::bad_alloc&) {
        return engine_result::kBadData;
    }
}

int32_t CLayoutStyleSheet::GetTextStyle(const CTextStyleEntry* entry, uint16_t* outId, CTextLayoutStyle* outRecord,
                                        std::u16string* outName) const {
    if (CopyOut(entry, outId, outRecord, outName) == 0) return 0;
    // For a ranked id the name handed out is built from the rank and replaces the stored one.
    // GetTextStyleEntry copies the stored name instead.
    if (outName != nullptr && entry->id >= kFirstRankedId && entry->id <= kLastRankedId) {
        outName->assign(RankDisplayName(RankOfId(entry->id)));
    }
    return 1;
}

int32_t CLayoutStyleSheet::GetTextStyleById(uint16_t id, CTextLayoutStyle* outRecord, std::u16string* outName) const {
    return GetTextStyle(FindById(textStyles_, id), nullptr, outRecord, outName);
}

int32_t CLayoutStyleSheet::GetTextStyleByName(std::u16string_view name, uint16_t* outId,
                                              CTextLayoutStyle* outRecord) const {
    return GetTextStyle(FindByName(textStyles_, name), outId, outRecord, nullptr);
}

int32_t CLayoutStyleSheet::GetTextStyleAt(size_t index, uint16_t* outId, CTextLayoutStyle* outRecord,
                                          std::u16string* outName) const {
    return GetTextStyle(FindAt(textStyles_, index), outId, outRecord, outName);
}

// Here n counts listed styles from 0, in list order. With the kinds listed, other, listed, n = 1
// passes the first entry, skips the second and returns the third.
int32_t CLayoutStyleSheet::GetListedTextStyle(uint32_t n, uint16_t* outId, CTextLayoutStyle* outRecord,
                                              std::u16string* outName) const {
    // The two counters give the number of listed styles, so a number past the end is refused
    // without a walk through the list.
    if (n >= listedStyleCount_ + listedRankedStyleCount_ || textStyles_ == nullptr) return 0;
    for (size_t index = 0; index < textStyles_->Count(); ++index) {
        const CTextStyleEntry& entry = textStyles_->At(index);
        if (entry.record.Kind != CTextLayoutStyle::kListedStyle) continue;
        if (n-- == 0) return GetTextStyle(&entry, outId, outRecord, outName);
    }
    return 0;
}

// Copies the entry as it is stored, with its position in the list; both outputs are optional.
int32_t CLayoutStyleSheet::GetTextStyleEntry(uint16_t id, size_t* outIndex, CTextStyleEntry* outEntry) const {
    size_t index = 0;
    const CTextStyleEntry* entry = FindById(textStyles_, id, &index);
    if (entry == nullptr) return 0;
    if (outIndex != nullptr) *outIndex = index;
    // the entry was found: the copy succeeds
    if (outEntry != nullptr) static_cast<void>(CopyOut(entry, &outEntry->id, &outEntry->record, &outEntry->name));
    return 1;
}

int32_t CLayoutStyleSheet::GetTextStyleEntry(std::u16string_view name, size_t* outIndex,
                                             CTextStyleEntry* outEntry) const {
    const CTextStyleEntry* entry = FindByName(textStyles_, name);
    // Goes through the id once more, so that the index and the copy come from the one overload
    // that fills them.
    return entry != nullptr ? GetTextStyleEntry(entry->id, outIndex, outEntry) : 0;
}

CTextLayoutStyle* CLayoutStyleSheet::FindTextStyleRecord(uint16_t id) const {
    return FindTextStyleRecordAndName(id, nullptr);
}

// Both pointers lead into the sheet's entry. Changing Kind through the record would leave the
// listed counters wrong, since ModifyStyle is what recounts a changed style.
CTextLayoutStyle* CLayoutStyleSheet::FindTextStyleRecordAndName(uint16_t id, const std::u16string** outName) const {
    CTextStyleEntry* entry = FindById(textStyles_, id);
    if (entry == nullptr) return nullptr;
    if (outName != nullptr) *outName = &entry->name;
    return &entry->record;
}

int32_t CLayoutStyleSheet::ModifyTextStyle(uint16_t id, const CTextLayoutStyle* record,
                                           std::optional<std::u16string_view> newName, int32_t stepOpen) {
    return ModifyStyle(textStyles_.get(), id, record, newName, stepOpen);
}

int32_t CLayoutStyleSheet::ModifyTextStyleByName(std::u16string_view name, const CTextLayoutStyle* record,
                                                 std::optional<std::u16string_view> newName) {
    const CTextStyleEntry* entry = FindByName(textStyles_, name);
    return entry != nullptr ? ModifyTextStyle(entry->id, record, newName, 0) : 0;
}

int32_t CLayoutStyleSheet::RemoveTextStyle(uint16_t id) {
    return RemoveStyle(textStyles_, id);
}

int32_t CLayoutStyleSheet::RemoveTextStyleByName(std::u16string_view name) {
    const CTextStyleEntry* entry = FindByName(textStyles_, name);
    return entry != nullptr ? RemoveTextStyle(entry->id) : 0;
}

// Text styles own no decoration stores here, so dropping the list is enough. The counters must go
// to 0 with it, or GetListedTextStyle would accept numbers that no style answers to.
void CLayoutStyleSheet::ClearTextStyles() {
    textStyles_.reset();
    listedStyleCount_ = 0;
    listedRankedStyleCount_ = 0;
}

}  // namespace vlk
