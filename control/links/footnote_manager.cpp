// The footnote links: records, chains, numbering and result texts.
#include "control/links/footnote_manager.h"

#include <algorithm>

#include "control/core/shell/document_model_interface.h"
#include "control/links/link_table.h"
#include "control/links/number_to_text.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// Keeps each footnote as a record in a link table, joined by ids into a chain in text order and a
// second one through the numbered footnotes, and derives numbers and result texts from them.
// UpdateResult is the main path: it notes the page, lets Relink chain the record, lets
// ComputeNumber bring the numbers up to date and renders the text if the field is dirty. Records
// are copied out and written back whole, so a copy held while another method writes the same
// record is stale and must be read again. Init has to come first, as it makes the table.
constexpr int32_t kFootnoteTableKind = 2;

}  // namespace

// Defined here, where CLinkTable is a complete type; the header only declares it, and the
// unique_ptr needs the full type to destroy it.
CFootnoteManager::CFootnoteManager() = default;
CFootnoteManager::~CFootnoteManager() = default;

int32_t CFootnoteManager::Init(CVireonControl* control) {
    static_cast<void>(CControlBoundTable::Init(control));
    links_ = std::make_unique<CLinkTable>(kFootnoteTableKind);
    if (links_->Attach(nullptr, nullptr) != 1) return 0;
    first_ = last_ = -1;
    count_ = 0;
    numberingMode_ = 0;
    loaded_ = false;
    // Missing built-in resources leave empty settings; the links work all the same.
    static_cast<void>(LoadDefaults(0));
    return 1;
}

// Null when any step from control to document is absent, so callers must test the result.
CLayoutStyleSheet* CFootnoteManager::StyleSheet() const {
    CVireonControl* control = GetControl();
    IDocumentModel* model = control != nullptr ? control->GetDocumentModel() : nullptr;
    ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    return document != nullptr ? document->GetStyleSheet() : nullptr;
}

int16_t CFootnoteManager::ReadNumberingMode() const {
    const CLayoutStyleSheet* sheet = StyleSheet();
    // Without a style sheet the mode last read stays in force.
    return sheet != nullptr ? static_cast<int16_t>(sheet->DocPageLayout().FootNoteNumber) : numberingMode_;
}

void CFootnoteManager::MarkModified() {
    if (GetControl() != nullptr) GetControl()->SetModified();
}

// ---- records ----

int16_t CFootnoteManager::AllocLinkId() { return links_ != nullptr ? links_->AllocSlot(1) : int16_t{-1}; }

void CFootnoteManager::FreeLinkId(int16_t id) {
    // A slot that holds a record is left alone: it has to go through DeleteLink, which also
    // repairs the chains and the count.
    if (id >= 0 && links_ != nullptr && links_->GetSlotLength(id) == 0) static_cast<void>(links_->FreeSlot(id));
}

int32_t CFootnoteManager::ReadLink(int16_t id, FootnoteLink& link) const {
    if (id < 0 || links_ == nullptr) return 0;
    std::array<uint8_t, FootnoteLink::kSize> bytes{};
    // A short read fails before link is assigned, so the caller's record stays as it was.
    if (links_->ReadElements(id, 0, FootnoteLink::kSize, bytes) != static_cast<int32_t>(FootnoteLink::kSize)) return 0;
    link = FootnoteLink::Decode(bytes);
    return 1;
}

int32_t CFootnoteManager::WriteLink(int16_t id, const FootnoteLink& link) {
    if (id < 0 || links_ == nullptr) return 0;
    std::array<uint8_t, FootnoteLink::kSize> bytes{};
    link.Encode(bytes);
    constexpr auto kSize = static_cast<int32_t>(FootnoteLink::kSize);
    // An empty slot has no elements to overwrite, so the first write must insert them; later ones
    // replace them in place.
    if (links_->GetSlotLength(id) == 0) return links_->InsertElements(id, 0, kSize, bytes) == kSize ? 1 : 0;
    return links_->WriteElements(id, 0, kSize, bytes) == kSize ? 1 : 0;
}

