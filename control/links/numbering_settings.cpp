// The numbering links and references: records, chains, numbering and result texts.
#include "control/links/numbering_settings.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "control/core/shell/document_model_interface.h"
#include "control/links/link_resources.h"
#include "control/links/link_table.h"
#include "control/links/number_to_text.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

constexpr int32_t kNumberingTableKind = 1;
constexpr int32_t kReferenceTableKind = 0;
constexpr int16_t kRefusedSlot = 32766;
constexpr size_t kMaxRenderedUnits = 52;
constexpr size_t kMaxOrphanParamUnits = 128;

// Fills record only when the slot yields a full record; otherwise it returns 0 and leaves record
// alone. A negative id counts as no record, so callers can pass a prev, next or target of -1
// without testing it first.
template <class Record>
[[nodiscard]] int32_t ReadRecord(const CLinkTable* table, int16_t id, Record& record) {
    if (id < 0 || table == nullptr) return 0;
    std::array<uint8_t, Record::kSize> bytes{};
    if (table->ReadElements(id, 0, Record::kSize, bytes) != static_cast<int32_t>(Record::kSize)) return 0;
    record = Record::Decode(bytes);
    return 1;
}

template <class Record>
[[nodiscard]] int32_t WriteRecord(CLinkTable* table, int16_t id, const Record& record) {
    if (id < 0 || table == nullptr) return 0;
    std::array<uint8_t, Record::kSize> bytes{};
    record.Encode(bytes);
    constexpr auto kSize = static_cast<int32_t>(Record::kSize);
    // A slot that was allocated but never written has length 0 and needs its bytes inserted; one
    // that holds a record is overwritten in place. Less than a full record written counts as a
    // failure in both cases.
    if (table->GetSlotLength(id) == 0) return table->InsertElements(id, 0, kSize, bytes) == kSize ? 1 : 0;
    return table->WriteElements(id, 0, kSize, bytes) == kSize ? 1 : 0;
}

// The width is the number of bytes in code page 932, where ASCII takes one byte and a kanji two:
// "A" followed by one kanji gives 3. Text that cannot be converted counts two for each UTF-16
// unit. The cap comes before the cast, so that a long text cannot turn negative.
int16_t Cp932Width(std::u16string_view text) {
    const auto bytes = plat::Utf16ToCp932(text);
    const size_t width = bytes ? bytes->size() : text.size() * 2;
    return static_cast<int16_t>(std::min<size_t>(width, kLargestLinkNumber));
}

}  // namespace

CNumberingSettings::CNumberingSettings() = default;
CNumberingSettings::~CNumberingSettings() = default;

// The tables must exist and be attached before Reset, which empties them along with both chains.
// The formats are cleared before SelectFormat and LoadDefaults set up the starting ones, and a
// failure of either makes the whole call fail.
int32_t CNumberingSettings::Init(CVireonControl* control) {
    static_cast<void>(CControlBoundTable::Init(control));
    links_ = std::make_unique<CLinkTable>(kNumberingTableKind);
    references_ = std::make_unique<CLinkTable>(kReferenceTableKind);
    if (links_->Attach(nullptr, nullptr) != 1 || references_->Attach(nullptr, nullptr) != 1) return 0;
    Reset();
    formats_.clear();
    return SelectFormat(0, 0) == 1 && LoadDefaults() == 1 ? 1 : 0;
}

// Two kinds of change go to the journal: the tables report their records, while chainJournal_
// covers the ends and counts, which live in members outside the tables. Call it after Init,
// because without the tables only chainJournal_ gets bound.
void CNumberingSettings::BindUndo(CLinkTableJournal* journal) {
    if (links_ != nullptr) links_->BindJournal(journal);
    if (references_ != nullptr) references_->BindJournal(journal);
    chainJournal_.Bind(journal, this);
}

// A code other than kReferenceChainCode gets the state of the link chain; RestoreChainState below
// is stricter and refuses an unknown code.
LinkChainState CNumberingSettings::CurrentChainState(uint32_t code) const {
    if (code == kReferenceChainCode) return {firstReference_, lastReference_, referenceCount_};
    return {first_, last_, count_};
}

bool CNumberingSettings::RestoreChainState(uint32_t code, const LinkChainState& state) {
    // Tested before any member is set, so a refused state leaves the chain as it is.
    if (!state.IsSound()) return false;
    if (code == kLinkChainCode) {
        first_ = state.first;
        last_ = state.last;
        count_ = state.count;
        return true;
    }
    if (code == kReferenceChainCode) {
        firstReference_ = state.first;
        lastReference_ = state.last;
        referenceCount_ = state.count;
        return true;
    }
    return false;
}

