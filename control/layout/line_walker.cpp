// The text walker of the line table: steps from one position of the area's text to the next
// position that a line item stands for, entering or passing in-text items as their flags say,
// counting the field nesting and recording what the line contains.
//
// The text is untrusted: an item whose stored length cannot be right is passed as one unit, and
// every step moves at least one position and never past the end-of-text unit, so a walk always
// ends.

#include <algorithm>
#include <array>

#include "control/layout/line_table.h"
#include "control/layout/quiet_walk.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// Item kinds as the walker reads them.
constexpr int32_t kPlain = -1;
constexpr int32_t kFieldKind = 0;
constexpr int32_t kParamKind = 1;
constexpr int32_t kOtherKind = 16;
constexpr int32_t kObjectKind = 32;
constexpr int32_t kCellKind = 48;

// Layout flags of a parameter and flag bytes of a field item.
constexpr uint16_t kParamShown = 0x1;
constexpr uint16_t kParamHiddenStop = 0x180;
constexpr uint16_t kParamMark = 0x200;
constexpr uint32_t kFieldUnit = 0x1;            // first byte: shown as a unit
constexpr uint32_t kFieldAnchorFirst = 0x8;     // first byte: records FirstItemPos2
constexpr uint32_t kFieldInTableOnly = 0x20;    // first byte: not recorded outside table lines
constexpr uint32_t kFieldComputed = 0x80;       // first byte: text computed when shown
constexpr uint32_t kFieldShowsResult = 0x2;     // second byte
constexpr uint32_t kFieldPair7 = 0x8;           // second byte
constexpr uint32_t kFieldEntered = 0x40;        // second byte
constexpr uint32_t kFieldLast = 0x10;           // third byte
constexpr uint32_t kFieldMark = 0x40;           // third byte

constexpr uint16_t kFrameAnchorKind = 48;
constexpr uint16_t kNoteAnchorKind = 14;
constexpr uint16_t kPageRefKind = 12;

struct FieldBytes {
    uint16_t kind = 0xFFFF;
    uint32_t first = 0;
    uint32_t second = 0;
    uint32_t third = 0;
};

FieldBytes ReadFieldBytes(CTextFieldAccess* fields, int32_t pos) {
    FieldBytes bytes;
    FieldHeader header;
    if (fields == nullptr || !fields->ReadFieldHeader(pos, header)) return bytes;
    bytes.kind = header.kind;
    bytes.first = plat::ByteOf(header.flags, 0);
    bytes.second = plat::ByteOf(header.flags, 1);
    bytes.third = plat::ByteOf(header.flags, 2);
    return bytes;
}

// The position before the end mark whose last unit is at u; -1 when no end mark ends there.
int32_t BeforeEndMark(const CALineTable& t, int32_t u) {
    const int32_t start = u - (kEndMarkLength - 1);
    if (start < 0 || t.CodeAt(u) != item_unit::kItemEnd || t.CodeAt(start) != item_unit::kEndMarkStart ||
        t.CodeAt(u - 1) != 1)
        return -1;
    return start - 1;
}

}  // namespace

