/*
 * Reads a decoration's saved dialog values and writes them into named status slots through
 * procedures called by name. Each display function clears its slots with the matching hide
 * function, reads the values through SavedValues and picks a sample, a colour field or a caption.
 * The data is fetched anew for each display, so nothing is kept here between calls. A missing
 * colour is told apart from a saved one, because it can call for the "unchanged" caption.
 */
#include "library/format/pending_decoration_display.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "library/format/attribute_command_frame.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr const char16_t* kColourCaption = u"色";
constexpr const char16_t* kColourUnchanged = u"色不変";
// The colour of a sample or colour field when the saved values hold none: the slot's own.
constexpr int32_t kSlotColour = -1;

// The values a decoration's dialog saved: element 2 of its dialog-data array.
class SavedValues {
public:
    explicit SavedValues(std::u16string_view dataName) { GetDialogData(dataName, data_); }

    // Element k of the values, or null when there is none.
    const CMacroValue* Find(int32_t k) const {
        // The data is an outer array whose element 2 is the array of values. References are
        // followed at both levels, and a missing or non-array level gives null instead of an
        // error. The pointer returned goes into the data held through data_, so use it while this
        // object lives.
        const CMacroValue& data = kelto::Dereferenced(data_);
        if (data.GetType() != kelto::macro_type::kArray || !data.GetArray()) return nullptr;
        const CMacroValue* values = data.GetArray()->Find(MacroArray::Key{2});
        if (!values) return nullptr;
        const CMacroValue& array = kelto::Dereferenced(*values);
        if (array.GetType() != kelto::macro_type::kArray || !array.GetArray()) return nullptr;
        return array.GetArray()->Find(MacroArray::Key{k});
    }
    // A missing element reads as 0, so callers cannot tell it from a saved 0.
    int32_t Long(int32_t k) const {
        const CMacroValue* value = Find(k);
        return value ? kelto::Dereferenced(*value).ToLong() : 0;
    }
    // Unlike Long, this keeps a missing element distinct from colour 0.
    std::optional<int32_t> Colour(int32_t k) const {
        const CMacroValue* value = Find(k);
        if (!value) return std::nullopt;
        return kelto::Dereferenced(*value).ToLong();
    }

private:
    CMacroValue data_;
};

void ShowSample(const char16_t* slot, int32_t number, std::optional<int32_t> colour) {
    CallProcedure(u"DisplayMode2", nullptr, CMacroArgSpec().SetWide(slot), CMacroArgSpec().SetLong(number),
                  CMacroArgSpec().SetLong(colour.value_or(kSlotColour)));
}

void ShowColourField(std::u16string_view caption, std::optional<int32_t> colour) {
    // A string view need not end in a null character, while SetWide gets a bare pointer. The copy
    // supplies the terminator and lives until the call is over.
    const std::u16string held(caption);
    CallProcedure(u"DisplayMode2", nullptr, CMacroArgSpec().SetWide(u"FUNC2_COL"), CMacroArgSpec().SetWide(held.c_str()),
                  CMacroArgSpec().SetLong(colour.value_or(kSlotColour)));
}

void ShowCaption(const char16_t* slot, std::u16string_view caption) {
    const std::u16string held(caption);
    CallProcedure(u"xvlTLDisplayMode", nullptr, CMacroArgSpec().SetWide(slot), CMacroArgSpec().SetWide(held.c_str()));
}

void HideSlots(std::initializer_list<const char16_t*> slots) {
    for (const char16_t* slot : slots) CallProcedure(u"HideMode", nullptr, CMacroArgSpec().SetWide(slot));
}

}  // namespace

