// The walks of the character attribute appliers over a text's units (see char_attr_walk.h): a
// paragraph piece and a chunk of records at a time, each element changed as what it is.

#include "control/editing/char_attr_walk.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <vector>

#include "control/areas/text_area_context.h"
#include "control/editing/attr_kind.h"
#include "control/editing/char_attr_records.h"
#include "control/editing/char_font_settings.h"
#include "control/editing/para_cursor.h"
#include "control/styles/decoration_char_format.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_item_codes.h"

namespace vlk::char_attr_apply {

namespace {

using A = ECharAttrCommand;

// The rule behind the spacing checks below is that the last character of a run takes no spacing,
// so they matter only when the change sets it.
bool SetsSpacing(const CCharAttrChange& change) { return change.Sets(A::kCharSpace); }

void ClearSpacing(CTextAttrRecord& record) { char_attr_record::ClearOwn(record, A::kCharSpace); }

// The end of the paragraph piece that starts at from: after the first line-end unit, else end.
int32_t PieceEnd(std::u16string_view units, int32_t from, int32_t end) {
    // Whole items are stepped over, so a unit inside an item that happens to equal a line-end code
    // does not end the piece. A length of 0 still moves on by one unit, which keeps the loop
    // finite.
    for (int32_t pos = from; pos < end;) {
        int32_t length = 0;
        const uint32_t kind = ClassifyAttrKind(units.substr(static_cast<size_t>(pos)), length);
        pos += std::max(length, 1);
        // The line-end unit belongs to the piece it closes: with a one-unit line end at 4, a piece
        // that starts at 0 ends at 5.
        if ((kind & attr_kind::kLineEnd) != 0) return std::min(pos, end);
    }
    return end;
}

// Where the walk of a piece stops: the end-of-text unit, else the end.
int32_t TextEnd(std::u16string_view units, int32_t end) {
    // The end-of-text unit itself lies outside the walk, so its record is neither read nor
    // written.
    const size_t at = units.substr(0, static_cast<size_t>(end)).find(item_unit::kEndOfText);
    return at == std::u16string_view::npos ? end : static_cast<int32_t>(at);
}

// What one walk does with its elements: a setter or a canceller.
struct Walker {
    virtual ~Walker() = default;
    // Changes the records of the element at pos (chunk-relative records), answers the units it
    // spans (at least 1).
    virtual int32_t Element(std::u16string_view units, int32_t pos, int32_t pieceEnd, CTextAttrRecord* records,
                            int32_t recordBase) = 0;
    // The units the element at pos takes as one whole (a chunk never splits it).
    virtual int32_t WholeLength(std::u16string_view units, int32_t pos) = 0;
    // Called before any other call for the piece, so a walker can drop what it remembered of the
    // previous paragraph.
    virtual void StartPiece(int32_t pieceStart) = 0;
};

uint16_t FieldKindAt(std::u16string_view units, int32_t pos) {
    // The kind stands in the fifth unit of the item. An item cut off before it reads as 0, which
    // matches none of the kinds tested here.
    return static_cast<size_t>(pos) + 4 < units.size() ? units[static_cast<size_t>(pos) + 4] : 0;
}

// Setters and cancellers both step over fields of these kinds together with their parameter texts
// and leave the records as they are.
bool IsSkippedFieldKind(uint16_t kind) { return kind == 25 || kind == 65 || kind == 66; }

// The units after its header that a field of kinds 10-15 (a parameter item), 21 (a parameter
// item and 6 units) or 71 (a parameter item and 13 units) takes with it; 0 for another kind, or
// when they are not there.
int32_t FieldTail(std::u16string_view units, int32_t pos, int32_t length) {
    const uint16_t field = FieldKindAt(units, pos);
    const bool linkField = field >= 10 && field <= 15;
    const int32_t tail = linkField ? kParamItemLength : field == 21 ? kParamItemLength + 6 : field == 71 ? 20 : 0;
    // The sum is made in 64 bits so it cannot overflow. A tail that would run past the units
    // counts as absent, and the caller then takes the header alone.
    if (tail == 0 || static_cast<int64_t>(pos) + length + tail > static_cast<int64_t>(units.size())) return 0;
    int32_t paramLength = 0;
    const uint32_t next = ClassifyAttrKind(units.substr(static_cast<size_t>(pos + length)), paramLength);
    // Kinds 10-15 and 21 need a real parameter item right after the header; kind 71 takes its 20
    // units whatever follows.
    return field == 71 || (next & attr_kind::kParamItem) != 0 ? tail : 0;
}

// The parameter item at pos keeps its field text out of the walk.
bool ParamHidesText(std::u16string_view units, int32_t pos) {
    const uint16_t value = static_cast<size_t>(pos) + 5 < units.size() ? units[static_cast<size_t>(pos) + 5] : 0;
    // The text is walked only when bit 0 is set and bit 7 is clear: 0x01 shows it, while 0x00 and
    // 0x81 hide it. An item too short to have this unit reads as 0 and so hides its text.
    return (value & 0x1) == 0 || (value & 0x80) != 0;
}

// The units from pos to the end of the parameter text that starts at pos (after its end mark),
// parameters nested inside counted; at most units.size() - pos.
int32_t ParamTextLength(std::u16string_view units) {
    // The item at the start raises the depth to 1 and each nested one raises it further, so item,
    // item, mark, mark runs 1, 2, 1, 0 and ends after the second mark. A mark met first ends the
    // count at once, and text without its closing mark runs to the end of the units.
    int32_t depth = 0;
    for (int32_t pos = 0; static_cast<size_t>(pos) < units.size();) {
        int32_t length = 0;
        const uint32_t kind = ClassifyAttrKind(units.substr(static_cast<size_t>(pos)), length);
        pos += std::max(length, 1);
        if ((kind & attr_kind::kParamItem) != 0) ++depth;
        if ((kind & attr_kind::kEndMark) != 0 && --depth <= 0) return pos;
    }
    return static_cast<int32_t>(units.size());
}

// Applies a change to each element according to its kind: characters take it with the fonts,
// control units and tabs without them, and fields as their kind asks. Each element also gets a tag
// for its place in the piece, by which the shared apply functions tell the run's last character
// from those inside. Fonts that depend on the paragraph are looked up on first use and kept for
// the piece.
class SetWalker final : public Walker {
public:
    // Without a cursor no font of the text is known: following fonts and the font in force are
    // none.
    // The piece that ends at openEnd (-1: none) closes no run.
    SetWalker(CParaCursor* cursor, int32_t first, const CCharAttrChange& change, int32_t openEnd)
        : cursor_(cursor), first_(first), change_(change), openEnd_(openEnd) {
        fonts_ = cursor != nullptr ? char_font_setting::DocumentFontTable(*cursor) : nullptr;
        // Worked out once, so characters skip the font step and its paragraph lookups when the
        // change names neither a font nor a keyword.
        withFonts_ = change.SetsAnyFont() || change.SetsAnyKeyword();
    }