namespace {

// The kind of the item that starts at p: -1 for a plain character.
int32_t KindAt(const CALineTable& t, int32_t p) {
    if (t.CodeAt(p) != item_unit::kItemStart) return kPlain;
    const uint16_t kind = t.CodeAt(p + 1);
    if (kind == kFieldKind || kind == kParamKind || kind == kObjectKind || kind == kCellKind) return kind;
    return kOtherKind;
}

// The stored length of the item at p when it can be right (at least the least length of its
// kind, ending before the end-of-text unit); else 1, so that a damaged item passes as a unit.
int32_t CheckedLengthAt(const CALineTable& t, int32_t p) {
    const uint16_t type = t.CodeAt(p + 1);
    const int64_t length = static_cast<int64_t>(plat::JoinHalves(t.CodeAt(p + 2), t.CodeAt(p + 3)));
    if (length < MinItemLength(type) || p + length > t.TextEnd()) return 1;
    return static_cast<int32_t>(length);
}

// The frame identifier of the frame-anchor field at pos: the 32-bit value (low half first) of
// its data or, for a field without data, of its first parameter's text; -1 when it cannot be read.
int32_t FrameAnchorValue(const CALineTable& t, int32_t pos) {
    CTextFieldAccess* fields = t.FieldAccess();
    if (fields == nullptr) return -1;
    std::array<char16_t, 2> data{};
    if (fields->GetFieldData(pos, data.data(), static_cast<int32_t>(data.size())) == 2) {
        return static_cast<int32_t>(plat::JoinHalves(data[0], data[1]));
    }
    const int32_t param = fields->SkipFieldHeader(pos);
    if (param < 0 || !fields->IsParamItemAt(param)) return -1;
    const int32_t text = param + kParamItemLength;
    if (text + 1 >= t.TextEnd()) return -1;
    return static_cast<int32_t>(plat::JoinHalves(t.CodeAt(text), t.CodeAt(text + 1)));
}

// The footnote link of the note-anchor field at pos: its first data unit; -1 when it has none.
int32_t NoteAnchorValue(const CALineTable& t, int32_t pos) {
    CTextFieldAccess* fields = t.FieldAccess();
    std::array<char16_t, 16> data{};
    if (fields == nullptr || fields->GetFieldData(pos, data.data(), static_cast<int32_t>(data.size())) < 1) return -1;
    return data[0];
}

// A forward move to q from p: at least one unit, never past the end of the text.
int32_t Forward(const CALineTable& t, int32_t p, int32_t q) {
    return std::min(std::max(q, p + 1), t.TextEnd());
}

}  // namespace

int32_t CALineTable::Step(int32_t p, bool track, bool stopAtHidden) {
    LastStepKind = kPlain;
    if (StepPlain) return std::min(p + 1, TextEnd());
    const int32_t end = TextEnd();
    for (;;) {
        // 1. Move.
        if (p < 0) {
            p += 1;
        } else if (p >= end) {
            p = end;
        } else {
            const uint16_t code = CodeAt(p);
            if (code == item_unit::kItemStart) {
                switch (KindAt(*this, p)) {
                    case kFieldKind: {
                        const int32_t q = fields_ ? fields_->SkipFieldHeader(p) : -1;
                        p = Forward(*this, p, q < 0 ? p + CheckedLengthAt(*this, p) : q);
                        if (track && KindAt(*this, p) == kParamKind) {
                            ++DepthChange;
                            EnteredField = 1;
                        }
                        break;
                    }
                    case kParamKind: {
                        const int32_t q = fields_ ? fields_->SkipParamHeader(p) : -1;
                        p = Forward(*this, p, q);
                        break;
                    }
                    default:
                        p = Forward(*this, p, p + CheckedLengthAt(*this, p));
                        break;
                }
            } else if (code == item_unit::kEndMarkStart) {
                const int32_t q = fields_ ? fields_->StepOverEndMark(p) : -1;
                p = Forward(*this, p, q);
                if (q >= 0 && track && KindAt(*this, p) != kParamKind) {
                    --DepthChange;
                    EnteredField = 0;
                }
            } else if (code == layout_code::kInlineGroup) {
                // An inline group is one item: its inner text and end mark are passed with it.
                // An upright run's group is its field's (laid out with the field as a unit): a
                // walk into the field's parameters passes its code alone.
                const GroupText group = FindGroupText(p);
                p = group.Valid() && group.Start == p + 1 ? Forward(*this, p, group.After) : p + 1;
            } else {
                p += 1;
            }
        }
        // 2. The kind of what stands at p.
        const int32_t kind = KindAt(*this, p);
        LastStepKind = kind;
        if (kind == kPlain) {
            // 3. A plain character.
            const uint16_t code = CodeAt(p);
            // A line with an inline group holds an item: its loading walks past the group's text.
            if (code == item_unit::kEndMarkStart || code == layout_code::kInlineGroup) ContentSummary.Lower(9, p);
            // In hidden-text mode what the context does not draw is stepped over (a group with
            // its text).
            if (!PassesHiddenCode(p)) return p;
            if (code != layout_code::kInlineGroup) ContentSummary.Lower(9, p);
            continue;
        }
        // 4. An item.
        ContentSummary.Lower(9, p);
        if (kind == kParamKind) {
            uint16_t layout = 0;
            if (fields_ == nullptr || !fields_->GetParamFlags(p, layout)) return p;
            if (!stopAtHidden && (layout & kParamHiddenStop)) return p;
            if (layout & kParamMark) {
                for (int32_t pair : {0, 1, 2, 8}) ContentSummary.Lower(pair, p);
                FirstMarkPos = std::min(FirstMarkPos, p);
                if (!ModeFlags.Draft) layout &= ~kParamShown;
            }
            if (!(layout & kParamHiddenStop) && (layout & kParamShown)) return p;
            // Stepped over with its text: on to the first unit of its end mark.
            const int32_t after = fields_->SkipParamItem(p);
            if (after < 0 || after - kEndMarkLength <= p) return p;
            p = after - kEndMarkLength;
            continue;
        }
        if (kind != kFieldKind) return p;
        const FieldBytes info = ReadFieldBytes(fields_, p);
        if (info.first & kFieldComputed) ContentSummary.Lower(6, p);
        // A frame anchor stepped over here is recorded as Walk records one it stops at.
        if (info.kind == kFrameAnchorKind && !(info.first & kFieldUnit) && PendingAnchors && PendingAnchors->Collecting)
            (void)AddPendingAnchor(FrameAnchorValue(*this, p), p);
        uint32_t first = info.first;
        if (info.third & kFieldMark) {
            for (int32_t pair : {0, 1, 2, 8}) ContentSummary.Lower(pair, p);
            FirstMarkPos = std::min(FirstMarkPos, p);
            if (!ModeFlags.Draft) first &= ~kFieldUnit;
        }
        if (first & kFieldUnit) {
            // In hidden-text mode a unit whose text holds only hidden characters is passed
            // like a field that is not shown as a unit; one without any text still stands.
            bool seen = false;
            if (!ModeFlags.Hidden || FieldHasVisibleContent(p, seen) || !seen) return p;
        }
        const int32_t resultText = fields_ ? fields_->SkipFieldAndParams(p) : -1;
        if (resultText <= p) return p;  // a field that cannot be measured stands as one item
        if (info.second & kFieldEntered) {
            if (track) {
                ++DepthChange;
                EnteredField = 1;
            }
            const int32_t before = BeforeEndMark(*this, resultText - 1);
            p = before > p ? before : resultText - 1;
            continue;
        }
        // A field that shows its parameter's text stands in the line as that text.
        if (ShowsFieldText(p)) return p;
        if (info.kind == kPageRefKind) ContentSummary.Lower(5, p);
        p = resultText - 1;
    }
}

