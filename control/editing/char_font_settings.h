#pragma once
// The font settings of characters: font arguments (a special code, a style keyword or a font
// name) decoded into a setting kind, a font id of the document's font table and a face
// description; a setting put into the change record for one slot or for every slot the font
// suits; a change's fonts and keywords applied to one character's record; bold or italic
// removed from a record whose font has that emphasis as a face; and a font id turned back into
// its automation value.

#include <cstdint>
#include <functional>
#include <string_view>

#include "control/editing/char_attr_change.h"
#include "platform/text/font_description.h"

namespace kelto {
class CMacroValue;
}

namespace vlk {

class CFontTable;
class CParaCursor;
struct CTextAttrRecord;

namespace char_font_setting {

// The font slot that stands for all four in the decoders.
inline constexpr int32_t kAllSlots = 4;

// The font table of the document that owns the cursor's texts; null when none.
CFontTable* DocumentFontTable(CParaCursor& cursor);

// A decoded font argument.
struct Decoded {
    int16_t kind = font_setting::kInvalid;
    int16_t id = 0;
    plat::FontDescription face{};
};

// Whether the font may serve the slot: Japanese and kana need an East Asian code page, Roman and
// numeric Latin 1, symbols or an East Asian code page (every East Asian face carries the Latin
// letters and digits; the font service marks such a face Japanese only); kAllSlots always fits,
// other slots never.
bool FontFitsSlot(const plat::FontDescription& font, int32_t slot);
// A number argument: 0 (no font) in every slot; 2 (follow the Japanese font) in slots 1-4;
// 3 (follow the Roman font) in slots 3 and 4. False for any other code or slot.
bool DecodeFontCode(int32_t slot, int32_t code, int16_t& id);
// A style keyword ("不変,斜体" 1, "不変,太字" or "不変,強調" 2, "不変,太字 斜体" or
// "不変,強調 斜体" 3, "不変,標準" 4); a plain name (ending within its first 70 units, or whose first comma is
// followed by "不変", by the dialogs' "変更しない" or ends it) that the font service knows in its regular style: 5 with its
// face; -1 for anything else.
int16_t ParseFontKeyword(std::u16string_view text, plat::FontDescription& face);
// A font name for a slot: a font of the table (kind 0 when it suits the slot), a keyword, or a
// face the font service knows (entered in the table when it suits the slot: kind 5 for a plain
// name, 0 for a name with its style). Invalid otherwise.
Decoded DecodeFontName(CFontTable* table, int32_t slot, std::u16string_view name);
// A number or a string argument (slot 0-4); any other type, or a slot outside 0-4, is invalid.
Decoded DecodeFontArg(CFontTable* table, const kelto::CMacroValue& argument, int32_t slot);

// Puts a decoded setting into the change (the face of a table id from the table): one slot
// (0-3), or for kAllSlots every slot the font suits (every slot for a keyword or no font, the
// following slots for the follow codes); the other slots stay as they are. False for an invalid
// setting or a table id the table lacks.
bool SetFontInChange(CFontTable* table, int32_t slot, const Decoded& font, CCharAttrChange& change);

// The font in force at a character whose record names none.
using ContextFont = std::function<int16_t()>;

// Applies the change's fonts and keywords to one character's record: the character's script
// picks the slot (numeric, Roman, kana, Japanese in that order) among the slots set whose face
// can draw it. A table font clears the bold and italic states; a face found by name keeps the
// character's emphasis, choosing the face's bold or italic variant when the character's font is
// such a face and the record does not already embolden or slant it. Follow codes are resolved
// by follow(slot). Whether the record was changed.
bool ApplyFontsToRecord(CFontTable* table, const CCharAttrChange& change, CTextAttrRecord& record, char16_t code,
                        const std::function<int16_t(int16_t followId)>& follow, const ContextFont& contextFont);
// The font or the keyword of one slot applied to a record whatever its character (the records
// of a field's parameter that carry one slot each). Whether the record was changed.
bool ApplySlotToRecord(CFontTable* table, const CCharAttrChange& change, int32_t slot, CTextAttrRecord& record,
                       const std::function<int16_t(int16_t followId)>& follow, const ContextFont& contextFont);

// Removes bold or italic (or both) from one record. A record with a font whose face carries the
// removed emphasis takes the face without it when the font service has one (both states
// cleared), else the removed states are set to off; any other record has the states cleared.
void CancelEmphasisInRecord(CFontTable* table, bool bold, bool italic, CTextAttrRecord& record);

// The automation value of a font id: -3 the long 2, -2 the long 1, -1 Empty, a table font its
// name ("face,style"); Empty for an id the table lacks.
void FontIdToValue(const CFontTable* table, int16_t id, kelto::CMacroValue& out);

}  // namespace char_font_setting
}  // namespace vlk