    void StartPiece(int32_t pieceStart) override {
        pieceStart_ = pieceStart;
        // Both caches hold fonts of one paragraph and would be wrong in the next. lastHandled_
        // needs no reset, as its use is checked against the start of the chunk.
        followed_.fill(std::nullopt);
        paraFonts_.fill(std::nullopt);
    }

    // Must cover every record that Element touches for the same element, since chunks are cut by
    // these lengths. Element writes into a field's tail and over the whole text of kind 34, so a
    // shorter answer here would let it write past the chunk's records.
    int32_t WholeLength(std::u16string_view units, int32_t pos) override {
        int32_t length = 0;
        const uint32_t kind = ClassifyAttrKind(units.substr(static_cast<size_t>(pos)), length);
        if ((kind & attr_kind::kFieldItem) != 0) {
            const uint16_t field = FieldKindAt(units, pos);
            if (IsSkippedFieldKind(field) || field == 34) {
                return GetFieldTextLength(units.substr(static_cast<size_t>(pos)));
            }
            return length + FieldTail(units, pos, length);
        }
        // A parameter that shows its text counts only its own item here; the text after it is then
        // walked as elements of its own.
        if ((kind & attr_kind::kParamItem) != 0 && ParamHidesText(units, pos)) {
            return ParamTextLength(units.substr(static_cast<size_t>(pos)));
        }
        return std::max(length, 1);
    }