int32_t CALineTable::Walk(int32_t p, int32_t flag) {
    DepthChange = 0;
    EnteredField = 0;
    SoftHyphenPos = 0;
    FirstItemPos = FirstItemPos2 = LastFieldPos = TableMarkerPos = -1;
    int32_t q = p;
    for (;;) {
        q = Step(q, true, false);
        if (q >= TextEnd()) break;
        if (LastStepKind == kFieldKind) {
            const FieldBytes info = ReadFieldBytes(fields_, q);
            if (info.kind == kFrameAnchorKind) {
                if (PendingAnchors && PendingAnchors->Collecting) AddPendingAnchor(FrameAnchorValue(*this, q), q);
            } else if (!(info.first & kFieldInTableOnly) || CellLine >= 0) {
                if (FirstItemPos < 0) FirstItemPos = q;
                if ((info.first & kFieldAnchorFirst) && FirstItemPos2 < 0) FirstItemPos2 = q;
                if (info.third & kFieldLast) LastFieldPos = q;
                if (info.kind == kNoteAnchorKind && PendingMarks && PendingMarks->Collecting) {
                    if (const int32_t id = NoteAnchorValue(*this, q); id >= 0) AddPendingMark(static_cast<uint16_t>(id), q);
                }
                if (info.kind == 15) ContentSummary.Lower(8, q);
                if (info.kind == 5 && FirstItemPos2 < 0) FirstItemPos2 = q;
            }
            if (!(info.second & kFieldShowsResult)) {
                const int32_t result = fields_ ? fields_->SkipFieldAndParams(q) : -1;
                if (result > q) ParagraphLimit = result - 1;
            }
            if (info.second & kFieldPair7) ContentSummary.Lower(7, q);
            if (info.kind == 65 || info.kind == 66) ContentSummary.Lower(8, q);
            // A field shown as a unit or as its text is answered at its start.
            if ((info.first & kFieldUnit) || ShowsFieldText(q)) break;
            continue;
        }
        if (LastStepKind == kParamKind || LastStepKind == kOtherKind) {
            // A shown parameter item or another item takes no place of its own.
            continue;
        }
        if (LastStepKind == kObjectKind) {
            q = Forward(*this, q, q + CheckedLengthAt(*this, q));
            break;
        }
        if (LastStepKind == kCellKind) {
            TableMarkerPos = q;
            if (flag == 1) break;
            continue;
        }
        const uint16_t code = CodeAt(q);
        if (code == layout_code::kSoftHyphen) {
            SoftHyphenPos = q;
            continue;
        }
        if (code == item_unit::kEndMarkStart && q < ParagraphLimit) continue;
        break;
    }
    if (ParagraphLimit >= 0 && ParagraphLimit < q) ParagraphLimit = -1;
    return q;
}

