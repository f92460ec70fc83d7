#pragma once
// The input-method library: input contexts associated with windows, their open state and
// conversion modes, properties, school dictionaries, the composition under way and its fonts,
// window and drawing styles, and mouse events on the composition. A scripted stand-in: tests
// set its properties and dictionaries and play compositions through ime_script.h, which posts
// the WM_IME_* messages to the window. Every call is recorded there as well.
//
// Every window starts associated with the library's default context. Calls on an unknown
// context fail: setters and open/close give -1, getters -1 or 0 as each says. All functions
// may be called from any thread.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace plat::ime {

using Context = uint32_t;  // 0: none

// Ordinals of the library's entries, as the call log records them.
enum Ordinal : int32_t {
    kOrdAttachWindow = 2,
    kOrdDetachWindow = 3,
    kOrdCapability = 4,
    kOrdSetAlphaMode = 10,
    kOrdSetWordMode = 12,
    kOrdGetWordModeOf = 13,
    kOrdSetDicMode = 14,
    kOrdGetDicModeOf = 15,
    kOrdSelectSchoolDictionary = 72,
    kOrdGetDicMode = 73,
    kOrdSetSchoolDictionary = 97,
    kOrdCheckSchoolDictionary = 98,
    kOrdQuerySchoolDictionary = 116,
    kOrdCompleteComposition = 127,
    kOrdMouseEvent = 128,
    kOrdCommand = 129,
    kOrdInputCommand = 187,
    kOrdNotify = 209,
    kOrdQuery = 226,
    kOrdGetAttributeStyles = 227,
    kOrdGetProperty242 = 242,
    kOrdSetFunctionKeys = 243,
    kOrdGetProperty244 = 244,
    kOrdShowFunctionKeys = 245,
    kOrdGetProperty246 = 246,
    kOrdGetComposition = 302,
    kOrdIsOpen = 310,
    kOrdOpen = 311,
    kOrdClose = 312,
    kOrdSetKanaInput = 315,
    kOrdGetWordMode = 316,
    kOrdSetKanjiMode = 317,
    kOrdGetKanjiModeOf = 318,
    kOrdCloseComposition = 327,
    kOrdSetInputMode331 = 331,
    kOrdSetInputMode333 = 333,
    kOrdGetKanjiMode = 334,
    kOrdCreateContext = 350,
    kOrdDestroyContext = 351,
    kOrdAssociateContext = 352,
    kOrdGetContext = 353,
    kOrdReleaseContext = 354,
    kOrdSetCompositionWindow = 362,
    kOrdGetCompositionFont = 371,
    kOrdSetCompositionFont = 376,
};

// The three conversion modes a context keeps, each set and read by its own pair of entries.
enum class ModeKind : int32_t { kKanji, kWord, kDictionary };

// The font record of a composition (the members of the system's logical font).
struct CompositionFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 400;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    std::u16string faceName;  // at most kFaceNameMax units; longer names are cut
    static constexpr size_t kFaceNameMax = 31;
};

// Where the library puts its candidate list: at `point`, off `rect` (client coordinates).
struct CompositionWindow {
    uint32_t index = 0;
    uint32_t style = 0;
    gfx::Point point;
    gfx::Rect rect;
};

// The drawing style of one attribute value of the composition.
struct AttributeStyle {
    uint32_t background = 0xFFFFFF;
    uint32_t text = 0;
    uint32_t extra = 0;  // the library's own style word
};
using AttributeStyles = std::array<AttributeStyle, 16>;

// The composition as IvGetComposition hands it out.
struct CompositionRecord {
    static constexpr uint32_t kAlbumRequest = 0x8100;

    uint32_t flags = 0;           // the change flags of the message (GCS_*)
    int32_t cursor = 0;           // within the composition string
    int32_t changeStart = 0;      // first unit that changed
    int32_t readingFlag = 0;      // 1: `reading` holds the result's reading
    uint32_t code = 0;            // kAlbumRequest: the library asks for a stored entry
    std::u16string composition;   // the unconfirmed text
    std::vector<uint16_t> attrs;  // one attribute per unit of `composition`
    std::u16string result;        // the confirmed text
    std::u16string reading;       // its reading
};

// Contexts of windows.
Context IvGetContext(win::WindowHandle window);  // 0 when the window has none
void IvReleaseContext(win::WindowHandle window, Context context);
Context IvCreateContext();  // 0 when the library refuses
void IvDestroyContext(Context context);
// Associates the window with a context (0: none); the previous one, 0 for an unknown window.
Context IvAssociateContext(win::WindowHandle window, Context context);
// Binds the context's library window to a window; 0 on success, -1 otherwise.
int32_t IvAttachWindow(Context context, win::WindowHandle window, int32_t reserved, uint32_t flags);
int32_t IvDetachWindow(Context context, win::WindowHandle window, int32_t reserved);

// Open state: the new flag (1, 0), -1 on failure; IvIsOpen 1 or 0.
int32_t IvOpen(Context context);
int32_t IvClose(Context context);
int32_t IvIsOpen(Context context);

// Conversion modes: setting gives 0 or more, below 0 on failure; reading gives the value, -1 on
// failure.
int32_t IvSetMode(Context context, ModeKind kind, int32_t value);
int32_t IvGetMode(Context context, ModeKind kind);
int32_t IvSetInputMode(Context context, int32_t ordinal, uint32_t value);  // ordinal 331 or 333
int32_t IvSetKanaInput(Context context, int32_t value);
int32_t IvSetAlphaMode(Context context, int32_t value);
// The mode readers of the top-level window's context.
int32_t IvGetKanjiMode(Context context);
int32_t IvGetWordMode(Context context);
int32_t IvGetDicMode(Context context);

int32_t IvCommand(Context context, int32_t code);
int32_t IvInputCommand(int32_t kind);
// Bits of the library's state by selector; 0 for an unknown context or selector.
uint32_t IvQuery(Context context, uint32_t selector);
// Property 242, 244 or 246; 0 for an unknown context or property.
int32_t IvGetProperty(Context context, int32_t property);
int32_t IvCapability();
// Property 244 follows the flag; the show call gives 0 on success.
int32_t IvSetFunctionKeys(Context context, int32_t flag);
int32_t IvShowFunctionKeys(Context context, int32_t flag, int32_t how);

// School dictionaries by number: present 1, else 0; usable 0, else non-zero; setting names
// the dictionary; selecting gives the number selected, -1 on failure.
int32_t IvQuerySchoolDictionary(Context context, int32_t number);
int32_t IvCheckSchoolDictionary(Context context, int32_t number, const std::u16string& name);
void IvSetSchoolDictionary(Context context, int32_t number, const std::u16string& name);
int32_t IvSelectSchoolDictionary(Context context, int32_t number);

// Fills the record with the context's composition; false for an unknown context.
[[nodiscard]] bool IvGetComposition(Context context, uint32_t flags, CompositionRecord& record);
int32_t IvSetCompositionWindow(Context context, const CompositionWindow& window);
[[nodiscard]] bool IvGetCompositionFont(Context context, CompositionFont& font);
int32_t IvSetCompositionFont(Context context, const CompositionFont& japanese, const CompositionFont& roman);
int32_t IvNotify(Context context, int32_t action, int32_t value);
[[nodiscard]] bool IvGetAttributeStyles(Context context, AttributeStyles& styles);
int32_t IvCloseComposition(Context context);
int32_t IvCompleteComposition(Context context);
// A mouse event on the composition: 0 when the library handled it.
int32_t IvMouseEvent(Context context, int32_t code, int32_t position, int32_t secondHalf);

}  // namespace plat::ime