    int32_t Element(std::u16string_view units, int32_t pos, int32_t pieceEnd, CTextAttrRecord* records,
                    int32_t base) override {
        int32_t length = 0;
        const uint32_t kind = ClassifyAttrKind(units.substr(static_cast<size_t>(pos)), length);
        CTextAttrRecord& record = records[pos - base];
        // In the piece that ends at openEnd_ every unit is tagged as inside, because the run goes
        // on after it and its last character keeps its spacing.
        const int32_t tag = pieceEnd == openEnd_ ? kTagInside : TagOf(units, pos, pieceEnd);
        if ((kind & attr_kind::kCharacter) != 0) {
            if (withFonts_) {
                const char16_t code = units[static_cast<size_t>(pos)];
                ApplyChangeToRecord(change_, record, tag, [&](CTextAttrRecord& r) { ApplyFonts(r, code, pos); });
            } else {
                ApplyChangeToRecord(change_, record, tag);
            }
            lastHandled_ = pos;
            return 1;
        }
        // These units have no character class to choose a font by, so they take the change without
        // the font step.
        if ((kind & (attr_kind::kControl2 | attr_kind::kControl3 | attr_kind::kControl5 | attr_kind::kTab)) != 0) {
            ApplyChangeToControl(change_, record, tag);
            lastHandled_ = pos;
            return 1;
        }
        if ((kind & attr_kind::kControl4) != 0) {
            ApplyChangeToBreakRecord(change_, record, tag);
            lastHandled_ = pos;
            return 1;
        }
        if ((kind & attr_kind::kFieldItem) != 0) return Field(units, pos, pieceEnd, records, base, length);
        if ((kind & attr_kind::kParamItem) != 0) {
            const int32_t whole = WholeLength(units, pos);
            // A parameter that closes the piece leaves the character before it as the last of the
            // run, so that character loses the spacing it was just given.
            if (pos + whole >= pieceEnd && SetsSpacing(change_) && pos > base) {
                const bool afterItem = units[static_cast<size_t>(pos) - 1] == item_unit::kItemEnd;
                // When the unit before is the end of an item, its record is not that of a
                // character, so the last unit that took the change is used instead. The check
                // against base keeps a unit of an earlier chunk, whose records are no longer in
                // the buffer, from being addressed.
                const int32_t before = afterItem ? lastHandled_ : pos - 1;
                if (before >= base) ClearSpacing(records[before - base]);
            }
            return whole;
        }
        if ((kind & attr_kind::kEndMark) != 0) {
            // An end mark that closes the piece takes no spacing itself; the unit before it is the
            // run's last and gives its spacing up.
            if (pos + length >= pieceEnd && SetsSpacing(change_) && pos > base) ClearSpacing(records[pos - 1 - base]);
            return length;
        }
        return std::max(length, 1);
    }

private:
    static int32_t TagOf(std::u16string_view units, int32_t pos, int32_t pieceEnd) {
        const int32_t last = pieceEnd - 1;
        const char16_t lastUnit = units[static_cast<size_t>(last)];
        // A tab is below 32 but counts as text. In a piece of A, B and a line end, the line end is
        // the trailing control, B the last and A inside; in a piece of A and a tab, the tab is the
        // last.
        const bool trailingControl = lastUnit < 32 && lastUnit != u'\t';
        if (trailingControl && pos == last) return kTagTrailingControl;
        return pos == (trailingControl ? last - 1 : last) ? kTagLast : kTagInside;
    }

