// The text walk of the proofreading interface: the targets, and how the units of a text become
// the plain paragraph text the engine reads. Control units are substituted or dropped, fields
// give their visible result (or ideographic spaces, or nothing), and a paragraph ends at a
// carriage return, line feed, page or column break, or the end of the text; after an item of
// type 48 only a page or column break ends it. Also the walks from a paragraph on (the next one,
// a recorded one again, the one at the caret).

#include <algorithm>
#include <new>

#include "control/automation/proofread/pelmo_focus.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/item_probe.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Unit classes of the walk.
enum UnitClassCode : int32_t {
    kText = 0,
    kHyphenMark = 1,
    kTab = 2,
    kUnit2 = 3,
    kField = 5,
    kParameter = 6,
    kLineFeed = 8,
    kPageBreak = 9,
    kUnitB = 10,
    kCarriageReturn = 11,
    kColumnBreak = 12,
    kEndOfText = 14,
    kAttributeBlock = 15,
    kItem48 = 16,
    kItem32 = 17,
    kEndMark = 18,
    kOther = 19,
};

// In-text item types.
constexpr int32_t kFieldItem = 0;
constexpr int32_t kParameterItem = 1;
constexpr int32_t kAttributeBlockItem = 16;
constexpr int32_t kCode32Item = 32;
constexpr int32_t kCode48Item = 48;

constexpr char16_t kItemStart = 0x001C;
constexpr char16_t kEndMarkUnit = 0x001E;
constexpr int32_t kEndMarkLength = 5;
constexpr int32_t kItemHeaderLength = 4;
constexpr char16_t kIdeographicSpace = 0x3000;

// Field kinds with a walk rule of their own.
constexpr int32_t kInfoFieldKind = 5;
constexpr int32_t kNumberingKindA = 10;
constexpr int32_t kNumberingKindB = 11;
constexpr int32_t kKind15 = 15;
constexpr int32_t kFrameAnchorA = 29;
constexpr int32_t kFrameAnchorB = 48;
constexpr int32_t kKind65 = 65;
constexpr int32_t kKind66 = 66;
// Bits of a field's flag word (the unit 6 places after the item's start).
constexpr char16_t kFieldShowsText = 0x0200;
constexpr char16_t kFieldShowsSpaces = 0x0001;
// Bits of a parameter's word (the unit 5 places after the item's start).
constexpr char16_t kParameterShown = 0x0001;
constexpr char16_t kParameterHidden = 0x0080;

// The caret moves that bring a caret without a character index into the text.
constexpr int32_t kMoveNextParagraph = 21;
constexpr int32_t kMoveNextLetter = 39;

// Nested parameters deeper than this are taken for damage.
constexpr int32_t kMaxWalkDepth = 64;

}  // namespace

// Searches depth first: the targets nested in one come before that target itself, so an outer
// target is returned only when nothing unfinished is left inside it. The list keeps ownership of
// what it returns.
CPelmoTarget* CPelmoTargetList::NextUnfinished() const {
    for (const auto& target : targets_) {
        if (target->nested != nullptr) {
            if (CPelmoTarget* hit = target->nested->NextUnfinished()) return hit;
        }
        if (!target->IsFinished()) return target.get();
    }
    return nullptr;
}

// A position of -1 matches on the text alone. Both ends of a stretch count as inside, so 10 to 20
// holds 20, and where two stretches share a position the earlier target in the list wins. An outer
// target is tested before its nested ones, the reverse of NextUnfinished.
CPelmoTarget* CPelmoTargetList::Find(uint16_t textId, int32_t pos) const {
    for (const auto& target : targets_) {
        if (target->textId == textId && (pos == -1 || (pos >= target->start && pos <= target->end))) return target.get();
        if (target->nested != nullptr) {
            if (CPelmoTarget* hit = target->nested->Find(textId, pos)) return hit;
        }
    }
    return nullptr;
}

