// Hyperlinks over a range: the range's text wrapped into a kind-72 field whose caption keeps the
// text's own formatting and takes the look of a link, and the hyperlink that holds a range read,
// changed or turned back into plain text.

#include "control/fieldhandlers/hyperlink_handler.h"

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/fieldhandlers/caret_fields.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/fieldhandlers/field_text.h"
#include "control/links/hyperlink_address_table.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Makes, reads, changes and removes hyperlinks, each a field with a visible caption parameter and
// two hidden ones for address and sub-address. A handler works on a range or at a position,
// depending on its constructor, and a null range pointer means the position. The range methods go
// through PrepareSpan first, which places the cursor in the range's text and settles the span;
// FindHolder then looks for the hyperlink there, and ReadInfo or WriteInfo does the work. Those
// helpers use the cursor as they find it, so they must not be called before the text is reached.
constexpr uint16_t kCaptionKey = 0;
constexpr uint16_t kAddressKey = 1;
constexpr uint16_t kSubAddressKey = 2;
constexpr uint16_t kHiddenParam = 0;
// Blue as the host names colours (0x00BBGGRR).
constexpr uint32_t kLinkColour = 0xFF0000;

}  // namespace

// Only the range's address is kept, so the range must outlive the handler. The address table may
// be null; registering an address then counts as done.
CHyperLinkHandler::CHyperLinkHandler(CEditPublic& edit, const CRangeUnit& range, CHyperlinkAddressTable* addresses)
    : CFieldHandler(&edit), range_(&range), addresses_(addresses) {}

CHyperLinkHandler::CHyperLinkHandler(CEditPublic& edit, const CTextPos& position, CHyperlinkAddressTable* addresses)
    : CFieldHandler(&edit), position_(position), addresses_(addresses) {}