void CFootnoteManager::BindUndo(CLinkTableJournal* journal) {
    if (links_ != nullptr) links_->BindJournal(journal);
    chainJournal_.Bind(journal, this);
}

LinkChainState CFootnoteManager::CurrentChainState(uint32_t /*code: the footnotes have one chain*/) const {
    return {first_, last_, count_};
}

bool CFootnoteManager::RestoreChainState(uint32_t code, const LinkChainState& state) {
    // Both checks come before any assignment, so a refused state changes nothing.
    if (code != kChainCode || !state.IsSound()) return false;
    first_ = state.first;
    last_ = state.last;
    count_ = state.count;
    return true;
}

int16_t CFootnoteManager::GetNext(int16_t id) const {
    FootnoteLink link;
    return ReadLink(id, link) ? link.next : int16_t{-1};
}

int32_t CFootnoteManager::CreateLink(int16_t id, uint8_t fixed, int16_t fixedNumber, int16_t pageGroup) {
    // Only an empty slot is taken, so an existing footnote cannot be overwritten.
    if (id < 0 || links_ == nullptr || links_->GetSlotLength(id) != 0) return 0;
    if (count_ == INT16_MAX) return 0;
    FootnoteLink link;
    // Recorded before count_ grows, so that the journal holds the state to return to.
    chainJournal_.Record(kChainCode);
    link.id = id;
    link.fixed = fixed != 0 ? 1 : 0;
    link.fixedNumber = fixedNumber;
    link.pageGroup = pageGroup;
    // Decided once, at creation; a later change of the format does not alter this record's flag
    // here.
    link.numbered = current_.HasPlaceholder() ? 1 : 0;
    if (WriteLink(id, link) != 1) return 0;
    ++count_;
    return 1;
}

int32_t CFootnoteManager::SetBodyPosition(int16_t id, int32_t position) {
    FootnoteLink link;
    if (!ReadLink(id, link)) return 0;
    link.markPosition = position;
    return WriteLink(id, link);
}

int32_t CFootnoteManager::SetAreaPosition(int16_t id, int32_t position) {
    FootnoteLink link;
    if (!ReadLink(id, link)) return 0;
    link.areaPosition = position;
    return WriteLink(id, link);
}

void CFootnoteManager::Reset() {
    first_ = last_ = -1;
    count_ = 0;
    // The page notes name links that are about to vanish, so they go with the chain.
    pageChanged_.clear();
    reportedEnd_ = -1;
    if (links_ != nullptr) static_cast<void>(links_->Reset());
}

// ---- numbering ----

bool CFootnoteManager::NumberInRun(int16_t id, FootnoteLink& link, NumberingRun& run, bool& changed) {
    int16_t number = 0;
    if (link.fixed != 0) {
        number = link.fixedNumber;
    } else if (link.numbered != 0) {
        // In mode 0 numbering restarts with each page group. Numbered footnotes in groups 3, 3, 4
        // get 1, the number after 1, then 1 again; in any other mode the third continues from the
        // second.
        number = run.haveNumbered && (run.lastGroup == link.pageGroup || numberingMode_ != 0) ? NextLinkNumber(run.lastNumber)
                                                                                             : int16_t{1};
    } else {
        // An unnumbered footnote repeats the number before it, or takes 0 at the head of the
        // chain.
        number = run.previous;
    }
    // A fixed footnote that is also numbered feeds the run: after a fixed 7, the next numbered one
    // in the same group continues from 7.
    if (link.numbered != 0) {
        run.haveNumbered = true;
        run.lastNumber = number;
        run.lastGroup = link.pageGroup;
    }
    run.previous = number;
    changed = link.number != number || link.numberValid == 0;
    if (!changed) return true;
    // Only a different number makes the results dirty; one that is merely confirmed becomes valid
    // again without a redraw.
    if (link.number != number) link.markDirty = link.areaDirty = 1;
    link.number = number;
    link.numberValid = 1;
    return WriteLink(id, link) != 0;
}