// Tells what stands at a position, what character it gives and how many units it takes. It needs
// the reader that WalkParagraph sets up; without one an item fails. On success for an item the
// reader stays on it, which EnterField relies on when it asks for the field kind.
bool CIPelmoIf::ClassifyUnit(CTextStore& store, int32_t pos, UnitClass& unit) {
    const char16_t c = store.GetChar(pos);
    // Anything not singled out below is one unit of plain text standing for itself.
    unit = UnitClass{kText, c, 1};
    switch (c) {
        case 0x0002: unit.unitClass = kUnit2; return true;
        case 0x0004: unit.unitClass = kHyphenMark; return true;
        case 0x0009: unit.unitClass = kTab; return true;
        case 0x000A: unit.unitClass = kLineFeed; return true;
        case 0x000B: unit.unitClass = kUnitB; return true;
        case 0x000C: unit.unitClass = kPageBreak; return true;
        case 0x000D: unit.unitClass = kCarriageReturn; return true;
        case 0x000E: unit.unitClass = kColumnBreak; return true;
        case kEndMarkUnit:
            // An end mark cut short by the end of the text is damage.
            if (kEndMarkLength > store.GetCount() - 1 - pos) return false;
            unit.unitClass = kEndMark;
            unit.length = kEndMarkLength;
            return true;
        case kItemStart: {
            if (itemReader_ == nullptr || itemReader_->ProbeAt(pos) == 0) return false;
            const int32_t length = itemReader_->Length();
            // A damaged length (none, shorter than its header, or past the text) fails the walk.
            if (itemReader_->Type() < 0 || length < kItemHeaderLength || length > store.GetCount() - 1 - pos) return false;
            unit.length = length;
            switch (itemReader_->Type()) {
                case kFieldItem: unit.unitClass = kField; break;
                case kParameterItem: unit.unitClass = kParameter; break;
                case kAttributeBlockItem: unit.unitClass = kAttributeBlock; break;
                case kCode32Item: unit.unitClass = kItem32; break;
                case kCode48Item: unit.unitClass = kItem48; break;
                default: unit.unitClass = kOther; break;
            }
            return true;
        }
        case 0xFFFF: unit.unitClass = kEndOfText; return true;
        default: break;
    }
    if (c <= 0x001F) {
        unit.unitClass = kOther;
        unit.character = u' ';
    } else if (IsFontFlagged(store, pos)) {
        unit.character = u' ';
    } else if (c == 0x00AD) {
        unit.character = u'-';
    } else if (c >= 0x007F && c <= 0x00FF) {
        unit.character = u' ';
    }
    return true;
}

// Walks from target.current to the end of one paragraph and leaves target.current where the next
// walk goes on. The target is refreshed and the layout prepared before any unit is read. On
// failure End is not called, and target.current may already have moved, so the paragraph's content
// must not be used.
bool CIPelmoIf::WalkParagraph(CPelmoParagraph& paragraph, CPelmoTarget& target) {
    CTextStore* store = GetStore(target.textId);
    if (store == nullptr) return false;
    CDocumentModel* model = GetDocumentModel(control_);
    if (model == nullptr) return false;
    static_cast<void>(RefreshTarget(target, *store));
    PrepareLayout(target);
    flaggedFont_ = FlaggedFont{};
    StopRecord stop{target.current, 0};
    CItemProbe reader(*model);
    if (!reader.SetStore(target.textId)) return false;
    // The member points to an object on this call's stack, so it must be cleared on success and
    // failure alike before returning. It is shared by the nested calls below WalkUnits.
    itemReader_ = &reader;
    const bool walked = WalkUnits(paragraph, target, *store, stop);
    itemReader_ = nullptr;
    if (!walked) return false;
    paragraph.End(stop.position);
    return true;
}

// Asks for layout as far as the last paragraph of the group that holds the target's position. It
// is a best effort: with no live root, a finished target or a position that cannot be found, it
// just returns and the walk goes ahead.
void CIPelmoIf::PrepareLayout(const CPelmoTarget& target) {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr || target.IsFinished()) return;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(target.textId) == 0) return;
    const int32_t line = cursor.SeekCharIndex(target.current);
    if (line < 0) return;
    CParaTable& table = cursor.GetTable();
    // A layout that cannot go so far leaves the walk to read the text as it stands.
    static_cast<void>(table.EnsurePara(table.GetGroupLastPara(line)));
}