CLayoutStyleSheet* CNumberingSettings::StyleSheet() const {
    CVireonControl* control = GetControl();
    IDocumentModel* model = control != nullptr ? control->GetDocumentModel() : nullptr;
    ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    return document != nullptr ? document->GetStyleSheet() : nullptr;
}

void CNumberingSettings::MarkModified() {
    if (GetControl() != nullptr) GetControl()->SetModified();
}

// ---- records ----

int16_t CNumberingSettings::AllocLinkId() {
    if (links_ == nullptr) return -1;
    // Slot 32766 is given back and reported as no id, because it lies just past 32765, the largest
    // id the stream reader accepts.
    const int16_t id = links_->AllocSlot(1);
    if (id == kRefusedSlot) {
        static_cast<void>(links_->FreeSlot(id));
        return -1;
    }
    return id;
}

int16_t CNumberingSettings::AllocReferenceId() { return references_ != nullptr ? references_->AllocSlot(1) : int16_t{-1}; }

int32_t CNumberingSettings::ReadLink(int16_t id, NumberingLink& link) const { return ReadRecord(links_.get(), id, link); }
int32_t CNumberingSettings::WriteLink(int16_t id, const NumberingLink& link) { return WriteRecord(links_.get(), id, link); }
int32_t CNumberingSettings::ReadReference(int16_t id, NumberingReference& reference) const {
    return ReadRecord(references_.get(), id, reference);
}
int32_t CNumberingSettings::WriteReference(int16_t id, const NumberingReference& reference) {
    return WriteRecord(references_.get(), id, reference);
}

// Makes the record of a link but does not chain it; Relink does that once the position of its
// field is known. The slot must still be empty. count_ rises already here, so it covers links
// waiting for a place as well, and the walks that stop after count_ + 1 steps still reach the end
// of the chain.
int32_t CNumberingSettings::CreateLink(int16_t level, int16_t fixedNumber, int16_t id) {
    if (level < 0 || level >= kNumberingLevels || id < 0 || links_ == nullptr || links_->GetSlotLength(id) != 0) return 0;
    if (count_ == INT16_MAX) return 0;
    NumberingLink link;
    // Comes before ++count_, while CurrentChainState still gives the old count.
    chainJournal_.Record(kLinkChainCode);
    link.id = id;
    link.level = level;
    // A number from 0 to kNumberLimit makes the link a fixed one whose number is valid at once.
    // Any other value, such as -1, leaves it automatic, to be numbered by RenumberChain.
    if (fixedNumber >= 0 && fixedNumber <= kNumberLimit) {
        link.fixed = 1;
        link.fixedNumber = fixedNumber;
        link.number = fixedNumber;
        link.numberValid = 1;
    }
    if (WriteLink(id, link) != 1) {
        static_cast<void>(links_->FreeSlot(id));
        return 0;
    }
    ++count_;
    return 1;
}

// Needs an empty slot, as CreateLink does, but does not free it on failure: that is left to the
// caller, as in AdoptPastedReference. The reference joins its chain later, through AppendReference
// in UpdateReferenceResult.
int32_t CNumberingSettings::CreateReference(int16_t id, int16_t target) {
    if (id < 0 || references_ == nullptr || references_->GetSlotLength(id) != 0) return 0;
    if (referenceCount_ == INT16_MAX) return 0;
    chainJournal_.Record(kReferenceChainCode);
    NumberingReference reference;
    reference.id = id;
    reference.target = target;
    reference.resolved = 1;
    if (WriteReference(id, reference) != 1) return 0;
    NumberingLink link;
    if (ReadLink(target, link)) {
        // A link remembers one reference, the latest made. Others may name the same link, which is
        // why TouchReferencesTo searches the reference chain by target instead of following this
        // id.
        link.reference = id;
        link.referenced = 1;
        static_cast<void>(WriteLink(target, link));
    }
    ++referenceCount_;
    return 1;
}

void CNumberingSettings::Reset() {
    first_ = last_ = -1;
    count_ = 0;
    firstReference_ = lastReference_ = -1;
    referenceCount_ = 0;
    if (links_ != nullptr) static_cast<void>(links_->Reset());
    if (references_ != nullptr) static_cast<void>(references_->Reset());
}