void CFootnoteManager::RenumberChain() {
    NumberingRun run;
    int32_t visited = 0;
    for (int16_t id = first_; id >= 0 && visited <= count_; ++visited) {
        FootnoteLink link;
        bool changed = false;
        // A record that cannot be read or written ends the pass, and those after it keep their old
        // state.
        if (!ReadLink(id, link) || !NumberInRun(id, link, run, changed)) break;
        id = link.next;
    }
}

int16_t CFootnoteManager::ComputeNumber(int16_t id) {
    FootnoteLink link;
    if (!ReadLink(id, link)) return -1;
    if (link.numberValid != 0) return link.number;
    RenumberChain();
    // The pass wrote to the table, not to this copy, so the record is read again.
    if (!ReadLink(id, link)) return -1;
    if (link.numberValid == 0) {
        // Not in the chain yet: its own number only.
        link.number = link.fixed != 0 ? link.fixedNumber : link.numbered != 0 ? int16_t{1} : int16_t{0};
        link.numberValid = 1;
        if (!WriteLink(id, link)) return -1;
    }
    return link.number;
}

void CFootnoteManager::InvalidateFrom(int32_t position) {
    int32_t visited = 0;
    for (int16_t id = first_; id >= 0 && visited <= count_; ++visited) {
        FootnoteLink link;
        if (!ReadLink(id, link)) return;
        // Compares the stored mark positions and walks the whole chain, without assuming that the
        // positions ascend.
        if (link.numbered != 0 && link.markPosition >= position) {
            link.numberValid = 0;
            link.markDirty = link.areaDirty = 1;
            if (!WriteLink(id, link)) return;
        }
        id = link.next;
    }
}

// ---- chains ----

void CFootnoteManager::FindNeighbourMarks(CTextFieldAccess& fields, int32_t position, int16_t& before,
                                          int16_t& after) {
    before = after = -1;
    // A sole chained record has no neighbours either, so it is recognised by being first_. Marks
    // not chained yet are passed over, since linking to one would cut the chain there.
    const auto chained = [this](int16_t id) {
        FootnoteLink link;
        return ReadLink(id, link) && (link.prev >= 0 || link.next >= 0 || first_ == id);
    };
    before = NearestLinkBefore(fields, position, kMarkKind, chained);
    // The search starts behind the field at position, so that a mark does not become its own
    // neighbour.
    const int32_t end = fields.SkipFieldAndParams(position);
    int32_t pos = end >= 0 ? end : position + 1;
    while (fields.NextFieldAt(pos, -1) != 0) {
        if (fields.GetFieldKind(pos) == kMarkKind) {
            const int16_t id = LinkIdOfField(fields, pos);
            if (chained(id)) {
                after = id;
                return;
            }
        }
        ++pos;
    }
}

// The ends move on before the record's links are cleared, because they are taken from them. count_
// stays, as the footnote still exists.
int32_t CFootnoteManager::UnlinkForMove(int16_t id) {
    FootnoteLink link;
    if (!ReadLink(id, link)) return 0;
    if (first_ == id || last_ == id) chainJournal_.Record(kChainCode);
    if (first_ == id) first_ = link.next;
    if (last_ == id) last_ = link.prev;
    link.next = link.prev = link.nextNumbered = link.prevNumbered = -1;
    return WriteLink(id, link);
}