// The central loop: classify the unit at target.current, hand its substitute to the paragraph,
// step over it. It returns true with the stop record filled at a break, an end mark, the end of
// the text or the end of the target, and false on damage. Fields and parameters lead back into it
// through EnterField and WalkParameter, so its local state belongs to one level of nesting.
bool CIPelmoIf::WalkUnits(CPelmoParagraph& paragraph, CPelmoTarget& target, CTextStore& store, StopRecord& stop) {
    // Set by an item of type 48. From then on carriage returns, line feeds and 0x000B units are
    // stepped over like ordinary units, until a page or column break clears it and ends the
    // paragraph.
    bool suppressBreaks = false;
    int32_t lastClass = 0;
    for (;;) {
        if (target.IsFinished()) {
            stop = {target.current, lastClass};
            paragraph.AddConnection(CPelmoParagraph::kEndsLogical);
            return true;
        }
        UnitClass unit;
        if (!ClassifyUnit(store, target.current, unit)) return false;
        lastClass = unit.unitClass;
        const int32_t pos = target.current;
        const bool mark = (target.marker & 1u) != 0;
        switch (unit.unitClass) {
            // The content state decides what the reader gets: the character, an ideographic space,
            // or nothing. Left-out text is still passed on with its position, with 0 as the
            // character.
            case kText:
                if (target.contentState == CPelmoTarget::kAsIs) {
                    paragraph.AppendChar(unit.character, pos, true, mark);
                } else if (target.contentState == CPelmoTarget::kAsSpaces) {
                    paragraph.AppendChar(kIdeographicSpace, pos, true, mark);
                } else {
                    paragraph.AppendChar(0, pos, false, false);
                }
                break;
            // Puts no character into the text; the paragraph is only told the position.
            case kHyphenMark: paragraph.NoteHyphenMark(pos); break;
            case kTab: paragraph.AppendChar(u' ', pos, true, false); break;
            case kUnit2:
                if (target.contentState == CPelmoTarget::kAsSpaces) paragraph.AppendChar(kIdeographicSpace, pos, false, false);
                break;
            case kField:
                afterItem66_ = false;
                if (!EnterField(paragraph, target, store, unit.length)) return false;
                // EnterField has already moved target.current past the field and its parameters.
                // Falling through to the common step below would add the field's length a second
                // time and skip text.
                continue;
            case kParameter:
                if (!WalkParameter(paragraph, target, store)) return false;
                continue;
            case kLineFeed:
            case kPageBreak:
            case kUnitB:
            case kCarriageReturn:
            case kColumnBreak:
                if (unit.unitClass == kCarriageReturn || unit.unitClass == kColumnBreak) {
                    paragraph.AddConnection(CPelmoParagraph::kEndsLogical);
                }
                if (unit.unitClass == kPageBreak || unit.unitClass == kColumnBreak) suppressBreaks = false;
                if (suppressBreaks) break;
                // The stop record keeps the position of the break itself, while the target moves
                // on past it. A carriage return at 30 gives stop 30 and lets the next walk start
                // at 31.
                stop = {pos, unit.unitClass};
                if (target.IsFinished()) paragraph.AddConnection(CPelmoParagraph::kEndsLogical);
                target.current += unit.length;
                return true;
            case kEndOfText:
                // The position is not moved here, so the target stays on the end unit; the flag
                // alone keeps it from being walked again.
                target.finished = true;
                stop = {pos, kEndOfText};
                paragraph.AddConnection(CPelmoParagraph::kEndsLogical);
                return true;
            case kAttributeBlock:
            // Stepped over by their whole length without telling the paragraph anything.
            case kItem32: break;
            case kItem48:
                paragraph.AppendChar(0x0015, pos, false, false);
                suppressBreaks = true;
                break;
            case kEndMark: {
                bool stopAfter = false;
                // A walk may start inside parameters that are already open, and target.nesting
                // counts the end marks to be passed for them. With nesting 1 the first mark lowers
                // it to 0 and the walk goes on; the next one ends this call, which is how a
                // parameter's walk returns to WalkParameter. While afterItem66_ is set, a mark at
                // nesting 0 is passed over too.
                if (target.nesting > 0) {
                    --target.nesting;
                } else if (!afterItem66_) {
                    stopAfter = true;
                }
                target.current += unit.length;
                if (stopAfter) {
                    // The stop is the last unit of the mark: one at 40 takes 40 to 44, so the
                    // target moves to 45 and the stop is 44.
                    stop = {target.current - 1, kEndMark};
                    return true;
                }
                continue;
            }
            // One space stands for the whole item, however many units it takes.
            default: paragraph.AppendChar(kIdeographicSpace, pos, false, false); break;
        }
        target.current += unit.length;
    }
}