// Works only for a handler made with a position and needs a caption. Once the link is in, the
// answer is that of the address registration, or 1 without a table.
int32_t CHyperLinkHandler::Insert(const CHyperLinkSettings& settings) {
    refusal_ = 0;
    if (range_ != nullptr || settings.caption.empty() || !ReachAndCheck(position_, refusal_)) return 0;
    try {
        CEditPublic& edit = *GetEdit();
        std::vector<CTextAttrRecord> records;
        if (!edit.GetEditCursor().MakeInputRecords(edit.GetCaret(), 1, records)) return 0;
        CParaCursor& cursor = *GetCursor();
        if (SeekTo(position_) == 0) return 0;
        const int32_t at = position_.CharIndex;
        // The field starts with its caption alone; the position of its first unit, at, then
        // identifies it in the calls that follow.
        const int32_t inserted = cursor.InsertField(at, kFieldKind, 0, kFieldAttributes, nullptr, 0, kCaptionKey,
                                                    CTextFieldAccess::kVisibleParam,
                                                    static_cast<int32_t>(settings.caption.size()),
                                                    settings.caption.data(), records.data(), false);
        if (inserted <= 0) return 0;
        // The chain stops at the first failure. Both hidden parameters are added even for empty
        // texts, because ReadInfo fails unless all three can be read.
        const bool made =
            ApplyLook(at) &&
            cursor.InsertFieldParam(at, kAddressKey, kHiddenParam, static_cast<int32_t>(settings.address.size()),
                                    settings.address.data(), false) > 0 &&
            cursor.InsertFieldParam(at, kSubAddressKey, kHiddenParam,
                                    static_cast<int32_t>(settings.subAddress.size()), settings.subAddress.data(),
                                    true) > 0;
        if (!made) {
            // The caption came in with the field, so the whole field is removed, text included.
            static_cast<void>(cursor.RemoveField(at, true));
            return 0;
        }
        // The address is registered only after the link is complete, so undoing a half-made link
        // never leaves an address behind in the table.
        const int32_t registered = addresses_ != nullptr ? addresses_->Register(settings.address) : 1;
        RedrawFrom(cursor, at, 1);
        ReplaceCaret(edit);
        // A caret that stood where the link went in goes behind it, as behind typed text.
        CEditCaret& caret = edit.GetCaret();
        // This is the length of the whole field: a link at 20 that ends before 58 gives 38, and a
        // caret at 20 goes to 58. After a cursor error it is 0 and the caret is left where it is.
        const int32_t length = cursor.GetError() == 0 ? FieldsOf(cursor)->SkipFieldAndParams(at) - at : 0;
        if (length > 0 && caret.GetPosition().TextId == position_.TextId && caret.GetCharIndex() == at) {
            static_cast<void>(caret.MoveToCharIndexQuiet(at + length));
        }
        return registered;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Answers 0 with the span, or a refusal code with start and end left alone. On success the cursor
// stands in the range's text, which the callers rely on when they use it directly afterwards.
int32_t CHyperLinkHandler::PrepareSpan(int32_t& start, int32_t& end) {
    if (range_ == nullptr) return field_rule::kGeneralFailure;
    const int32_t type = range_->GetRangeType();
    if (type != CRangeUnit::kTypeCharacters && type != CRangeUnit::kTypeWords) return kWrongRangeType;
    const CTextPos& from = range_->GetStartPos();
    const CTextPos& to = range_->GetEndPos();
    // The end must lie behind the start in the same text, which also makes the buffer size below
    // positive.
    if (!range_->IsOpen() || from.TextId != to.TextId || from.CharIndex < 0 || to.CharIndex <= from.CharIndex) {
        return kNoRealEnd;
    }
    if (Reach(from) == 0) return field_rule::kGeneralFailure;
    std::vector<char16_t> units(static_cast<size_t>(to.CharIndex - from.CharIndex));
    const int32_t read = GetCursor()->ReadChars(from.CharIndex, static_cast<int32_t>(units.size()), units.data());
    // A range to the text's end reaches past its last unit.
    size_t n = read > 0 ? static_cast<size_t>(read) : 0;
    while (n > 0 && ClassifyCode(units[n - 1]) >= kCodeClassBreak) --n;
    // Trailing breaks were taken off above, so a range that holds nothing else has no text to
    // wrap.
    if (n == 0) return kNoRealEnd;
    // A field cut by either end would be torn apart.
    const std::u16string_view text(units.data(), n);
    if (!HoldsOnlyWholeItems(text)) return field_rule::kNoRule;
    // Breaks among the characters, the items' own units (which hold numbers) stepped over.
    for (size_t i = 0; i < n;) {
        // ParseItemCode sets the length of an item so that it is stepped over whole; a plain unit
        // keeps the length 1.
        int32_t length = 1;
        if (ParseItemCode(text.substr(i), length) < 0 && ClassifyCode(text[i]) == kCodeClassBreak) return kAcrossBreak;
        i += static_cast<size_t>(length);
    }
    start = from.CharIndex;
    // The end follows the trimmed count: a range from 5 to 9 whose last unit is a paragraph break
    // gives a span from 5 to 8.
    end = start + static_cast<int32_t>(n);
    return 0;
}

// Answers 0 when a hyperlink may be made, otherwise the code of the first rule broken. A position
// has only its surroundings to check; a range also has its shape and the fields it would enclose.
int32_t CHyperLinkHandler::Check() {
    if (range_ == nullptr) return CheckInsertWithin(position_, kFieldKind);
    try {
        int32_t start = 0, end = 0;
        // This comes first because it also reaches the text whose fields are examined below.
        if (const int32_t code = PrepareSpan(start, end); code != 0) return code;
        if (const int32_t code = CheckInsertWithin(range_->GetStartPos(), kFieldKind); code != 0) return code;
        CTextFieldAccess* fields = FieldsOf(*GetCursor());
        if (fields == nullptr) return field_rule::kGeneralFailure;
        // The search resumes one unit behind each field's start instead of behind the field, so
        // fields nested inside others are checked too.
        for (int32_t at = start; at < end && fields->NextFieldAt(at, end - 1) != 0; ++at) {
            if (const int32_t code = MayContain(kFieldKind, fields->GetFieldKind(at)); code != 0) return code;
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
}

// Reads the caption's attribute records, changes the underline, the colours and one flag, and
// writes them back, so the rest of the formatting survives. An empty caption counts as success.
bool CHyperLinkHandler::ApplyLook(int32_t start) {
    CTextFieldAccess* fields = FieldsOf(*GetCursor());
    int32_t captionStart = 0, captionEnd = 0;
    if (fields == nullptr || fields->GetStore() == nullptr || !ResultSpan(*fields, start, captionStart, captionEnd)) {
        return false;
    }
    const int32_t n = captionEnd - captionStart;
    std::vector<CTextAttrRecord> records(static_cast<size_t>(n));
    if (n == 0) return true;
    // Fewer records than asked for is a failure; writing the array back would put default records
    // over the formatting of the remaining characters.
    if (fields->GetStore()->GetCharAttrs(captionStart, n, records.data()) != n) return false;
    for (CTextAttrRecord& record : records) {
        record.SetUnderLine(1);
        record.CharColor = kLinkColour;
        record.DecoColor = kLinkColour;
        record.Flags |= CTextAttrRecord::kNotBlank;
    }
    return GetCursor()->SetCharAttrs(captionStart, n, records.data(), false) == n;
}

// The span is worked out a second time because Check keeps its own to itself. As in Insert, the
// answer after a successful wrap is that of the address registration.
int32_t CHyperLinkHandler::ApplyToRange(std::u16string_view address, std::u16string_view subAddress) {
    try {
        if (Check() != 0) return 0;
        int32_t start = 0, end = 0;
        if (PrepareSpan(start, end) != 0) return 0;
        CParaCursor& cursor = *GetCursor();
        // The text already there becomes the caption, and the new field begins at start, which is
        // why the calls below name the field by that position.
        if (cursor.WrapInField(start, end - start, kFieldKind, 0, kFieldAttributes, nullptr, 0, kCaptionKey,
                               CTextFieldAccess::kVisibleParam, false) <= 0) {
            return 0;
        }
        const bool made =
            ApplyLook(start) &&
            cursor.InsertFieldParam(start, kAddressKey, kHiddenParam, static_cast<int32_t>(address.size()),
                                    address.data(), false) > 0 &&
            cursor.InsertFieldParam(start, kSubAddressKey, kHiddenParam, static_cast<int32_t>(subAddress.size()),
                                    subAddress.data(), true) > 0;
        if (!made) {
            // Half a hyperlink is none: the text goes back to what it was.
            static_cast<void>(cursor.StripField(start, true));
            return 0;
        }
        // Registration waits until the text can no longer be unwrapped again by a failed step.
        const int32_t registered = addresses_ != nullptr ? addresses_->Register(address) : 1;
        RedrawFrom(cursor, start, 1);
        ReplaceCaret(*GetEdit());
        return registered;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Answers the start of the hyperlink that contains the whole span, or -1. The span may begin at
// the link's first unit or inside its caption, and each case has its own rule for the end.
int32_t CHyperLinkHandler::FindHolder(int32_t start, int32_t end) {
    CTextFieldAccess* fields = FieldsOf(*GetCursor());
    if (fields == nullptr) return -1;
    if (fields->GetFieldKind(start) == kFieldKind) {
        const int32_t code = fields->SkipFieldAndParams(start);
        // For a field from 10 up to 50, the spans 10 to 30 and 10 to 50 are held, while 10 to 60
        // reaches past it. A negative position from a failed skip is below any end and gives -1 as
        // well.
        return code >= end ? start : -1;
    }
    for (const FieldAround& around : FieldsAround(*fields, start)) {
        if (!around.inResult || fields->GetFieldKind(around.start) != kFieldKind) continue;
        // From inside the caption the span may end within the caption or exactly behind the whole
        // field. With a caption ending at 25 and the field at 50, ends of 20 and 50 fit, but 40
        // does not.
        if (end <= around.resultEnd || end == fields->SkipFieldAndParams(around.start)) return around.start;
        // The first hyperlink found around the start decides; one further along the list is not
        // tried.
        return -1;
    }
    return -1;
}

// A handler made with a position removes the link found there; one made with a range clears the
// hyperlinks of its span.
int32_t CHyperLinkHandler::CancelToText() {
    if (range_ == nullptr) return DeleteAt(kFieldKind, position_);
    try {
        int32_t start = 0, end = 0;
        if (PrepareSpan(start, end) != 0) return 0;
        CTextFieldAccess* fields = FieldsOf(*GetCursor());
        if (fields == nullptr) return 0;
        // A hyperlink whose caption holds the start goes too.
        for (const FieldAround& around : FieldsAround(*fields, start)) {
            // Moving the start back to the field's first unit brings the surrounding link into the
            // span handed to CancelKindInSpan.
            if (around.inResult && fields->GetFieldKind(around.start) == kFieldKind) start = around.start;
        }
        return CancelKindInSpan(kFieldKind, start, end);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Answers 1 only when one hyperlink contains the whole span; a range that PrepareSpan refuses
// counts as holding none.
int32_t CHyperLinkHandler::HasSingleInRange() {
    try {
        int32_t start = 0, end = 0;
        if (PrepareSpan(start, end) != 0) return 0;
        return FindHolder(start, end) >= 0 ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The output is emptied at the start and again on failure, so a caller who gets 0 finds empty
// settings and not those of an earlier call.
int32_t CHyperLinkHandler::GetInfoInRange(CHyperLinkSettings& out) {
    out = {};
    try {
        int32_t start = 0, end = 0;
        if (PrepareSpan(start, end) != 0) return 0;
        const int32_t holder = FindHolder(start, end);
        if (holder < 0 || ReadInfo(holder, out) == 0) {
            out = {};
            return 0;
        }
        return 1;
    } catch (const std::bad_alloc&) {
        out = {};
        return 0;
    }
}

// The flags choose which members of settings are written; the members without a flag are ignored.
int32_t CHyperLinkHandler::SetInfoInRange(const CHyperLinkSettings& settings, uint32_t flags) {
    try {
        int32_t start = 0, end = 0;
        if (PrepareSpan(start, end) != 0) return 0;
        const int32_t holder = FindHolder(start, end);
        return holder >= 0 ? WriteInfo(holder, settings, flags) : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Unlike GetInfoInRange, this leaves out as it was when there is no hyperlink at the caret or it
// cannot be read.
int32_t CHyperLinkHandler::GetInfoAtCaret(CHyperLinkSettings& out) {
    try {
        const int32_t holder = CaretFieldOfKind(*this, kFieldKind, CaretFieldReach::kNearest);
        return holder >= 0 ? ReadInfo(holder, out) : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CHyperLinkHandler::SetInfoAtCaret(const CHyperLinkSettings& settings, uint32_t flags) {
    try {
        const int32_t holder = CaretFieldOfKind(*this, kFieldKind, CaretFieldReach::kNearest);
        if (holder < 0) return 0;
        // The caret's place beside the field is taken before the write, since new texts can change
        // the field's length and shift the positions behind it.
        CCaretBesideField caret(*GetEdit(), *FieldsOf(*GetCursor()), holder);
        const int32_t written = WriteInfo(holder, settings, flags);
        caret.Restore();
        return written;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The cursor must already stand in the holder's text. All three texts are read before out is
// assigned, so a missing one leaves out unchanged.
int32_t CHyperLinkHandler::ReadInfo(int32_t holder, CHyperLinkSettings& out) {
    CTextFieldAccess& fields = *FieldsOf(*GetCursor());
    std::optional<std::u16string> caption = fields.ReadParamText(holder, kCaptionKey);
    std::optional<std::u16string> address = fields.ReadParamText(holder, kAddressKey);
    std::optional<std::u16string> subAddress = fields.ReadParamText(holder, kSubAddressKey);
    if (!caption || !address || !subAddress) return 0;
    out = CHyperLinkSettings{std::move(*caption), std::move(*address), std::move(*subAddress)};
    return 1;
}

// Replaces the flagged parts in the order caption, address, sub-address. A failure does not stop
// the later parts, but it keeps the answer at 0.
int32_t CHyperLinkHandler::WriteInfo(int32_t holder, const CHyperLinkSettings& settings, uint32_t flags) {
    CParaCursor& cursor = *GetCursor();
    bool written = true;
    const auto replace = [&](uint16_t key, uint16_t paramFlags, const std::u16string& text) {
        int32_t change = 0;
        // The old error is cleared so that the test below speaks only of this replacement; written
        // gathers the outcomes and never turns true again.
        cursor.ClearError();
        static_cast<void>(cursor.SetFieldParamText(holder, text.data(), static_cast<int32_t>(text.size()), key,
                                                   paramFlags, change, false));
        written = written && cursor.GetError() == 0;
    };
    if ((flags & kSetCaption) != 0) {
        replace(kCaptionKey, CTextFieldAccess::kVisibleParam, settings.caption);
        // The replaced caption needs the link's look applied again, which is skipped when the
        // replacement itself failed.
        written = written && ApplyLook(holder);
        CTextFieldAccess* fields = FieldsOf(cursor);
        // The new caption's span is kept in the handler, with -1 in both members when it cannot be
        // found.
        if (written && fields != nullptr && !ResultSpan(*fields, holder, newCaptionStart_, newCaptionEnd_)) {
            newCaptionStart_ = newCaptionEnd_ = -1;
        }
    }
    if ((flags & kSetAddress) != 0) replace(kAddressKey, kHiddenParam, settings.address);
    if ((flags & kSetSubAddress) != 0) replace(kSubAddressKey, kHiddenParam, settings.subAddress);
    if ((flags & kSetAddress) != 0 && written && addresses_ != nullptr) {
        // The table learns the address only if everything written so far succeeded, and any result
        // but 1 makes the whole call fail.
        written = addresses_->Register(settings.address) == 1;
    }
    // Redrawing happens after a failure too, because some of the parts may already have changed.
    RedrawFrom(cursor, holder, 1);
    ReplaceCaret(*GetEdit());
    return written ? 1 : 0;
}

}  // namespace vlk