int32_t CALineTable::NextVisible(int32_t p, bool stopAtCells, int32_t& enteredField) {
    TableMarkerPos = -1;
    enteredField = 0;
    int32_t q = p;
    for (;;) {
        q = Step(q, false, false);
        if (q >= TextEnd()) return q;
        switch (LastStepKind) {
            case kFieldKind:
                enteredField = 1;
                continue;
            case kParamKind:
            case kOtherKind:
                continue;
            case kObjectKind:
                return Forward(*this, q, q + CheckedLengthAt(*this, q));
            case kCellKind:
                TableMarkerPos = q;
                if (stopAtCells) return q;
                continue;
            default:
                if (CodeAt(q) == item_unit::kEndMarkStart) continue;
                return q;
        }
    }
}

int32_t CALineTable::StepBack(int32_t p, int32_t /*flag*/) {
    if (p <= 0) return -1;
    int32_t q = std::min(p, TextEnd()) - 1;
    if (StepPlain || CodeAt(q) != item_unit::kItemEnd) return q;
    if (const int32_t group = GroupStartBefore(q + 1); group >= 0) return group;
    // An end mark is passed whole; entering it backwards leaves a parameter's text.
    const int32_t beforeMark = BeforeEndMark(*this, q);
    if (beforeMark >= -1 && CodeAt(q - 1) == 1 && CodeAt(q - (kEndMarkLength - 1)) == item_unit::kEndMarkStart)
        return beforeMark + 1;
    // Any other item is passed whole when its trailer gives a length that fits.
    const int64_t length = static_cast<int64_t>(plat::JoinHalves(CodeAt(q - 3), CodeAt(q - 2)));
    const int64_t start = static_cast<int64_t>(q) + 1 - length;
    if (length >= 4 && start >= 0 && CodeAt(static_cast<int32_t>(start)) == item_unit::kItemStart)
        return static_cast<int32_t>(start);
    return q;
}

int32_t CALineTable::NextPositionQuiet(int32_t p) {
    const CAQuietWalk quiet(*this);
    return Walk(p, 0);
}

int32_t CALineTable::StepBackVisible(int32_t p) {
    TableMarkerPos = -1;
    SoftHyphenPos = 0;
    int32_t q = p;
    while (q > 0) {
        const int32_t r = StepBack(q, 0);
        if (r < 0 || r >= q) return -1;
        q = r;
        const int32_t kind = KindAt(*this, q);
        if (kind == kCellKind) {
            TableMarkerPos = q;
            continue;
        }
        if (kind != kPlain) continue;
        const uint16_t code = CodeAt(q);
        if (code == layout_code::kSoftHyphen) {
            SoftHyphenPos = q;
            continue;
        }
        if (code == item_unit::kEndMarkStart || code == item_unit::kParamItemEnd || PassesHiddenCode(q)) continue;
        return q;
    }
    return -1;
}

int32_t CALineTable::NextLineStart(int32_t b) {
    if (b > TextEnd()) return b;
    // Items of the kinds that take no place (and end marks) standing just before b belong to
    // the next line; the next line starts after the last character before them.
    int32_t q = b;
    while (q > 0) {
        const int32_t r = StepBack(q, 0);
        if (r < 0 || r >= q) break;
        const int32_t kind = KindAt(*this, r);
        // Hidden characters before b go with the next line too.
        if (kind == kOtherKind || kind == kObjectKind || kind == kCellKind || (kind == kPlain && PassesHiddenCode(r))) {
            q = r;
            continue;
        }
        break;
    }
    return q;
}

}  // namespace vlk