// Chooses how the field's parameters are shown, walks them, then puts the former content state
// back. The state can only become more restrictive on the way in: a field inside left-out text
// stays left out whatever its flags say. The reader must still stand on the field, as ClassifyUnit
// left it.
bool CIPelmoIf::EnterField(CPelmoParagraph& paragraph, CPelmoTarget& target, CTextStore& store, int32_t length) {
    const int32_t pos = target.current;
    const int32_t kind = itemReader_->GetFieldKind();
    const int32_t saved = target.contentState;
    const bool showsAsSpaces = saved == CPelmoTarget::kAsIs || saved == CPelmoTarget::kAsSpaces;
    int32_t state = saved;
    switch (kind) {
        // The mark bit holds only while this field's parameters are walked. WalkUnits hands it on
        // with each text character, and it is taken off again after WalkParameters.
        case kInfoFieldKind: target.marker |= 1u; break;
        case kKind65: break;
        case kKind66: state = CPelmoTarget::kLeftOut; break;
        case kNumberingKindA:
        case kNumberingKindB:
            // The result is brought up to date before its text is read; doing it later would hand
            // out the old number.
            if (!UpdateNumberingResult(target, store)) return false;
            if (GetExtendedModeValue() == 0 && showsAsSpaces) state = CPelmoTarget::kAsSpaces;
            break;
        case kFrameAnchorA:
        case kFrameAnchorB: {
            const bool walked = EnterFrameAnchor(paragraph, target, store, length);
            // Frame anchors return from here and miss the assignment at the end of the method, so
            // the flag is cleared separately.
            afterItem66_ = false;
            return walked;
        }
        case kKind15:
            // In the print image, with 0xFFFF 8 units into the item, the field shows nothing and
            // its text's walk ends with it.
            if (store.GetChar(pos + 8) == 0xFFFF && IsPrintImage()) {
                state = CPelmoTarget::kLeftOut;
                target.finished = true;
                break;
            }
            [[fallthrough]];
        default: {
            const char16_t flags = store.GetChar(pos + 6);
            // Showing text wins over showing spaces: 0x0201 keeps the state, 0x0001 turns shown
            // text into spaces, and a word with neither bit leaves the result out.
            if ((flags & kFieldShowsText) != 0) {
                state = saved;
            } else if ((flags & kFieldShowsSpaces) != 0) {
                state = showsAsSpaces ? CPelmoTarget::kAsSpaces : saved;
            } else {
                state = CPelmoTarget::kLeftOut;
            }
            break;
        }
    }
    target.contentState = state;
    target.current += length;
    const bool walked = WalkParameters(paragraph, target, store);
    if (kind == kInfoFieldKind) target.marker &= static_cast<uint16_t>(~1u);
    // Set only after the parameters, because WalkUnits clears the flag at each field it meets,
    // including those inside this one. It then holds until the next field.
    afterItem66_ = kind == kKind66;
    target.contentState = saved;
    return walked;
}

// Without an edit root there is nothing to refresh and the walk goes on with the stored result;
// only a text the cursor cannot select fails it.
bool CIPelmoIf::UpdateNumberingResult(CPelmoTarget& target, CTextStore& store) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return true;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(target.textId) == 0) return false;
    const int32_t before = store.GetCount();
    cursor.RefreshFieldResult(target.current);
    // The stretch still to walk keeps its end where the text moved it.
    const int32_t delta = store.GetCount() - before;
    // If the count goes from 100 to 103, an end at 50 becomes 53. Without this the walk would stop
    // 3 units early, or run too far after a shorter result. An end that is not beyond the current
    // position is left alone.
    if (delta != 0 && target.end > target.current) target.end += delta;
    return true;
}

// Walks the parameters that follow a field directly, one after another, and stops at the first
// unit that is something else. An item the reader cannot read also ends the loop with true: the
// calling WalkUnits meets it next, and ClassifyUnit fails it there.
bool CIPelmoIf::WalkParameters(CPelmoParagraph& paragraph, CPelmoTarget& target, CTextStore& store) {
    while (!target.IsFinished() && store.GetChar(target.current) == kItemStart) {
        if (itemReader_->ProbeAt(target.current) == 0 || itemReader_->Type() != kParameterItem) return true;
        if (!WalkParameter(paragraph, target, store)) return false;
    }
    return true;
}

