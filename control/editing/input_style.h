#pragma once
// The input style: the character attributes that the next typed characters take at the caret.
// It holds a pending attribute record, reloaded from the text at the caret whenever the caret is
// placed anew, in which a host may set attributes of its own (IInputStyle); the typing path asks
// it for the records of the characters it inserts. Besides the record's single font it keeps four
// script fonts (Japanese, kana, roman, numeric), each of which may follow another.
// The edit settings object owns it; the caret reaches it through a back pointer.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "control/textstore/text_attr_record.h"

namespace vlk {

class CEditPublic;
class CFontTable;

// The attribute codes of the input style.
namespace input_attr {
inline constexpr int32_t kCharSize = 0;
inline constexpr int32_t kCharAdjustment = 1;
inline constexpr int32_t kCharVRatio = 2;
inline constexpr int32_t kCharHRatio = 3;
inline constexpr int32_t kFontName = 4;
inline constexpr int32_t kItalic = 5;
inline constexpr int32_t kBold = 6;
inline constexpr int32_t kJapaneseFont = 7;
inline constexpr int32_t kKanaFont = 8;
inline constexpr int32_t kRomanFont = 9;
inline constexpr int32_t kNumericFont = 10;
inline constexpr int32_t kUnderLine = 11;
inline constexpr int32_t kPattern = 12;
inline constexpr int32_t kUpperLine = 13;
inline constexpr int32_t kStrikeThrough = 14;
inline constexpr int32_t kCharBorder = 15;
inline constexpr int32_t kOpenFaceEdge = 16;
inline constexpr int32_t kOpenFacePattern = 17;
inline constexpr int32_t kReverse = 18;
inline constexpr int32_t kRotateAngle = 19;
inline constexpr int32_t kCharColor = 20;
inline constexpr int32_t kShadow = 21;
inline constexpr int32_t kShadowColor = 22;
inline constexpr int32_t kAsideDot = 23;
inline constexpr int32_t kDecoColor = 24;
}  // namespace input_attr

// The change groups of xvlInputStyleChanged, one bit each in the event's order.
namespace input_group {
inline constexpr uint32_t kFont = 0x1;
inline constexpr uint32_t kPoint = 0x2;
inline constexpr uint32_t kBold = 0x4;
inline constexpr uint32_t kItalic = 0x8;
inline constexpr uint32_t kParagraphStyle = 0x10;
inline constexpr uint32_t kUnderLine = 0x20;
inline constexpr uint32_t kPattern = 0x40;
inline constexpr uint32_t kUpperLine = 0x80;
inline constexpr uint32_t kStrikeThrough = 0x100;
inline constexpr uint32_t kCharBorder = 0x200;
inline constexpr uint32_t kOpenFace = 0x400;
inline constexpr uint32_t kReverse = 0x800;
inline constexpr uint32_t kRotateAngle = 0x1000;
inline constexpr uint32_t kCharColor = 0x2000;
inline constexpr uint32_t kShadow = 0x4000;
inline constexpr uint32_t kAsideDot = 0x8000;
}  // namespace input_group

class CInputStyle {
public:
    // The script font slots and their links.
    static constexpr int32_t kJapaneseSlot = 0;
    static constexpr int32_t kKanaSlot = 1;
    static constexpr int32_t kRomanSlot = 2;
    static constexpr int32_t kNumericSlot = 3;
    static constexpr uint8_t kOwnFont = 0;
    static constexpr uint8_t kFollowsJapanese = 2;
    static constexpr uint8_t kFollowsRoman = 3;
    using ScriptFonts = std::array<int16_t, 4>;

    // Registers itself with the root's caret; the state starts reset.
    explicit CInputStyle(CEditPublic& root);
    ~CInputStyle();
    CInputStyle(const CInputStyle&) = delete;
    CInputStyle& operator=(const CInputStyle&) = delete;

    // The pending record the default one, no script fonts, the last-seen values forgotten.
    void Reset();
    const CTextAttrRecord& GetPendingRecord() const { return pending_; }
    // The four script fonts (Japanese, kana, roman, numeric), -1 for none.
    const ScriptFonts& GetScriptFonts() const { return fonts_; }
    // The link of a script font: kOwnFont, kFollowsJapanese or kFollowsRoman.
    uint8_t GetFontLink(int32_t slot) const { return links_[static_cast<size_t>(slot)]; }

    // ---- Pending values (not the font codes) ----
    // The value the style holds for the code; none when the text decides.
    std::optional<int32_t> GetPending(int32_t code) const;
    // Stores a value for the code and fires its group when the stored value changed (or, for
    // the groups the table marks so, always). False for a code not stored this way.
    bool SetPending(int32_t code, int32_t value);
    // Drops the code's pending value; the text decides again.
    void CancelPending(int32_t code);
    // The change group of a code (0 for the codes that fire none).
    static uint32_t GroupOf(int32_t code);