    int32_t Field(std::u16string_view units, int32_t pos, int32_t pieceEnd, CTextAttrRecord* records, int32_t base,
                  int32_t length) {
        const uint16_t field = FieldKindAt(units, pos);
        if (IsSkippedFieldKind(field)) return GetFieldTextLength(units.substr(static_cast<size_t>(pos)));
        if (field == 34) {
            const int32_t whole = GetFieldTextLength(units.substr(static_cast<size_t>(pos)));
            // Every unit of a kind 34 field takes the change, items and marks included. Only its
            // final unit can be tagged last, and only when the field reaches the end of the piece.
            for (int32_t k = 0; k < whole; ++k) {
                const bool endMark = k == whole - 1 && pos + whole >= pieceEnd;
                ApplyChangeToControl(change_, records[pos + k - base], endMark ? kTagLast : kTagInside);
            }
            return whole;
        }
        // Only the head is changed here. These kinds have no tail, so the method answers the
        // header's length, and the parameter and the text inside the field are walked next as
        // elements of their own.
        if (IsDecorationFieldKind(field)) {
            const bool reachesEnd = pos + length + kParamItemLength >= pieceEnd;
            ApplyChangeToControl(change_, records[pos - base], reachesEnd ? kTagLast : kTagInside);
            lastHandled_ = pos;
        }
        const int32_t tail = FieldTail(units, pos, length);
        const int32_t after = pos + length + kParamItemLength;  // the unit after the parameter item
        if (field >= 10 && field <= 15 && tail > 0) {
            // The second argument is the first record of the parameter item right after the
            // header; the tail check has made sure that the item is there.
            ApplyToGeneratedText(records[pos - base], &records[pos + length - base]);
            lastHandled_ = pos;
        }
        if (field == 21 && tail > 0) {
            // The field's head and the unit after its parameter carry its text's attributes; the
            // Japanese font alone, without emphasis.
            const int32_t tag = pos + length + tail >= pieceEnd ? kTagLast : kTagInside;
            const FontStep japanese = [&](CTextAttrRecord& record) {
                // An id below kNoFont leaves the font as it is. Of the others, an id from 0 up is
                // stored, and a negative one puts back the font of the blank record.
                if (!change_.SetsFontBySlot(0) || change_.fontIds[0] < font_setting::kNoFont) return;
                record.Font = change_.fontIds[0] >= 0 ? static_cast<uint16_t>(change_.fontIds[0])
                                                      : CTextAttrRecord::Blank().Font;
            };
            ApplyChangeToRecord(change_, records[pos - base], tag, japanese, false);
            ApplyChangeToRecord(change_, records[after - base], tag, japanese, false);
            lastHandled_ = after;
        }
        if (field == 71 && tail > 0) {
            const int32_t tag = after >= pieceEnd - 6 ? kTagLast : kTagInside;
            const char16_t code = units[static_cast<size_t>(after)];
            // Of the whole tail only the unit after the parameter item takes the change, and its
            // code decides which class's font applies.
            ApplyChangeToRecord(change_, records[after - base], tag,
                                [&](CTextAttrRecord& r) { ApplyFonts(r, code, after); });
            lastHandled_ = after;
        }
        return length + tail;
    }

    // A field whose text is generated keeps the text's attributes in its records: the head the
    // decorations; the first four records of its parameter item one font slot each, the first
    // also size, ratios, spacing, shift, the run states and base position, all four emphasis.
    void ApplyToGeneratedText(CTextAttrRecord& head, CTextAttrRecord* slots) {
        if (change_.Sets(A::kStyleFormat)) {
            // The head is copied before the style changes it, because the first slot must start
            // from what the head held. The other slots are left blank, and the rest of the change
            // is not applied on this path.
            const CTextAttrRecord kept = head;
            ApplyStyle(change_, head);
            for (int32_t s = 0; s < kCharFontSlots; ++s) slots[s] = CTextAttrRecord::Blank();
            slots[0] = kept;
            ApplyStyle(change_, slots[0]);
            return;
        }
        ApplyDecorations(change_, head);
        char_attr_record::BlankIfBare(head);
        for (const A attr : kSizeAndForm) {
            if (change_.Sets(attr)) char_attr_record::SetOwn(slots[0], attr, change_.Value(attr));
        }
        // The run states go to the first slot alone and always as inside a run, since this record
        // stands for the generated text and not for a place in the line.
        SetTriStates(change_, slots[0], kTagInside);
        if (change_.Sets(A::kBasePosition)) {
            char_attr_record::SetOwn(slots[0], A::kBasePosition, change_.Value(A::kBasePosition));
        }
        for (int32_t s = 0; s < kCharFontSlots; ++s) {
            CTextAttrRecord& record = slots[s];
            // Each slot takes only the font of its own class. No context font is offered, as there
            // is no single character whose paragraph font could be asked for.
            static_cast<void>(char_font_setting::ApplySlotToRecord(
                fonts_, change_, s, record, [&](int16_t id) { return Followed(id); },
                [] { return font_setting::kNoFont; }));
            for (const A attr : {A::kItalic, A::kBold}) {
                if (change_.Sets(attr)) char_attr_record::SetOwn(record, attr, change_.Value(attr));
            }
            // Comes last for each slot, so that the first one is judged with its size, run states
            // and base position already in place.
            char_attr_record::BlankIfBare(record);
        }
    }