// Steps over the parameter's own item and walks its content up to the end mark through WalkUnits.
// The depth test bounds that recursion, so that damaged nesting fails the walk instead of
// exhausting the stack.
bool CIPelmoIf::WalkParameter(CPelmoParagraph& paragraph, CPelmoTarget& target, CTextStore& store) {
    if (walkDepth_ >= kMaxWalkDepth) return false;
    const int32_t saved = target.contentState;
    if (saved == CPelmoTarget::kAsIs || saved == CPelmoTarget::kAsSpaces) {
        const char16_t word = store.GetChar(target.current + 5);
        // Hidden wins over shown: 0x0001 keeps the state, while 0x0081 and 0x0000 leave the
        // content out. Content that is already left out is not looked at again.
        if ((word & kParameterShown) == 0 || (word & kParameterHidden) != 0) target.contentState = CPelmoTarget::kLeftOut;
    }
    if (itemReader_->ProbeAt(target.current) == 0) return false;
    const int32_t length = itemReader_->Length();
    if (length < kItemHeaderLength || length > store.GetCount() - 1 - target.current) return false;
    target.current += length;
    ++walkDepth_;
    // Where a parameter's walk stopped is dropped, so that it cannot replace the stop record of
    // the paragraph around it.
    StopRecord ignored;
    const bool walked = WalkUnits(paragraph, target, store, ignored);
    --walkDepth_;
    target.contentState = saved;
    return walked;
}

// Walks on to the next paragraph that begins one for the engine. Running out of targets also
// returns true, with the paragraph reset, so callers must test GetCurrent for null to tell the end
// from a paragraph; false means the walk itself failed.
bool CIPelmoIf::WalkNext(CPelmoParagraph& paragraph) {
    CPelmoTargetList* targets = GetTargets();
    if (targets == nullptr) return false;
    // The position is taken from the paragraph passed in, not from where the target stood: a range
    // ending at 24 sets it to 25. The paragraph must therefore be the last one walked in the
    // current target, or the current target must be null.
    if (CPelmoTarget* current = targets->GetCurrent()) current->current = paragraph.GetRange().end + 1;
    CPelmoTarget* target = nullptr;
    // One cursor answers the head tests of the walk.
    const std::unique_ptr<CStyleParaCursorEx> heads = MakeHeadCursor();
    // Paragraphs that do not begin one the engine is given (comment lines, paragraphs the draft
    // does not pick out) are passed over.
    do {
        // Needed in each round, or the text of a paragraph passed over would stay in front of the
        // next one.
        paragraph.Reset(true);
        target = targets->NextUnfinishedAsCurrent();
        if (target == nullptr) return true;
        paragraph.Begin(target->area.Kind, target->textId, target->current, target->nesting);
        if (!WalkParagraph(paragraph, *target)) return false;
    } while (!IsHeadAt(heads.get(), target->textId, paragraph.GetRange().start));
    if (!target->IsFinished() && !IsHeadAt(heads.get(), target->textId, target->current)) {
        paragraph.AddConnection(CPelmoParagraph::kEndsLogical);
    }
    return true;
}

// Walks a recorded paragraph again in the scratch target, so the positions and the current target
// of the list are not disturbed.
bool CIPelmoIf::WalkEntry(CPelmoParagraph& paragraph, const CPelmoHistoryEntry& entry) {
    paragraph.Reset(false);
    // A fresh value drops the finished flag, marker and content state that an earlier entry left
    // behind.
    scratch_ = CPelmoTarget{};
    scratch_.area.Kind = entry.range.areaKind;
    scratch_.textId = entry.range.textId;
    CTextStore* store = GetStore(entry.range.textId);
    if (store == nullptr) return false;
    // The entry's paragraph is walked within the selected range it came from.
    scratch_.range = RangeHolding(entry.range.textId, entry.range.start);
    static_cast<void>(RefreshTarget(scratch_, *store));
    // The text may have become shorter since the entry was recorded: with 50 units left, a start
    // of 70 becomes 49.
    scratch_.current = std::clamp(entry.range.start, 0, store->GetCount() - 1);
    // The start may lie inside open parameters; without the recorded nesting, the first end mark
    // would end the walk too soon.
    scratch_.nesting = entry.nesting;
    paragraph.Begin(scratch_.area.Kind, scratch_.textId, scratch_.current, scratch_.nesting);
    if (!WalkParagraph(paragraph, scratch_)) return false;
    if (!scratch_.IsFinished() && !IsHeadAt(scratch_.textId, scratch_.current)) {
        paragraph.AddConnection(CPelmoParagraph::kEndsLogical);
    }
    return true;
}