int32_t CFootnoteManager::Relink(int16_t id, int32_t position, uint16_t kind, CTextFieldAccess& fields, bool force) {
    // Only the reference marks determine the order; for a number in the footnote area there is
    // nothing to chain, which counts as success.
    if (kind != kMarkKind) return 1;
    FootnoteLink link;
    if (!ReadLink(id, link)) return 0;
    // Out of the chain whatever its mark position says: the pagination may have reported the
    // mark of a pasted footnote before its first update.
    const bool unchained = link.prev == -1 && link.next == -1 && first_ != id;
    if (!unchained && !force) return 1;
    int16_t before = -1;
    int16_t after = -1;
    // With an empty chain, or one holding just this record, there is no neighbour to look for.
    if (first_ >= 0 && !(first_ == id && last_ == id)) FindNeighbourMarks(fields, position, before, after);
    const bool moved = before != link.prev || after != link.next || unchained;
    link.markPosition = position;
    if (moved) {
        if (link.numbered != 0) {
            link.numberValid = 0;
            link.markDirty = link.areaDirty = 1;
        }
        chainJournal_.Record(kChainCode);
        if (first_ == -1) {
            first_ = last_ = id;
        } else {
            // No mark before means this one leads the chain, and none after means it closes it.
            // Placing 6 between 4 and 9 leaves the ends alone and gives 4.next = 6, 6.prev = 4,
            // 6.next = 9 and 9.prev = 6.
            if (before == -1) first_ = id;
            if (after == -1) last_ = id;
        }
        link.prev = before;
        link.next = after;
        FootnoteLink neighbour;
        if (before >= 0 && ReadLink(before, neighbour)) {
            neighbour.next = id;
            if (!WriteLink(before, neighbour)) return 0;
        }
        if (after >= 0 && ReadLink(after, neighbour)) {
            neighbour.prev = id;
            if (!WriteLink(after, neighbour)) return 0;
        }
    }
    // Must follow the assignment of prev and next, from which the search for numbered neighbours
    // starts. It alters only the copy of this record, which the last line then stores.
    if (link.numbered != 0 && (moved || link.markDirty != 0 || link.numberValid == 0)) RelinkNumbered(id, link);
    return WriteLink(id, link);
}

void CFootnoteManager::RelinkNumbered(int16_t id, FootnoteLink& link) {
    // Walks away from the record past unnumbered ones: in the chain 4, 6, 8, 9 with 8 unnumbered,
    // relinking 6 finds 4 and 9. The count bounds the walk.
    const auto nearestNumbered = [this](int16_t from, bool forward) {
        int32_t visited = 0;
        for (int16_t at = from; at >= 0 && visited <= count_; ++visited) {
            FootnoteLink other;
            if (!ReadLink(at, other)) return int16_t{-1};
            if (other.numbered != 0) return at;
            at = forward ? other.next : other.prev;
        }
        return int16_t{-1};
    };
    const int16_t prevNumbered = nearestNumbered(link.prev, false);
    const int16_t nextNumbered = nearestNumbered(link.next, true);
    FootnoteLink other;
    if (prevNumbered >= 0 && ReadLink(prevNumbered, other)) {
        other.nextNumbered = id;
        static_cast<void>(WriteLink(prevNumbered, other));
    }
    if (nextNumbered >= 0 && ReadLink(nextNumbered, other)) {
        other.prevNumbered = id;
        static_cast<void>(WriteLink(nextNumbered, other));
    }
    // A different numbered neighbour may mean a different number, so this one is computed again.
    if (prevNumbered != link.prevNumbered || nextNumbered != link.nextNumbered) {
        link.numberValid = 0;
        link.markDirty = link.areaDirty = 1;
    }
    link.prevNumbered = prevNumbered;
    link.nextNumbered = nextNumbered;
}

int32_t CFootnoteManager::DeleteLink(int16_t id) {
    FootnoteLink link;
    if (!ReadLink(id, link)) return 0;
    // The ends and the count must be recorded before they change below.
    chainJournal_.Record(kChainCode);
    FootnoteLink other;
    if (link.prev >= 0 && ReadLink(link.prev, other)) {
        other.next = link.next;
        static_cast<void>(WriteLink(link.prev, other));
    }
    if (link.next >= 0 && ReadLink(link.next, other)) {
        other.prev = link.prev;
        static_cast<void>(WriteLink(link.next, other));
    }
    if (link.prevNumbered >= 0 && ReadLink(link.prevNumbered, other)) {
        other.nextNumbered = link.nextNumbered;
        static_cast<void>(WriteLink(link.prevNumbered, other));
    }
    if (link.nextNumbered >= 0 && ReadLink(link.nextNumbered, other)) {
        other.prevNumbered = link.prevNumbered;
        // Invalidating this one is enough: asking for its number renumbers the whole chain, which
        // marks each later footnote whose number changes.
        other.numberValid = 0;
        other.markDirty = other.areaDirty = 1;
        static_cast<void>(WriteLink(link.nextNumbered, other));
    }
    if (first_ == id) first_ = link.next;
    if (last_ == id) last_ = link.prev;
    // Freed last, after the neighbours no longer refer to the slot.
    if (links_->FreeSlot(id) != 1) return 0;
    if (count_ > 0) --count_;
    if (count_ == 0) first_ = last_ = -1;
    return 1;
}