    int16_t Followed(int16_t id) {
        // Any id other than the one that follows the Japanese font is taken as following the Roman
        // font, slot 2. A failed lookup is kept as kNoFont too, so it is not tried again for every
        // character of the piece.
        const size_t which = id == font_setting::kFollowJapanese ? 0 : 1;
        if (!followed_[which]) {
            followed_[which] =
                cursor_ == nullptr ? font_setting::kNoFont
                                   : char_attr_record::ParaSlotFont(*cursor_, first_ + pieceStart_, which == 0 ? 0 : 2)
                                         .value_or(font_setting::kNoFont);
        }
        return *followed_[which];
    }

    void ApplyFonts(CTextAttrRecord& record, char16_t code, int32_t index) {
        const auto follow = [&](int16_t id) { return Followed(id); };
        // The paragraph's font of the character's class, the same throughout the piece.
        const auto contextFont = [&]() -> int16_t {
            // The class is clamped to the slots there are, so an unexpected class cannot index
            // outside the cache.
            const auto slot = static_cast<size_t>(std::clamp(CharClassOf(code, false), 0, kCharFontSlots - 1));
            if (!paraFonts_[slot]) {
                // first_ is the text index of the walk's first unit, so first_ + index is the
                // character's place in the cursor's text. The context is fetched only when the
                // font step asks for it, and once per slot and piece.
                AreaContextPtr context =
                    cursor_ != nullptr ? char_attr_record::ContextAt(*cursor_, first_ + index) : nullptr;
                paraFonts_[slot] =
                    context != nullptr ? context->GetFontId(static_cast<int32_t>(slot)) : font_setting::kNoFont;
            }
            return *paraFonts_[slot];
        };
        static_cast<void>(char_font_setting::ApplyFontsToRecord(fonts_, change_, record, code, follow, contextFont));
    }

    CParaCursor* cursor_;
    int32_t first_;
    // Held by reference: the change must outlive the walker.
    const CCharAttrChange& change_;
    int32_t openEnd_;
    CFontTable* fonts_ = nullptr;
    bool withFonts_ = false;
    int32_t pieceStart_ = 0;
    // The latest position whose own record took the change, counted from the start of the units
    // and not of the chunk; -1 before the first.
    int32_t lastHandled_ = -1;
    std::array<std::optional<int16_t>, 2> followed_{};
    std::array<std::optional<int16_t>, kCharFontSlots> paraFonts_{};
};

// Removes attributes from characters, tabs, control units and the heads of fields. Removal does
// not depend on the place in the run, so this walker needs neither tags nor anything remembered
// per piece.
class CancelWalker final : public Walker {
public:
    CancelWalker(CFontTable* fonts, const CCharAttrCancel& cancel) : cancel_(cancel), fonts_(fonts) {}

    void StartPiece(int32_t) override {}

    int32_t WholeLength(std::u16string_view units, int32_t pos) override {
        int32_t length = 0;
        const uint32_t kind = ClassifyAttrKind(units.substr(static_cast<size_t>(pos)), length);
        if ((kind & attr_kind::kFieldItem) != 0 && IsSkippedFieldKind(FieldKindAt(units, pos))) {
            return GetFieldTextLength(units.substr(static_cast<size_t>(pos)));
        }
        // Only bit 7 hides a parameter's text here, unlike in the setter: with 0x00 the setter
        // passes over the text, while the canceller walks it and clears its records.
        if ((kind & attr_kind::kParamItem) != 0 && static_cast<size_t>(pos) + 5 < units.size() &&
            (units[static_cast<size_t>(pos) + 5] & 0x80) != 0) {
            return ParamTextLength(units.substr(static_cast<size_t>(pos)));
        }
        return std::max(length, 1);
    }

