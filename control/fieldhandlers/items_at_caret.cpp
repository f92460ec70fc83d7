// The at-caret reads and writes of leaders, variable spaces, rubies and index entries, for the
// objects that describe the item at the caret. Each finds its field among the fields the caret
// stands for (caret_fields.h), reads its data, width word and parameters, and writes back only
// what its mask names, laying the paragraph out again.

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/caret_fields.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fieldhandlers/index_entry_handler.h"
#include "control/fieldhandlers/leader_handler.h"
#include "control/fieldhandlers/ruby_handler.h"
#include "control/fieldhandlers/variable_space_handler.h"
#include "control/textstore/text_field_access.h"
#include "platform/text/char_map.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// The data units the leader and the variable space share: kind, position, an unused unit and
// the colour, low word first.
constexpr size_t kKindUnit = 0;
constexpr size_t kPositionUnit = 1;
// Unit 2 is the unused one, so the colour starts at 3.
constexpr size_t kColorLowUnit = 3;
constexpr size_t kColorHighUnit = 4;
// One more than the highest index that ColorOf and PutColor touch.
constexpr size_t kColoredDataUnits = 5;
// Only leaders have this sixth unit. It lies just past kColoredDataUnits, so code that uses it
// must first require kDataUnits units.
constexpr size_t kLeaderOptionUnit = 5;

// Units 0x00FF and 0x0012 give 0x001200FF. The caller must have made sure of at least five units,
// as nothing is checked here.
uint32_t ColorOf(const std::vector<char16_t>& data) {
    return plat::JoinHalves(data[kColorLowUnit], data[kColorHighUnit]);
}

// The reverse of ColorOf, under the same condition on the size; the other units keep their values.
void PutColor(std::vector<char16_t>& data, uint32_t color) {
    data[kColorLowUnit] = plat::LowHalf(color);
    data[kColorHighUnit] = plat::HighHalf(color);
}

// The data and the attribute value of a leader's or a variable space's field; false when they
// cannot be read or the data are too short for the colour.
bool ReadColoredField(CTextFieldAccess& fields, int32_t start, std::vector<char16_t>& data, uint32_t& attributes) {
    // The size test guards the fixed indices used by the callers, and the attributes are read only
    // once the data have passed.
    return ReadFieldData(fields, start, data) && data.size() >= kColoredDataUnits &&
           fields.GetFieldFlags(start, attributes) != 0;
}

// The field's data written back, when it changed, and its paragraph laid out and redrawn.
bool WriteData(CFieldHandler& handler, int32_t start, const std::vector<char16_t>& data) {
    // Success is judged by the cursor's error state and not by the call's result, so an error left
    // from earlier has to be cleared first. The whole vector goes back, which keeps units that no
    // mask bit names.
    CParaCursor& cursor = *handler.GetCursor();
    cursor.ClearError();
    static_cast<void>(cursor.SetFieldData(start, static_cast<int32_t>(data.size()), data.data(), true));
    return cursor.GetError() == 0;
}

// The paragraph of a field changed in place redrawn, the caret re-placed beside it.
void FinishChange(CFieldHandler& handler, int32_t start, CCaretBesideField& caret) {
    // The caret object must have been made before the change, and is restored only once the
    // paragraph has been redrawn.
    RedrawFrom(*handler.GetCursor(), start, 1);
    caret.Restore();
}

}  // namespace

// ---- Leaders ----