void DisplayMode_Line(std::u16string_view dataName, std::u16string_view) {
    // Hiding comes first so that a slot the new values do not use cannot keep an older display.
    HideMode_Line();
    const SavedValues saved(dataName);
    const int32_t kind = saved.Long(1);
    const std::optional<int32_t> colour = saved.Colour(2);
    // Kind 4 shows line sample 4. Kind 0, which is also what a missing kind reads as, shows the
    // colour field when a colour was saved; other kinds outside 1 to 15 show neither.
    if (kind >= 1 && kind <= 15) {
        ShowSample(u"LINE", kind, colour);
        if (!colour) ShowCaption(u"FUNC2_1", kColourUnchanged);
    } else if (kind == 0 && colour) {
        ShowColourField(kColourCaption, colour);
    }
    ShowCaption(u"FUNC2_2", u"");
}

void DisplayMode_Pattern() {
    HideMode_Pattern();
    const SavedValues saved(u"塗潰し");
    const int32_t kind = saved.Long(1);
    const std::optional<int32_t> colour = saved.Colour(2);
    // Kind 103 shows sample 3, and kind 40 shows the text 40%. Kinds 1 to 9 and those above 107
    // show neither a sample nor a colour field.
    if (kind >= 101 && kind <= 107) {
        ShowSample(u"PATTERN", kind - 100, colour);
        if (!colour) ShowCaption(u"FUNC2_2", kColourUnchanged);
    } else if (kind >= 10 && kind <= 100) {
        // Digits and the percent sign are ASCII, so widening them one char at a time gives correct
        // UTF-16.
        const std::string percent = std::to_string(kind) + "%";
        ShowColourField(std::u16string(percent.begin(), percent.end()), colour);
        if (!colour) ShowCaption(u"FUNC2_2", kColourUnchanged);
    } else if (kind == 0 && colour) {
        ShowColourField(kColourCaption, colour);
    }
    ShowCaption(u"FUNC2_3", u"");
}

void DisplayMode_Color(std::u16string_view dataName, std::u16string_view) {
    HideMode_Color();
    // The colour is copied out as a number, so the temporary SavedValues may end with this
    // statement.
    const std::optional<int32_t> colour = SavedValues(dataName).Colour(1);
    ShowColourField(colour ? kColourCaption : kColourUnchanged, colour);
    ShowCaption(u"FUNC2_1", u"");
}

void DisplayMode_RotateAngle() {
    HideMode_RotateAngle();
    const SavedValues saved(u"回転角");
    // `angle` points into the data of `saved`, which therefore has to stay a named local until the
    // text is taken. Without an angle the colour field is still shown, with an empty caption.
    const CMacroValue* angle = saved.Find(1);
    const std::optional<int32_t> colour = saved.Colour(2);
    ShowColourField(angle ? TextOf(*angle) : std::u16string(), colour);
    if (!colour) ShowCaption(u"FUNC2_1", kColourUnchanged);
    ShowCaption(u"FUNC2_2", u"");
}

void DisplayMode_AsideDot() {
    HideMode_AsideDot();
    const int32_t kind = SavedValues(u"傍点").Long(1);
    // Any kind other than 1 or 2, a missing one included, shows a blank.
    ShowCaption(u"FUNC2_1", kind == 1 ? u"、" : kind == 2 ? u"・" : u" ");
    ShowCaption(u"FUNC2_2", u"");
}

// Each list has to name every slot its display function fills; one left out would stay visible
// after the hide.
void HideMode_Line() { HideSlots({u"FUNC2_2", u"FUNC2_1", u"FUNC2_COL", u"LINE"}); }
void HideMode_Pattern() { HideSlots({u"FUNC2_3", u"FUNC2_2", u"FUNC2_1", u"FUNC2_COL", u"PATTERN"}); }
void HideMode_Color() { HideSlots({u"FUNC2_1", u"FUNC2_COL"}); }
void HideMode_RotateAngle() { HideSlots({u"FUNC2_2", u"FUNC2_1", u"FUNC2_COL"}); }
void HideMode_AsideDot() { HideSlots({u"FUNC2_2", u"FUNC2_1"}); }

}  // namespace klib