    int32_t Element(std::u16string_view units, int32_t pos, int32_t, CTextAttrRecord* records, int32_t base) override {
        int32_t length = 0;
        const uint32_t kind = ClassifyAttrKind(units.substr(static_cast<size_t>(pos)), length);
        // Everything that is not an item or an end mark counts as a single unit, so control units
        // and tabs are cleared like characters.
        const bool unit = (kind & attr_kind::kCharacter) != 0 ||
                          ((kind & (attr_kind::kBlockItem | attr_kind::kFieldItem | attr_kind::kParamItem |
                                    attr_kind::kEndMark)) == 0);
        if (unit) {
            CancelInRecord(cancel_, records[pos - base], fonts_);
            return 1;
        }
        // Only the first record of the field is cleared. The records of parameter items and end
        // marks stay as they are.
        if ((kind & attr_kind::kFieldItem) != 0 && !IsSkippedFieldKind(FieldKindAt(units, pos))) {
            CancelInRecord(cancel_, records[pos - base], fonts_);
        }
        return WholeLength(units, pos);
    }

private:
    const CCharAttrCancel& cancel_;
    CFontTable* fonts_;
};

// The walk of a document that changes only the text inside decoration fields (kinds 49-54):
// entering such a field switches changing on, the end mark of its parameter off; control unit
// 4 is never changed. A canceller clears the closing end mark's own record.
class FieldsOnlyWalker final : public Walker {
public:
    FieldsOnlyWalker(Walker& inner, bool startOn, const CCharAttrCancel* cancel)
        : inner_(inner), on_(startOn), cancel_(cancel) {}

    // The switch and the depth are kept from piece to piece, so a field whose text spans several
    // paragraphs is changed throughout.
    void StartPiece(int32_t pieceStart) override { inner_.StartPiece(pieceStart); }
    int32_t WholeLength(std::u16string_view units, int32_t pos) override { return inner_.WholeLength(units, pos); }