// ---- results ----

void CFootnoteManager::RenderResult(const FootnoteLink& link, CLinkResultText& text) const {
    // A negative number produces no text at all.
    if (link.number < 0) return;
    const FootnoteFormat& format = link.numbered != 0 ? numbered_ : current_;
    for (size_t i = 0; i < format.Length(); ++i) {
        if (format.kinds[i] == FootnoteFormat::kPlaceholder) {
            // For a placeholder the character unit holds the numbering style, not a character to
            // show. The units "(", placeholder, ")" with number 3 in arabic digits give "(3)".
            text.Append(FormatNumber(link.number, format.characters[i], kNumberLimit));
        } else if (format.fontsPresent != 0) {
            text.AppendWithFont(format.characters[i], format.fonts[i]);
        } else {
            text.Append(std::u16string_view(&format.characters[i], 1));
        }
    }
}

int32_t CFootnoteManager::UpdateResult(int16_t id, int32_t fieldPos, int32_t page, uint16_t kind,
                                       const LinkResultFormat& format, CTextFieldAccess& fields,
                                       FieldResultBuffer& buffer) {
    if (id < 0) return 0;
    // Refreshed first, because the numbering below depends on it.
    numberingMode_ = ReadNumberingMode();
    FootnoteLink link;
    if (!ReadLink(id, link)) return 0;
    // The footnote is numbered on its mark's page; its number in the footnote text, and a mark
    // whose page is not known, keep that page.
    const bool pageKnown = kind == kMarkKind && page >= 0;
    // Clamped to what the 16-bit field can hold: page 40000 is stored as 32767, and pages beyond
    // that share one group.
    const auto group = pageKnown ? static_cast<int16_t>(std::min(page, 32767)) : link.pageGroup;
    if (link.pageGroup != group) {
        link.pageGroup = group;
        link.markDirty = link.areaDirty = 1;
        link.numberValid = 0;
        // Stored before going on, since Relink and ComputeNumber read the record from the table
        // and would miss a change held only in this copy.
        if (!WriteLink(id, link)) return 0;
    }
    if (!Relink(id, fieldPos, kind, fields, false)) return 0;
    const uint16_t style = format.styleFormatId != 0xFFFF ? format.styleFormatId : GetStyleId(kind);
    ComputeNumber(id);
    // Relink and ComputeNumber may have changed the links, the number and the flags, so the
    // earlier copy is out of date.
    if (!ReadLink(id, link)) return 0;
    // Each field has its own flag, so rendering the mark leaves the number in the footnote area
    // still due, and the other way round.
    uint8_t& dirty = kind == kMarkKind ? link.markDirty : link.areaDirty;
    if (dirty == 0) return 0;
    dirty = 0;
    (kind == kMarkKind ? link.markFresh : link.areaFresh) = 0;
    if (kind == kAreaKind) link.areaPosition = fieldPos;
    if (!WriteLink(id, link)) return 0;

    CLinkResultText text(ResultBaseRecord(buffer), style, format);
    RenderResult(link, text);
    // The footnote after it shows its text again, so that the numbers that follow keep up.
    FootnoteLink next;
    // Only the flag for the same kind of field is set, so updating marks passes on to marks and
    // updating area numbers to area numbers.
    if (text.Length() > 0 && link.nextNumbered >= 0 && ReadLink(link.nextNumbered, next)) {
        (kind == kMarkKind ? next.markDirty : next.areaDirty) = 1;
        static_cast<void>(WriteLink(link.nextNumbered, next));
    }
    return text.CopyTo(buffer);
}

}  // namespace vlk