    // ---- Fonts ----
    // The font table of the root's document; null when none.
    CFontTable* FontTable() const;
    // FontName set to a font of the table: the four script fonts from it (its coverage decides)
    // and, when that succeeds, the record's font. A font the table had by that name cancels bold
    // and italic first (with their events); one found through the font service keeps them.
    void SetWholeFont(int16_t id, bool cancelEmphasis);
    // A script font name set (slot 0-3): -1 none, -2 follow the Japanese font, -3 the roman
    // font (numeric only), else a table font. Fires Font, Bold and Italic.
    void SetFontForSlot(int16_t id, int32_t slot);
    // Drops pending bold and italic without an event (a script font of the table set next
    // reports them).
    void ClearEmphasis();
    // Cancels FontName (slot 4) or one script font and the fonts that follow it.
    void CancelFont(int32_t slot);
    // Whether a font is pending: the record's font, or for a slot its script font.
    bool HasFont(int32_t slot) const;

    // ---- At the caret ----
    // After the caret was placed anew: the pending record from the text at the caret (keeping
    // the held attributes when HoldInputStyle is on) and the change event for what changed.
    void ReloadFromCaret();
    // input_group::kParagraphStyle when the paragraph style of the caret's paragraph is not the
    // one this check saw last, else 0; the caret's present-style report asks it.
    uint32_t CheckParagraphStyle();
    // The records of typed units: copies of the pending record, each unit taking the script font
    // of its class where one is pending. When the last unit's font is not the font of the text
    // at the caret (a set one), Font, Bold and Italic are fired.
    void MakeTypedRecords(std::span<const char16_t> units, std::span<CTextAttrRecord> records);
    // The records of text put in place of found text, from the record of the found text: with
    // HoldInputStyle on, the base takes the held attributes (size, adjustment, ratios, font) of
    // the style and the style's script fonts; else the script fonts follow the base's font. Each
    // unit takes the script font of its class; with no font, or a font no script can take,
    // every record is the base.
    void MakeReplaceRecords(const CTextAttrRecord& base, std::span<const char16_t> units,
                            std::span<CTextAttrRecord> records) const;
    // The records of text inserted with records of its own, over a base record: a character
    // whose record names no font takes the base with the base font where its script allows it,
    // one with a font takes the base keeping its font; a tab takes the base without its
    // measures, fonts and emphasis; other control units the default record (unit 4 keeping the
    // base's prohibit-divide and closeness). 1 when made, 0 when the spans differ in length.
    int MakeInsertRecords(const CTextAttrRecord& base, std::span<const char16_t> units,
                          std::span<CTextAttrRecord> records) const;

    // ---- For the input method's composition display ----
    // The horizontal or vertical ratio, per cent: the pending one, else the text's at the caret;
    // 100 when neither says.
    int32_t CompositionRatio(bool horizontal) const;
    // The Japanese (slot 0) or roman (slot 2) font of the composition: the pending script font,
    // else the font of the text at the caret; -1 for none.
    int16_t CompositionFont(int32_t slot) const;

private:
    // The value a record holds for the code; none for its none-pending marker.
    static std::optional<int32_t> PendingIn(const CTextAttrRecord& record, int32_t code);
    void Fire(uint32_t groups);
    void ClearScriptFonts();
    // The script fonts from a font's coverage; false (fonts cleared) for no font, or for a font
    // that covers symbols only when not forced.
    bool SetScriptFonts(int16_t id, bool forced);
    // The same into given fonts and links, which a font that covers no script leaves as they are.
    bool DeriveScriptFonts(int16_t id, bool forced, ScriptFonts& fonts, std::array<uint8_t, 4>& links) const;
    // Gives the font to the script fonts that follow the slot's: those that follow the Japanese
    // font, and the numeric font when it follows a roman font that is the slot's or follows it.
    void SpreadToFollowers(int32_t slot, int16_t font);
    // The font of the record or the script font its unit's class takes; -1 for none.
    int16_t ScriptFontOf(char16_t unit, const ScriptFonts& fonts) const;
    // Copies of the record, each unit taking the script font of its class (no font where none).
    void FillScriptRecords(const CTextAttrRecord& record, const ScriptFonts& fonts, std::span<const char16_t> units,
                           std::span<CTextAttrRecord> records) const;
    // The value of a character attribute read code at the caret; none when there is no text.
    std::optional<int32_t> TextValueAtCaret(int32_t readCode) const;
    // The paragraph style id of the caret's paragraph, -1 for none; kParagraphStyle when it is
    // not `lastSeen`, which then takes it.
    uint32_t ParaStyleChange(int32_t& lastSeen) const;

    CEditPublic& root_;
    CTextAttrRecord pending_{};
    ScriptFonts fonts_{};
    std::array<uint8_t, 4> links_{};
    CTextAttrRecord previous_{};
    ScriptFonts previousFonts_{};
    // The paragraph styles last seen by the reload's event and by CheckParagraphStyle.
    int32_t reloadParaStyle_ = -1;
    int32_t checkedParaStyle_ = -1;
};

}  // namespace vlk