    int32_t Element(std::u16string_view units, int32_t pos, int32_t pieceEnd, CTextAttrRecord* records,
                    int32_t base) override {
        int32_t length = 0;
        const uint32_t kind = ClassifyAttrKind(units.substr(static_cast<size_t>(pos)), length);
        if ((kind & attr_kind::kFieldItem) != 0 && IsDecorationFieldKind(FieldKindAt(units, pos))) {
            on_ = true;
            depth_ = 0;
            return inner_.Element(units, pos, pieceEnd, records, base);
        }
        // Outside a field the inner walker only measures the element, and no record changes.
        if (!on_) return inner_.WholeLength(units, pos);
        if ((kind & attr_kind::kControl4) != 0) return 1;
        // Only a parameter whose text is walked adds to the depth, because its end mark will come
        // by as an element. One taken whole brings its mark along, and counting it would leave
        // changing switched on after the field's end.
        if ((kind & attr_kind::kParamItem) != 0 && inner_.WholeLength(units, pos) == length) ++depth_;
        if ((kind & attr_kind::kEndMark) != 0) {
            if (cancel_ != nullptr) CancelInRecord(*cancel_, records[pos - base], nullptr);
            if (--depth_ <= 0) on_ = false;
            return length;
        }
        return inner_.Element(units, pos, pieceEnd, records, base);
    }

private:
    Walker& inner_;
    bool on_;
    int32_t depth_ = 0;
    const CCharAttrCancel* cancel_;
};

// Walks the units a piece and a chunk at a time; whether any chunk was written.
bool WalkUnits(std::u16string_view units, IRecordChunks& chunks, Walker& walker) {
    const int32_t end = TextEnd(units, static_cast<int32_t>(units.size()));
    std::vector<CTextAttrRecord> records;
    bool written = false;
    for (int32_t pieceStart = 0; pieceStart < end;) {
        const int32_t pieceEnd = PieceEnd(units, pieceStart, end);
        // The view still starts at 0, so positions mean the same in every piece, and it stops at
        // the end of the piece, so no field or parameter text is measured into the next paragraph.
        const std::u16string_view piece = units.substr(0, static_cast<size_t>(pieceEnd));
        walker.StartPiece(pieceStart);
        for (int32_t chunk = pieceStart; chunk < pieceEnd;) {
            int32_t chunkEnd = chunk;
            while (chunkEnd < pieceEnd) {
                const int32_t whole = std::min(walker.WholeLength(piece, chunkEnd), pieceEnd - chunkEnd);
                // The first element is taken whatever its length, so one longer than kChunkUnits
                // becomes a chunk of its own instead of stalling the walk.
                if (chunkEnd > chunk && chunkEnd + whole - chunk > kChunkUnits) break;
                chunkEnd += std::max(whole, 1);
            }
            const int32_t n = chunkEnd - chunk;
            try {
                // The buffer only grows and is reused by later chunks. When memory runs out the
                // walk stops, and the chunks already written stay changed.
                if (records.size() < static_cast<size_t>(n)) records.resize(static_cast<size_t>(n));
            } catch (const std::bad_alloc&) {
                return written;
            }
            // A chunk that cannot be read is passed over unchanged, and the walk goes on with the
            // next one.
            if (chunks.Read(chunk, n, records.data())) {
                for (int32_t pos = chunk; pos < chunkEnd;) {
                    pos += std::max(walker.Element(piece, pos, pieceEnd, records.data(), chunk), 1);
                }
                // The write stands first in the expression on purpose: the other way round, the
                // first success would keep every later chunk from being written.
                written = chunks.Write(chunk, n, records.data()) || written;
            }
            chunk = chunkEnd;
        }
        pieceStart = pieceEnd;
    }
    return written;
}

}  // namespace

int32_t GetFieldTextLength(std::u16string_view units) {
    int32_t length = 0;
    const uint32_t kind = ClassifyAttrKind(units, length);
    // Units that do not start with a field answer the length of their first element.
    if ((kind & attr_kind::kFieldItem) == 0) return std::max(length, 1);
    int32_t pos = length;
    // All parameters that follow the header directly belong to the field, each with its text: a
    // header of 8 units and parameter texts of 12 and 9 give 29.
    while (static_cast<size_t>(pos) < units.size()) {
        int32_t next = 0;
        if ((ClassifyAttrKind(units.substr(static_cast<size_t>(pos)), next) & attr_kind::kParamItem) == 0) break;
        pos += ParamTextLength(units.substr(static_cast<size_t>(pos)));
    }
    return std::min(pos, static_cast<int32_t>(units.size()));
}

bool WalkSetting(std::u16string_view units, IRecordChunks& chunks, const CCharAttrChange& change,
                 CParaCursor* cursor, int32_t first, bool fieldsOnly, bool startInside, bool closesRun) {
    // An open run names the end of the units as its open end: with 10 units and a line end at 3,
    // the piece 0-4 is tagged as usual and only the piece 4-10 counts as inside throughout.
    SetWalker walker(cursor, first, change, closesRun ? -1 : static_cast<int32_t>(units.size()));
    FieldsOnlyWalker inFields(walker, startInside, nullptr);
    return WalkUnits(units, chunks, fieldsOnly ? static_cast<Walker&>(inFields) : walker);
}

bool WalkCancelling(std::u16string_view units, IRecordChunks& chunks, const CCharAttrCancel& cancel,
                    CFontTable* fonts, bool fieldsOnly, bool startInside) {
    CancelWalker walker(fonts, cancel);
    // The wrapper gets the cancel as well, because it handles the end marks itself and the inner
    // walker leaves their records alone.
    FieldsOnlyWalker inFields(walker, startInside, &cancel);
    return WalkUnits(units, chunks, fieldsOnly ? static_cast<Walker&>(inFields) : walker);
}

bool ApplyChangeToUnits(std::u16string_view units, IRecordChunks& chunks, const CCharAttrChange& change,
                        bool fieldsOnly) {
    // Without a cursor there is no font table and no paragraph to ask, so fonts that follow
    // another resolve to kNoFont.
    return WalkSetting(units, chunks, change, nullptr, 0, fieldsOnly, false);
}

bool CancelInUnits(std::u16string_view units, IRecordChunks& chunks, const CCharAttrCancel& cancel, bool fieldsOnly) {
    return WalkCancelling(units, chunks, cancel, nullptr, fieldsOnly, false);
}

}  // namespace vlk::char_attr_apply