// ---- chains ----

NumberingAreaKey CNumberingSettings::AreaKeyOf(CTextFieldAccess& fields) {
    // A missing store counts as the body. All footnotes share the key {1, 1}, while any other
    // store gets a key of its own, {3, n} for a store with id n, so that numbering can tell one
    // box from the next.
    const CTextStore* store = fields.GetStore();
    if (store == nullptr || store->GetId() == CDocTextStores::kBodyStoreId) return {0, 0};
    if (store->GetId() == CDocTextStores::kFootnoteStoreId) return {1, 1};
    return {3, store->GetId()};
}

bool CNumberingSettings::IsChained(int16_t id) const {
    NumberingLink link;
    // The only link of a chain has neither prev nor next, so the comparison with first_ is what
    // tells it from a link not chained yet.
    return ReadLink(id, link) && (link.prev >= 0 || link.next >= 0 || first_ == id);
}

int16_t CNumberingSettings::FindLinkBefore(CTextFieldAccess& fields, int32_t position) {
    // Links not chained yet are passed over, because Relink takes the next of the link found here
    // as the place to insert.
    return NearestLinkBefore(fields, position, kNumberingKind, [this](int16_t id) { return IsChained(id); });
}

// Gives the link its area key and, where it needs one, its place in the chain. UpdateResult calls
// it without force on each update, so for a link already placed only the key is written.
int32_t CNumberingSettings::Relink(int16_t id, int32_t position, CTextFieldAccess& fields, bool force) {
    NumberingLink link;
    if (!ReadLink(id, link)) return 0;
    const NumberingAreaKey key = AreaKeyOf(fields);
    link.areaKind = key.kind;
    link.areaId = key.id;
    chainJournal_.Record(kLinkChainCode);
    // With no other link in the chain there are no neighbours to join. If the position differs
    // from the stored one, an automatic number becomes invalid; a fixed one stays valid, because
    // numberValid takes the value of fixed.
    if (first_ == -1 || (first_ == id && last_ == id)) {
        first_ = last_ = id;
        link.prev = link.next = -1;
        if (link.position != position) link.numberValid = link.fixed;
        link.position = position;
        return WriteLink(id, link);
    }
    // A link with a position and a place in the chain keeps both unless force is set. A stored
    // position of -1 means that it was never placed.
    if (link.position != -1 && IsChained(id) && !force) return WriteLink(id, link);

    // The link goes behind the nearest chained one before it. Without one, a link in the body or a
    // footnote goes to the front of the chain, and one in a box in front of that box's first link.
    // With body links 1 and 2 and box link 5, a new link ahead of 5 in the same box gets before 2
    // and after 5; in a box without links it goes behind 5.
    int16_t before = FindLinkBefore(fields, position);
    int16_t after = -1;
    if (before >= 0) {
        NumberingLink previous;
        if (!ReadLink(before, previous)) return 0;
        after = previous.next;
    } else if (key.kind == 3) {
        // In front of the box's first link, or at the end of the chain.
        int32_t visited = 0;
        for (int16_t at = first_; at >= 0 && visited <= count_; ++visited) {
            NumberingLink other;
            if (!ReadLink(at, other)) break;
            if (KeyOf(other) == key && at != id) {
                after = at;
                before = other.prev;
                break;
            }
            at = other.next;
        }
        if (after == -1) before = last_;
    } else {
        after = first_;
    }
    // If the place found lies directly in front of the link itself, its own next is taken, or the
    // link would end up naming itself as next.
    if (after == id) after = link.next;
    link.position = position;
    return InsertLinkBetween(id, link, before, after);
}

// Joins the link to both neighbours; a side without a readable neighbour makes it the first or the
// last link. Inserting 7 between 3 and 4 sets the next of 3 and the prev of 4 to 7. It does not
// detach the link from an earlier place, which is why MergeStore calls UnlinkForMove first.
int32_t CNumberingSettings::InsertLinkBetween(int16_t id, NumberingLink& link, int16_t before, int16_t after) {
    link.prev = before;
    link.next = after;
    link.numberValid = link.fixed;
    link.dirty = 1;
    NumberingLink neighbour;
    if (before >= 0 && ReadLink(before, neighbour)) {
        neighbour.next = id;
        if (!WriteLink(before, neighbour)) return 0;
    } else {
        first_ = id;
    }
    if (after >= 0 && ReadLink(after, neighbour)) {
        // The link behind now follows another one, so its automatic number may be wrong. Marking
        // this one is enough, since RenumberChain goes through the whole chain and carries a
        // change on to the later links.
        neighbour.prev = id;
        neighbour.numberValid = neighbour.fixed;
        neighbour.dirty = 1;
        if (!WriteLink(after, neighbour)) return 0;
    } else {
        last_ = id;
    }
    return WriteLink(id, link);
}