int32_t CLeaderHandler::GetInfoAtCaret(CLeaderSettings& out) {
    try {
        const int32_t start = CaretFieldOfKind(*this, kFieldKind, CaretFieldReach::kInnermost);
        std::vector<char16_t> data;
        // The start is tested before it is used to read, and six units are required because the
        // option code sits at index 5. Nothing is stored in out until all this has passed.
        if (start < 0 || !ReadFieldData(*FieldsOf(*GetCursor()), start, data) || data.size() < kDataUnits) return 0;
        out.kind = static_cast<int16_t>(data[kKindUnit]);
        out.color = ColorOf(data);
        out.position = static_cast<int16_t>(data[kPositionUnit]);
        out.optionCode = static_cast<int16_t>(data[kLeaderOptionUnit]);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Edits a copy of the data and writes it back once, so several mask bits cost a single layout.
int32_t CLeaderHandler::SetInfoAtCaret(const CLeaderSettings& settings, uint32_t mask) {
    try {
        const int32_t start = CaretFieldOfKind(*this, kFieldKind, CaretFieldReach::kInnermost);
        if (start < 0) return 0;
        CTextFieldAccess& fields = *FieldsOf(*GetCursor());
        std::vector<char16_t> data;
        if (!ReadFieldData(fields, start, data) || data.size() < kDataUnits) return 0;
        // Kept to tell whether anything really changed: an empty mask, or values equal to the
        // present ones, returns 0 without a write.
        const std::vector<char16_t> before = data;
        CCaretBesideField caret(*GetEdit(), fields, start);
        if ((mask & kSetKind) != 0) {
            data[kKindUnit] = static_cast<char16_t>(settings.kind);
            // Reads the unit that follows the whole field with its parameters. If that is 'x', the
            // leader repeats 'x'; if it is a control character, CharacterAt gives a space.
            if (data[kKindUnit] == kCharacterKind) data[kLeaderOptionUnit] = CharacterAt(fields.SkipFieldAndParams(start));
        }
        if ((mask & kSetColor) != 0) PutColor(data, settings.color);
        if ((mask & kSetPosition) != 0) data[kPositionUnit] = static_cast<char16_t>(settings.position);
        // Comes after the kind, so when the mask names both, the caller's option code replaces the
        // character just taken from the text.
        if ((mask & kSetOptionCode) != 0) data[kLeaderOptionUnit] = static_cast<char16_t>(settings.optionCode);
        if (data == before || !WriteData(*this, start, data)) return 0;
        FinishChange(*this, start, caret);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// ---- Variable spaces ----

int32_t CVariableSpaceHandler::GetInfoAtCaret(CVariableSpaceSettings& out) {
    // The settings come from three places: kind, colour and position from the data, the width from
    // the field's word, and the width mode from one attribute bit.
    try {
        const int32_t start = CaretFieldOfKind(*this, kFieldKind, CaretFieldReach::kNearest);
        std::vector<char16_t> data;
        uint32_t attributes = 0;
        if (start < 0 || !ReadColoredField(*FieldsOf(*GetCursor()), start, data, attributes)) return 0;
        CTextFieldAccess& fields = *FieldsOf(*GetCursor());
        out.kind = static_cast<int16_t>(data[kKindUnit]);
        out.color = ColorOf(data);
        out.position = static_cast<int16_t>(data[kPositionUnit]);
        out.width = fields.GetFieldWord(start);
        out.widthMode = (attributes & kAbsoluteWidthBit) != 0 ? CVariableSpaceSettings::kAbsolute
                                                              : CVariableSpaceSettings::kRelative;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Data and width are written in two separate steps, each only when asked for, and share one redraw
// at the end.
int32_t CVariableSpaceHandler::SetInfoAtCaret(const CVariableSpaceSettings& settings, uint32_t mask) {
    constexpr uint32_t kWidthBits = kSetWidth | kSetRelativeWidth | kSetAbsoluteWidth;
    // Tested before anything is touched. Any of the three width bits makes settings.width be
    // written, so a caller that only switches the mode must still fill in the width.
    if ((mask & kWidthBits) != 0 && (settings.width < 0 || settings.width > kMaxWidthWord)) return 0;
    try {
        const int32_t start = CaretFieldOfKind(*this, kFieldKind, CaretFieldReach::kNearest);
        std::vector<char16_t> data;
        uint32_t attributes = 0;
        if (start < 0 || !ReadColoredField(*FieldsOf(*GetCursor()), start, data, attributes)) return 0;
        CTextFieldAccess& fields = *FieldsOf(*GetCursor());
        const std::vector<char16_t> before = data;
        CCaretBesideField caret(*GetEdit(), fields, start);
        if ((mask & kSetKind) != 0) data[kKindUnit] = static_cast<char16_t>(settings.kind);
        if ((mask & kSetColor) != 0) PutColor(data, settings.color);
        if ((mask & kSetPosition) != 0) data[kPositionUnit] = static_cast<char16_t>(settings.position);
        bool written = false;
        if (data != before) {
            if (!WriteData(*this, start, data)) return 0;
            written = true;
        }
        if ((mask & kWidthBits) != 0) {
            // Starts from the attributes already read, so the other bits survive. With kSetWidth
            // alone the mode stays as it is; if both mode bits are given, absolute wins because it
            // is applied last.
            uint32_t flags = attributes;
            if ((mask & kSetRelativeWidth) != 0) flags &= ~kAbsoluteWidthBit;
            if ((mask & kSetAbsoluteWidth) != 0) flags |= kAbsoluteWidthBit;
            if (fields.SetFieldWord(start, static_cast<uint16_t>(settings.width)) == 0 ||
                fields.SetFieldFlags(start, flags) == 0) {
                return written ? 1 : 0;
            }
            // The width and flags went in through the field access, not through WriteData, so the
            // layout is asked for here.
            RelayoutFieldPara(*GetCursor(), start);
            written = true;
        }
        if (written) FinishChange(*this, start, caret);
        return written ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// ---- Rubies ----

namespace {

// The base and the reading are separate parameters of the field, and each carries its own value
// with the mode bits.
constexpr int32_t kBaseKey = 0;
constexpr int32_t kReadingKey = 1;

// Centred is tested first, so it decides if both bits are set; with neither set the position is 1.
int16_t RubyPositionOf(uint16_t value) {
    if ((value & ruby_field::kCentred) != 0) return 2;
    if ((value & ruby_field::kAtEnd) != 0) return 3;
    return 1;
}

// A parameter value with the mask's mode bits of the settings.
uint16_t WithMode(uint16_t value, const CRubySettings& settings, uint32_t mask) {
    // A mode whose mask bit is missing keeps its present bits.
    if ((mask & CRubyHandler::kSetEvenlySpacing) != 0) {
        value = settings.evenlySpacing ? value | ruby_field::kEvenlySpacing : value & ~ruby_field::kEvenlySpacing;
    }
    if ((mask & CRubyHandler::kSetPosition) != 0) {
        // Both position bits are cleared before one is set, as they exclude each other: a value
        // with kAtEnd that is given position 2 ends with kCentred alone. Any position other than 1
        // or 2 becomes kAtEnd.
        value &= static_cast<uint16_t>(~(ruby_field::kCentred | ruby_field::kAtEnd));
        if (settings.position == 2) {
            value |= ruby_field::kCentred;
        } else if (settings.position != 1) {
            value |= ruby_field::kAtEnd;
        }
    }
    return value;
}

}  // namespace

int32_t CRubyHandler::GetInfoAtCaret(CRubySettings& out) {
    try {
        const int32_t start = CaretFieldOfKind(*this, ruby_field::kKind, CaretFieldReach::kNearest);
        if (start < 0) return 0;
        CTextFieldAccess& fields = *FieldsOf(*GetCursor());
        uint32_t attributes = 0;
        uint16_t value = 0;
        // The mode is taken from the reading's value alone; SetInfoAtCaret writes it to both
        // parameters.
        if (fields.GetFieldFlags(start, attributes) == 0 || fields.GetParamValue(start, value, kReadingKey) == 0) {
            return 0;
        }
        std::optional<std::u16string> base = fields.ReadParamText(start, kBaseKey);
        std::optional<std::u16string> reading = fields.ReadParamText(start, kReadingKey);
        // Both texts must be readable before out is touched, so a failure leaves the caller's
        // record as it was.
        if (!base || !reading) return 0;
        // The record keeps no more than a ruby may hold.
        base->resize(std::min(base->size(), ruby_field::kMaxBase));
        // The minimum makes this cut only; a shorter text is not padded.
        reading->resize(std::min(reading->size(), ruby_field::kMaxReading));
        // The attribute bit has the opposite sense: searched is true when the bit is clear.
        out.searched = (attributes & ruby_field::kSearchedBit) == 0;
        out.evenlySpacing = (value & ruby_field::kEvenlySpacing) != 0;
        out.position = RubyPositionOf(value);
        out.baseText = std::move(*base);
        out.reading = std::move(*reading);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Writes the mode bits first and the reading second. The base text and the searched setting have
// no part in this method, whatever the mask says.
int32_t CRubyHandler::SetInfoAtCaret(const CRubySettings& settings, uint32_t mask) {
    try {
        std::u16string shown;
        if ((mask & kSetReading) != 0) {
            shown = plat::MapChars(settings.reading, plat::char_map::kFullWidth);
            // The limit applies to the full-width form, which is what gets stored. The test stands
            // before any write, so a reading that is too long also keeps the mode from changing.
            if (shown.size() > ruby_field::kMaxReading) return 0;
        }
        const int32_t start = CaretFieldOfKind(*this, ruby_field::kKind, CaretFieldReach::kNearest);
        if (start < 0) return 0;
        CParaCursor& cursor = *GetCursor();
        CTextFieldAccess& fields = *FieldsOf(cursor);
        CCaretBesideField caret(*GetEdit(), fields, start);
        bool written = false;
        if ((mask & (kSetEvenlySpacing | kSetPosition)) != 0) {
            // A parameter whose value can't be read is skipped and the other is still handled; a
            // value that already has the wanted bits is not written again.
            for (const int32_t key : {kBaseKey, kReadingKey}) {
                uint16_t value = 0;
                if (fields.GetParamValue(start, value, key) == 0) continue;
                const uint16_t changed = WithMode(value, settings, mask);
                if (changed != value && fields.SetParamValue(start, changed, key) != 0) written = true;
            }
            // One layout serves both parameters.
            if (written) RelayoutFieldPara(cursor, start);
        }
        if ((mask & kSetReading) != 0) {
            uint16_t value = 0;
            // Read again after the loop above, so the new text is stored with the mode bits just
            // set and not with the old ones.
            if (fields.GetParamValue(start, value, kReadingKey) != 0) {
                int32_t change = 0;
                cursor.ClearError();
                static_cast<void>(cursor.SetFieldParamText(start, shown.data(), static_cast<int32_t>(shown.size()),
                                                           kReadingKey, value, change, true));
                // A mode change that went in earlier still counts as success when the reading is
                // refused.
                written = written || cursor.GetError() == 0;
            }
        }
        if (written) FinishChange(*this, start, caret);
        return written ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// ---- Index entries ----

int32_t CIndexEntryHandler::GetEntryAtCaret(uint32_t& number) {
    // Two units are enough, as only the entry number is wanted; the level and the main entry's
    // number behind it are ignored.
    try {
        const int32_t start = CaretFieldOfKind(*this, index_entry_field::kKind, CaretFieldReach::kNearest);
        std::vector<char16_t> data;
        if (start < 0 || !ReadFieldData(*FieldsOf(*GetCursor()), start, data) || data.size() < 2) return 0;
        number = plat::JoinHalves(data[0], data[1]);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