// Prefers the range of the target whose stretch holds the position. Failing that, it takes the
// first selected range that starts in the same text, without comparing positions. Null means that
// no range applies; a returned range is only borrowed.
CRangeUnit* CIPelmoIf::RangeHolding(uint16_t textId, int32_t position) const {
    if (targets_ != nullptr) {
        if (const CPelmoTarget* target = targets_->Find(textId, position)) {
            if (target->range != nullptr) return target->range;
        }
    }
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr) return nullptr;
    CEditRange& ranges = root->GetRanges();
    for (int32_t index = 0; index < ranges.GetCount(); ++index) {
        CRangeUnit* range = ranges.GetItem(index, false);
        if (range != nullptr && range->GetStartPos().TextId == textId) return range;
    }
    return nullptr;
}

// Walks from the first target until a paragraph contains the caret, and puts an empty focus at the
// caret's offset in it. True does not promise a paragraph: where the caret cannot be brought into
// the text, it comes back reset. False means a missing root or a failed walk.
bool CIPelmoIf::StartAtCaret(CPelmoParagraph& paragraph, bool moveCursor) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return false;
    CEditCaret& caret = root->GetCaret();
    paragraph.Reset(true);
    if (caret.GetPosition().CharIndex < 0) {
        if (!moveCursor) return true;
        // A caret without a character index (on a ruled line) moves on into the text first.
        const CTextPos at = caret.GetPosition();
        CParaCursor cursor(root->GetLayoutState());
        if (cursor.SelectText(at.TextId) == 0 || cursor.SeekPara(at.Line) < 0) return true;
        const int32_t move = cursor.IsLineFlagged400(at.Item) != 0 ? kMoveNextLetter : kMoveNextParagraph;
        static_cast<void>(caret.Move(move, CEditCaret::kSelectPlain));
        if (caret.GetPosition().CharIndex < 0) return true;
    }
    // Read again here because the move above may have changed both the text and the index.
    const CTextPos at = caret.GetPosition();
    if (!ResetTargets()) return false;
    for (;;) {
        if (!WalkNext(paragraph)) return false;
        if (targets_->GetCurrent() == nullptr) break;
        const int32_t offset = paragraph.OffsetOfCaret(at.TextId, at.CharIndex);
        if (offset >= 0) {
            if (CPelmoFocusString* focus = paragraph.GetFocus()) focus->SetEmpty(offset);
            return true;
        }
    }
    // No walked paragraph holds the caret, so the nearest target starting at or after it in the
    // same text is taken instead.
    return WalkToNextTargetAfter(paragraph, at.TextId, at.CharIndex);
}

// Each path returns true; when there is no later target, or its walk fails, the paragraph is left
// reset.
bool CIPelmoIf::WalkToNextTargetAfter(CPelmoParagraph& paragraph, uint16_t textId, int32_t position) {
    paragraph.Reset(true);
    if (!BuildTargets(true)) return true;
    int32_t next = -1;
    for (const auto& target : targets_->Targets()) {
        // The targets need not be in order, so the smallest fitting start is kept: position 50
        // with starts 40, 90 and 60 gives 60.
        if (target->textId == textId && target->start >= position && (next < 0 || target->start < next)) next = target->start;
    }
    if (next < 0 || !ResetTargets()) return true;
    for (const auto& target : targets_->Targets()) {
        // The targets have been reset since the search, so the one chosen is recognised by its
        // text and start. Those listed before it are finished, so that WalkNext does not take them
        // first.
        if (target->textId != textId || target->start != next) {
            target->finished = true;
            continue;
        }
        // With a current target set, WalkNext would overwrite its position from the range of the
        // paragraph that was just reset.
        targets_->SetCurrent(nullptr);
        if (!WalkNext(paragraph)) {
            paragraph.Reset(true);
            return true;
        }
        if (CPelmoFocusString* focus = paragraph.GetFocus()) focus->SetEmpty(0);
        return true;
    }
    return true;
}

}  // namespace vlk