// Takes the link out of the chain but keeps its record, its slot and its share of count_, so that
// InsertLinkBetween can put it back elsewhere or DeleteLink can free it.
int32_t CNumberingSettings::UnlinkForMove(int16_t id) {
    NumberingLink link;
    if (!ReadLink(id, link)) return 0;
    // The count does not change here, so the chain state differs afterwards only if the link stood
    // at an end.
    if (first_ == id || last_ == id) chainJournal_.Record(kLinkChainCode);
    NumberingLink other;
    if (link.prev >= 0 && ReadLink(link.prev, other)) {
        other.next = link.next;
        static_cast<void>(WriteLink(link.prev, other));
    }
    if (link.next >= 0 && ReadLink(link.next, other)) {
        other.prev = link.prev;
        other.numberValid = other.fixed;
        other.dirty = 1;
        static_cast<void>(WriteLink(link.next, other));
    }
    // The ends move to the link's old neighbours, so this has to happen before its next and prev
    // are cleared.
    if (first_ == id) first_ = link.next;
    if (last_ == id) last_ = link.prev;
    link.next = link.prev = -1;
    return WriteLink(id, link);
}

// Moves the links of the box text source to the box text target, for text that now starts at
// offset within the target. Returns 1 also when there is nothing to move.
int32_t CNumberingSettings::MergeStore(int32_t target, int32_t source, int32_t offset) {
    if (target == source) return 1;
    const NumberingAreaKey from{NumberingAreaKey::kBoxText, source};
    const NumberingAreaKey to{NumberingAreaKey::kBoxText, target};
    std::vector<int16_t> moved;
    int16_t lastOfTarget = -1;
    try {
        int32_t visited = 0;
        // The ids are collected first, because UnlinkForMove clears the next that this walk
        // follows.
        for (int16_t id = first_; id >= 0 && visited <= count_; ++visited) {
            NumberingLink link;
            if (!ReadLink(id, link)) return 0;
            if (KeyOf(link) == from) moved.push_back(id);
            if (KeyOf(link) == to) lastOfTarget = id;
            id = link.next;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (moved.empty()) return 1;
    chainJournal_.Record(kLinkChainCode);
    // All of them leave the chain before the first goes back in, so neither last_ nor the next of
    // the target's last link can name a link that is still to be moved.
    for (const int16_t id : moved) {
        if (UnlinkForMove(id) != 1) return 0;
    }
    // The moved links follow the target text's last link in their order, or end the chain.
    int16_t before = lastOfTarget >= 0 ? lastOfTarget : last_;
    // Each link inserted becomes the before of the following one, which keeps their order: if the
    // target ends with 3 and 8 and 9 move, the chain runs 3, 8, 9. If the moved links were the
    // whole chain, before and first_ are both -1 and the chain starts anew.
    for (const int16_t id : moved) {
        NumberingLink link;
        NumberingLink previous;
        if (!ReadLink(id, link)) return 0;
        const int16_t after = before >= 0 && ReadLink(before, previous) ? previous.next : first_;
        link.areaId = target;
        // A link at position 10 with an offset of 200 ends up at 210. A position of -1 means not
        // placed yet and must stay -1, or Relink would take it for a real one.
        if (link.position >= 0) link.position += offset;
        if (InsertLinkBetween(id, link, before, after) != 1) return 0;
        before = id;
    }
    return 1;
}

int32_t CNumberingSettings::DeleteLink(int16_t id) {
    NumberingLink link;
    if (!ReadLink(id, link)) return 0;
    if (UnlinkForMove(id) != 1) return 0;
    // The copy of the record read above still has the level and area. They give the width of the
    // level's displayed format, which the references keep so that they can show that many '=' in
    // place of the lost number.
    const CNumberingDef& format = FormatOf(KeyOf(link));
    const int16_t width = link.level >= 0 && link.level < kNumberingLevels
                              ? Cp932Width(DisplayNumberingFormat(format.levels[static_cast<size_t>(link.level)]))
                              : int16_t{0};
    chainJournal_.Record(kLinkChainCode);
    if (links_->FreeSlot(id) != 1) return 0;
    if (count_ > 0) --count_;
    if (count_ == 0) first_ = last_ = -1;
    TouchReferencesTo(id, true, width);
    return 1;
}

// Marks the chained references to this link for a new text. If the link is gone, it also cuts them
// loose: with target -1, a later link that gets the same id is not mistaken for the old one.
void CNumberingSettings::TouchReferencesTo(int16_t id, bool targetGone, int16_t orphanWidth) {
    int32_t visited = 0;
    for (int16_t at = firstReference_; at >= 0 && visited <= referenceCount_; ++visited) {
        NumberingReference reference;
        if (!ReadReference(at, reference)) return;
        if (reference.target == id) {
            reference.dirty = 1;
            // Only a reference that was still resolved takes the width.
            if (targetGone && reference.resolved != 0) {
                reference.resolved = 0;
                reference.orphanWidth = orphanWidth;
                reference.target = -1;
            }
            static_cast<void>(WriteReference(at, reference));
        }
        at = reference.next;
    }
}

// ---- numbering ----

void CNumberingSettings::RenumberChain() {
    // One pass in chain order. An automatic link continues the last number of its level, unless a
    // link of an ancestor level came in between; then it starts at 1 again. With level 0 as the
    // parent of level 1, links of the levels 0, 1, 1, 0, 1 get the numbers 1, 1, 2, 2, 1.
    std::array<int32_t, kNumberingLevels> lastIndex{};
    std::array<int16_t, kNumberingLevels> lastNumber{};
    lastIndex.fill(-1);
    std::array<uint16_t, kNumberingLevels> ancestors{};
    const NumberingLevels* ancestorsOf = nullptr;
    bool changed = false;
    // Kind -2 belongs to no area, so the first link starts a run of its own.
    NumberingAreaKey runKey{-2, 0};
    int32_t runStart = 0;
    int32_t index = 0;
    for (int16_t id = first_; id >= 0 && index <= count_; ++index) {
        NumberingLink link;
        if (!ReadLink(id, link) || link.level < 0 || link.level >= kNumberingLevels) break;
        const CNumberingDef& format = FormatOf(KeyOf(link));
        // The ancestor masks depend only on the format, so they are worked out again only when the
        // walk comes to a link with other levels.
        if (ancestorsOf != &format.levels) {
            ancestorsOf = &format.levels;
            for (int16_t level = 0; level < kNumberingLevels; ++level) ancestors[level] = AncestorLevels(format.levels, level);
        }
        const NumberingAreaKey key = KeyOf(link);
        // The nearest earlier link of another area key.
        const int32_t otherKey = runKey == key ? runStart - 1 : index - 1;
        if (!(runKey == key)) {
            runKey = key;
            runStart = index;
        }
        const auto level = static_cast<size_t>(link.level);
        int16_t number = 1;
        if (link.fixed != 0) {
            number = link.fixedNumber;
        } else {
            // decisive is the index of the latest earlier link that has this level or one of its
            // ancestors; sameLevel tells whether it is the level itself.
            int32_t decisive = lastIndex[level];
            bool sameLevel = decisive >= 0;
            for (int16_t other = 0; other < kNumberingLevels; ++other) {
                if ((ancestors[level] & (1u << other)) != 0 && lastIndex[other] > decisive) {
                    decisive = lastIndex[other];
                    sameLevel = false;
                }
            }
            // A box does not continue the numbers from outside it. With level 0 links at index 0
            // in the body and at 1 and 2 in a box, link 1 has otherKey 0 and decisive 0 and starts
            // at 1; link 2 has otherKey 0 but decisive 1 and gets 2. Body and footnote links have
            // no such boundary.
            const bool boxBoundary = link.areaKind == 3 && otherKey >= 0 && otherKey >= decisive;
            if (sameLevel && !boxBoundary) number = NextLinkNumber(lastNumber[level]);
        }
        lastIndex[level] = index;
        lastNumber[level] = number;
        if (link.number != number) changed = true;
        // Once one number has changed, the links behind it become dirty even if their own number
        // stays, because their text may show the number of an earlier link. Ahead of the first
        // change, links with a valid and equal number are not written at all.
        if (link.number != number || link.numberValid == 0 || (changed && link.dirty == 0)) {
            link.number = number;
            link.numberValid = 1;
            if (changed) link.dirty = 1;
            if (!WriteLink(id, link)) return;
            if (changed && link.reference >= 0) TouchReferencesTo(id, false, 0);
        }
        id = link.next;
    }
}

// Returns the stored number while it is valid; otherwise the whole chain is numbered, since one
// link's number depends on those ahead of it. Returns -1 if there is no record.
int16_t CNumberingSettings::ComputeNumber(int16_t id) {
    NumberingLink link;
    if (!ReadLink(id, link)) return -1;
    if (link.numberValid != 0) return link.number;
    RenumberChain();
    if (!ReadLink(id, link)) return -1;
    // The pass did not reach this link, as when it is not chained yet, so it gets its fixed number
    // or 1 without regard to others.
    if (link.numberValid == 0) {
        link.number = link.fixed != 0 ? link.fixedNumber : int16_t{1};
        link.numberValid = 1;
        if (!WriteLink(id, link)) return -1;
    }
    return link.number;
}

void CNumberingSettings::InvalidateFrom(int32_t position, NumberingAreaKey key) {
    int32_t visited = 0;
    for (int16_t id = first_; id >= 0 && visited <= count_; ++visited) {
        NumberingLink link;
        if (!ReadLink(id, link)) return;
        if (KeyOf(link) == key && link.position >= position) {
            // Fixed links lose their valid mark here too; RenumberChain gives them fixedNumber
            // again.
            link.numberValid = 0;
            link.dirty = 1;
            if (!WriteLink(id, link)) return;
        }
        id = link.next;
    }
}

void CNumberingSettings::InvalidateReferencesFrom(int32_t position, NumberingAreaKey key) {
    int32_t visited = 0;
    for (int16_t id = firstReference_; id >= 0 && visited <= referenceCount_; ++visited) {
        NumberingReference reference;
        if (!ReadReference(id, reference)) return;
        if (reference.position >= position && reference.areaKind == key.kind && reference.areaId == key.id) {
            reference.dirty = 1;
            if (!WriteReference(id, reference)) return;
        }
        id = reference.next;
    }
}

// Confirms the references whose target has a record and marks them for a new text. The others keep
// the orphan mark from loading, so the links have to be loaded first.
void CNumberingSettings::ValidateReferences() {
    int32_t visited = 0;
    for (int16_t id = firstReference_; id >= 0 && visited <= referenceCount_; ++visited) {
        NumberingReference reference;
        if (!ReadReference(id, reference)) return;
        NumberingLink target;
        if (reference.target >= 0 && ReadLink(reference.target, target)) {
            reference.orphan = 0;
            reference.resolved = 1;
            reference.dirty = 1;
            if (!WriteReference(id, reference)) return;
        }
        id = reference.next;
    }
}

// ---- results ----

int16_t CNumberingSettings::ReferencedLevelNumber(const NumberingLink& link, int16_t level, uint16_t ancestors) const {
    // Looks back along the chain for the nearest link of the wanted level and gives its number.
    // The search stays within the link's own area and gives -1 as soon as it meets a link showing
    // that the level does not occur in the current section.
    const NumberingLevels& levels = FormatOf(KeyOf(link)).levels;
    const int16_t ownParent = levels[static_cast<size_t>(link.level)].parent;
    const int16_t levelParent = level >= 0 && level < kNumberingLevels ? levels[static_cast<size_t>(level)].parent : -1;
    int32_t visited = 0;
    for (int16_t at = link.prev; at >= 0 && visited <= count_; ++visited) {
        NumberingLink other;
        if (!ReadLink(at, other) || !(KeyOf(other) == KeyOf(link))) return -1;
        if (other.level == level) return other.number;
        if (other.level >= 0 && other.level < kNumberingLevels) {
            // If the parent level is wanted and an ancestor turns up first, no parent stands
            // between them. With levels 0, 1 and 2 nested, a level 2 link that asks for level 1
            // and first meets level 0 gets -1, because any level 1 link further back belongs to an
            // earlier section.
            if ((ancestors & (1u << other.level)) != 0 && level == ownParent) return -1;
            // The same holds for the parent of the wanted level: links of the level beyond it
            // stand under another parent.
            if (other.level == levelParent) return -1;
        }
        at = other.prev;
    }
    return -1;
}

bool CNumberingSettings::RenderLink(const NumberingLink& link, CLinkResultText& text) const {
    // Turns the level's format into text: plain units are copied, a placeholder stands for the
    // link's own number in the form that unit selects, and a group such as {2} with a placeholder
    // behind it stands for the number of another level. A malformed group returns false, and the
    // callers then produce no result.
    if (link.level < 0 || link.level >= kNumberingLevels) return false;
    const NumberingLevels& levels = FormatOf(KeyOf(link)).levels;
    const NumberingLevel& level = levels[static_cast<size_t>(link.level)];
    const uint16_t ancestors = AncestorLevels(levels, link.level);
    const size_t length = std::min(level.Length(), kMaxRenderedUnits);
    for (size_t i = 0; i < length; ++i) {
        const char16_t unit = level.characters[i];
        if (!level.IsPlaceholder(i)) {
            // Only the first kFonts units can have a font of their own; units behind them are
            // appended without one.
            if (level.fontsPresent != 0 && i < NumberingLevel::kFonts) {
                text.AppendWithFont(unit, level.fonts[i]);
            } else {
                text.Append(std::u16string_view(&unit, 1));
            }
        } else if (unit == u'{') {
            size_t j = i + 1;
            int16_t value = 0;
            // Reads at most two digits: {12} gives 12, while in {123} the unit after the second
            // digit is not the closing brace, and the test below refuses the format.
            while (j < length && j - i <= 2 && level.characters[j] >= u'0' && level.characters[j] <= u'9') {
                value = static_cast<int16_t>(value * 10 + (level.characters[j] - u'0'));
                ++j;
            }
            if (j == i + 1 || j >= length || level.characters[j] != u'}') return false;
            i = j;
            // The unit behind the group selects the form of the number, so it is consumed here and
            // not rendered again as the link's own number. The group counts levels from 1: {2}
            // asks for level 1. A group without such a unit adds nothing.
            if (i + 1 < length && level.IsPlaceholder(i + 1) && level.characters[i + 1] != u'{') {
                ++i;
                const int16_t number = ReferencedLevelNumber(link, static_cast<int16_t>(value - 1), ancestors);
                text.Append(FormatNumber(number, level.characters[i], kNumberLimit));
            }
        } else {
            text.Append(FormatNumber(link.number, unit, kNumberLimit));
        }
    }
    return true;
}

int32_t CNumberingSettings::UpdateResult(int16_t id, int32_t fieldPos, const LinkResultFormat& format,
                                         CTextFieldAccess& fields, FieldResultBuffer& buffer) {
    // Relink comes first, because a new link gets its place in the chain only here, and its number
    // depends on that place. The result is 0 both on failure and when the text needs no update.
    if (Relink(id, fieldPos, fields, false) != 1) return 0;
    NumberingLink link;
    if (!ReadLink(id, link) || link.dirty == 0) return 0;
    if (link.numberValid == 0) {
        ComputeNumber(id);
        // ComputeNumber writes to the table, so the copy read before it is out of date and must
        // not be written back.
        if (!ReadLink(id, link)) return 0;
    }
    uint16_t style = format.styleFormatId;
    const CNumberingDef& def = FormatOf(KeyOf(link));
    // With 0xFFFF as the style, the caller's format names none, and the style of the link's level
    // is looked up instead.
    if (style == 0xFFFF) static_cast<void>(StyleIdOf(def.levels[static_cast<size_t>(link.level)].styleName, style));
    CLinkResultText text(ResultBaseRecord(buffer), style, format);
    if (!RenderLink(link, text)) return 0;
    // Cleared only after the text was rendered, so a link whose format could not be rendered stays
    // dirty and is tried again.
    link.dirty = 0;
    link.fresh = 0;
    link.position = fieldPos;
    if (!WriteLink(id, link)) return 0;
    // The references show the same text, so they have to be rendered again as well.
    if (link.referenced != 0) TouchReferencesTo(id, false, 0);
    return text.CopyTo(buffer);
}

// References are chained in the order of their first update, not by position. Only the passed copy
// gets its prev and next; writing that record is up to the caller.
void CNumberingSettings::AppendReference(int16_t id, NumberingReference& reference) {
    chainJournal_.Record(kReferenceChainCode);
    reference.prev = lastReference_;
    reference.next = -1;
    NumberingReference last;
    if (lastReference_ >= 0 && ReadReference(lastReference_, last)) {
        last.next = id;
        static_cast<void>(WriteReference(lastReference_, last));
    }
    if (firstReference_ < 0) firstReference_ = id;
    lastReference_ = id;
}

int32_t CNumberingSettings::UpdateReferenceResult(int16_t id, int32_t fieldPos, const LinkResultFormat& format,
                                                  CTextFieldAccess& fields, FieldResultBuffer& buffer) {
    NumberingReference reference;
    if (!ReadReference(id, reference)) return 0;
    // No link was found for this reference after loading, so the field is taken out of the text
    // along with the record. The negative result tells the caller how much was removed: -12 for
    // 12.
    if (reference.orphan != 0) {
        const int32_t removed = fields.StripField(fieldPos);
        static_cast<void>(DeleteReference(id));
        return removed > 0 ? -removed : 0;
    }
    // Without neighbours and not the first, the reference is not chained yet, the same test as in
    // IsChained.
    if (reference.prev == -1 && reference.next == -1 && firstReference_ != id) AppendReference(id, reference);
    NumberingLink target;
    const bool hasTarget = reference.resolved != 0 && ReadLink(reference.target, target);
    if (hasTarget) {
        // A dirty target is reason enough to go on, even if the reference itself was not marked.
        if (reference.dirty == 0 && target.dirty == 0) return 0;
        if (target.numberValid == 0) {
            ComputeNumber(reference.target);
            if (!ReadLink(reference.target, target)) return 0;
        }
    } else if (reference.dirty == 0) {
        return 0;
    }
    uint16_t style = format.styleFormatId;
    if (style == 0xFFFF && !referenceStyleName_.empty() && referenceStyleName_ != kStandardStyleName) {
        static_cast<void>(StyleIdOf(referenceStyleName_, style));
    }
    CLinkResultText text(ResultBaseRecord(buffer), style, format);
    if (hasTarget) {
        if (!RenderLink(target, text)) return 0;
    } else {
        // No width was kept, so it is taken from the field's first parameter text, of which at
        // most kMaxOrphanParamUnits are asked for. A text five bytes wide in code page 932 gives
        // "=====".
        if (reference.orphanWidth == 0) {
            std::array<char16_t, kMaxOrphanParamUnits + 1> param{};
            const int32_t n = fields.GetParamText(fieldPos, 0, param.data(), static_cast<int32_t>(param.size()), nullptr);
            if (n > 0) reference.orphanWidth = Cp932Width(std::u16string_view(param.data(), static_cast<size_t>(n)));
        }
        // A negative width would become a huge size_t, so it counts as 0.
        text.Append(std::u16string(static_cast<size_t>(std::max<int16_t>(reference.orphanWidth, 0)), u'='));
    }
    // An empty text leaves the reference dirty, so the next update tries again. The record is
    // written either way, because AppendReference may have changed it.
    if (text.Length() > 0) {
        reference.dirty = 0;
        reference.fresh = 0;
        reference.position = fieldPos;
        const NumberingAreaKey key = AreaKeyOf(fields);
        if (key.kind != 0) {
            reference.areaKind = 1;
            reference.areaId = 1;
        }
    }
    if (!WriteReference(id, reference)) return 0;
    return text.CopyTo(buffer);
}

int32_t CNumberingSettings::DeleteReference(int16_t id) {
    NumberingReference reference;
    if (!ReadReference(id, reference)) return 0;
    // Recorded while the ends and the count are still the old ones; all three can change below.
    chainJournal_.Record(kReferenceChainCode);
    NumberingReference other;
    if (reference.prev >= 0 && ReadReference(reference.prev, other)) {
        other.next = reference.next;
        static_cast<void>(WriteReference(reference.prev, other));
    }
    if (reference.next >= 0 && ReadReference(reference.next, other)) {
        other.prev = reference.prev;
        other.dirty = 1;
        static_cast<void>(WriteReference(reference.next, other));
    }
    if (firstReference_ == id) firstReference_ = reference.next;
    if (lastReference_ == id) lastReference_ = reference.prev;
    if (references_->FreeSlot(id) != 1) return 0;
    if (referenceCount_ > 0) --referenceCount_;
    if (referenceCount_ == 0) firstReference_ = lastReference_ = -1;
    NumberingLink target;
    // The link may meanwhile name a later reference, which must not be cleared here. After its
    // deletion a link's target was set to -1 in the references, so then there is no record to
    // read.
    if (ReadLink(reference.target, target) && target.reference == id) {
        target.reference = -1;
        target.referenced = 0;
        static_cast<void>(WriteLink(reference.target, target));
    }
    return 1;
}

}  // namespace vlk
