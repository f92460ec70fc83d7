/*
 * Keeps input contexts, their modes, fonts and compositions in memory and answers the Iv entries
 * from them. One Library object behind one mutex holds the state; most context entries run through
 * OnContext, which locks, logs the call and looks up the context before the entry's own step. The
 * scripting functions work on the same object: they set the answers and failures the entries will
 * give, read back what callers stored, and take the log. The Post functions store a composition in
 * the window's context first and then post the window message, so that a handler calling
 * IvGetComposition finds it.
 */
#include "platform/ime/ime_library.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "platform/ime/ime_messages.h"
#include "platform/ime/ime_script.h"
#include "platform/util/process_wide.h"
#include "platform/win/windows.h"

namespace plat::ime {

namespace {

struct ContextState {
    bool open = false;
    std::array<int32_t, 3> modes{};  // kanji, word, dictionary
    uint32_t inputMode331 = 0;
    uint32_t inputMode333 = 0;
    int32_t kanaInput = 0;
    int32_t alphaMode = 0;
    // Stays -1 until a selection succeeds, which leaves 0 free as a dictionary number.
    int32_t selectedDictionary = -1;
    win::WindowHandle attached = 0;
    CompositionRecord composition;
    // Tells fonts that a caller has set from the default-built ones below; windowSet does the same
    // for candidateWindow.
    bool fontsSet = false;
    CompositionFont japanese;
    CompositionFont roman;
    bool windowSet = false;
    CompositionWindow candidateWindow;
};

struct Dictionary {
    std::u16string name;
    bool usable = false;
};

// Entries not named here stay zero. Blue sits in the high byte of a colour, which is why 0x800000
// is navy.
AttributeStyles DefaultStyles() {
    AttributeStyles styles{};
    styles[1] = {0x800000, 0xFFFFFF, 0};  // the target clause: white on navy
    styles[2] = {0xFFFFFF, 0, 1};         // converted: underlined
    styles[3] = {0xC0C0C0, 0, 0};         // converted target
    return styles;
}

CompositionFont DefaultFont() {
    CompositionFont font;
    font.height = -16;
    font.charSet = 128;
    return font;
}

// The log keeps the latest calls only, so that a long session does not grow it without end.
constexpr size_t kMaxLoggedCalls = 4096;

// The state shared by the entries and the scripting functions. Its methods take no lock
// themselves: the caller must hold mutex. As std::mutex is not recursive, code holding it must not
// call another function here that locks.
struct Library {
    std::mutex mutex;
    std::map<Context, ContextState> contexts;
    std::map<win::WindowHandle, Context> associations;  // absent: the default context
    // 0 until a window without an association first asks for its context.
    Context defaultContext = 0;
    // Numbering starts at 1 because 0 stands for no context throughout.
    Context nextContext = 1;
    int32_t capability = 0;
    std::map<uint32_t, uint32_t> queries;
    // Keyed by the ordinal of the reading entry, the same number IvGetProperty logs.
    std::map<int32_t, int32_t> properties;
    std::map<int32_t, Dictionary> dictionaries;
    // Ordinals of the entries told to fail; this holds for every context alike.
    std::set<int32_t> failing;
    int32_t mouseResult = 1;
    CompositionFont defaultFont = DefaultFont();
    AttributeStyles styles = DefaultStyles();
    std::vector<IvCall> calls;

    void Log(int32_t ordinal, Context context, std::vector<int64_t> args = {}, std::u16string text = {}) {
        // At 4096 calls the oldest 2048 go and the new one makes 2049. Dropping half at a time
        // spares a shift of the whole vector on each later call, but a log taken after a long run
        // may lack its beginning.
        if (calls.size() >= kMaxLoggedCalls) calls.erase(calls.begin(), calls.begin() + kMaxLoggedCalls / 2);
        calls.push_back({ordinal, context, std::move(args), std::move(text)});
    }
    bool Fails(int32_t ordinal) const { return failing.count(ordinal) != 0; }
    // The pointer holds good while the mutex is held and the context is not erased; inserting
    // other contexts into the map does not move it.
    ContextState* Find(Context context) {
        auto it = contexts.find(context);
        return it == contexts.end() ? nullptr : &it->second;
    }
    // Numbers are not handed out again before ResetIme, so the number of a destroyed context stays
    // unknown rather than naming a newer one.
    Context NewContext() {
        const Context context = nextContext++;
        contexts.emplace(context, ContextState{});
        return context;
    }
    // Finds the context a window uses, creating the default one on first need. A window that does
    // not exist gives 0, and so does one associated with 0 or with a context since destroyed: such
    // a window does not fall back to the default.
    Context ContextOf(win::WindowHandle window) {
        if (!win::IsWindow(window)) return 0;
        auto it = associations.find(window);
        if (it == associations.end()) {
            if (defaultContext == 0) defaultContext = NewContext();
            return defaultContext;
        }
        return Find(it->second) != nullptr ? it->second : 0;
    }
};

Library& Lib() {
    static plat::ProcessWide<Library> library;
    return *library;
}

// Both tables and ContextState::modes are indexed by the number of the ModeKind, so the three must
// keep the same order.
constexpr int32_t kModeSetters[] = {kOrdSetKanjiMode, kOrdSetWordMode, kOrdSetDicMode};
constexpr int32_t kModeGetters[] = {kOrdGetKanjiModeOf, kOrdGetWordModeOf, kOrdGetDicModeOf};

// One context call under the lock: logged; -1 when the entry fails or the context is unknown.
template <typename F>
int32_t OnContext(int32_t ordinal, Context context, std::vector<int64_t> args, F&& body) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // Logged before the checks, so that the log also shows calls that are then refused.
    lib.Log(ordinal, context, std::move(args));
    ContextState* state = lib.Find(context);
    if (state == nullptr || lib.Fails(ordinal)) return -1;
    // The body runs with the mutex held: it may use the Library directly but must not call a
    // function that locks it. Its result goes back unchanged.
    return body(*state);
}

int32_t ModeIndex(ModeKind kind) { return static_cast<int32_t>(kind); }

}  // namespace

Context IvGetContext(win::WindowHandle window) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // The lookup comes before the log entry here, because the entry records the context that was
    // answered.
    const Context context = lib.Fails(kOrdGetContext) ? 0 : lib.ContextOf(window);
    lib.Log(kOrdGetContext, context, {window});
    return context;
}

void IvReleaseContext(win::WindowHandle window, Context context) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // Contexts are not counted, so a release has nothing to undo and leaves the context usable.
    lib.Log(kOrdReleaseContext, context, {window});
}

Context IvCreateContext() {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    const Context context = lib.Fails(kOrdCreateContext) ? 0 : lib.NewContext();
    lib.Log(kOrdCreateContext, context);
    return context;
}

void IvDestroyContext(Context context) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.Log(kOrdDestroyContext, context);
    // The default context survives, as windows without an association share it. Associations with
    // an erased context stay in the map, and ContextOf then answers 0 for those windows.
    if (context != lib.defaultContext) lib.contexts.erase(context);
}

Context IvAssociateContext(win::WindowHandle window, Context context) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.Log(kOrdAssociateContext, context, {window});
    if (!win::IsWindow(window)) return 0;
    // Read before the map changes, since the answer is the earlier context. For a new window this
    // may create the default context: associating it with 0 right after a reset returns 1, and
    // IvGetContext then gives 0.
    const Context previous = lib.ContextOf(window);
    // 0 is stored on purpose, to leave the window without a context. An unknown number keeps the
    // earlier association, yet the previous context is still returned.
    if (context == 0 || lib.Find(context) != nullptr) lib.associations[window] = context;
    return previous;
}

int32_t IvAttachWindow(Context context, win::WindowHandle window, int32_t reserved, uint32_t flags) {
    return OnContext(kOrdAttachWindow, context, {window, reserved, flags}, [&](ContextState& state) {
        if (!win::IsWindow(window)) return -1;
        // One window is held per context, so a later attach replaces the earlier window.
        state.attached = window;
        return 0;
    });
}

int32_t IvDetachWindow(Context context, win::WindowHandle window, int32_t reserved) {
    return OnContext(kOrdDetachWindow, context, {window, reserved}, [&](ContextState& state) {
        // A context lets go just of the window it holds; naming another leaves the attachment as
        // it is.
        if (state.attached != window) return -1;
        state.attached = 0;
        return 0;
    });
}

int32_t IvOpen(Context context) {
    return OnContext(kOrdOpen, context, {}, [](ContextState& state) {
        state.open = true;
        // Success is 1 here but 0 in IvClose, so a caller has to test for a negative answer to see
        // a failure.
        return 1;
    });
}

int32_t IvClose(Context context) {
    return OnContext(kOrdClose, context, {}, [](ContextState& state) {
        state.open = false;
        return 0;
    });
}

int32_t IvIsOpen(Context context) {
    const int32_t open = OnContext(kOrdIsOpen, context, {}, [](ContextState& state) { return state.open ? 1 : 0; });
    // The -1 of a failed call or an unknown context is reported as closed.
    return open < 0 ? 0 : open;
}

int32_t IvSetMode(Context context, ModeKind kind, int32_t value) {
    // The index picks both the ordinal to log and the slot to write, so kind must be one of the
    // three that the tables cover.
    const int32_t index = ModeIndex(kind);
    return OnContext(kModeSetters[index], context, {value}, [&](ContextState& state) {
        state.modes[static_cast<size_t>(index)] = value;
        return 0;
    });
}

int32_t IvGetMode(Context context, ModeKind kind) {
    const int32_t index = ModeIndex(kind);
    return OnContext(kModeGetters[index], context, {},
                     [&](ContextState& state) { return state.modes[static_cast<size_t>(index)]; });
}

int32_t IvSetInputMode(Context context, int32_t ordinal, uint32_t value) {
    // Anything but the 333 ordinal is taken as 331, and the log shows the ordinal so chosen, not
    // the one passed.
    const int32_t entry = ordinal == kOrdSetInputMode333 ? kOrdSetInputMode333 : kOrdSetInputMode331;
    return OnContext(entry, context, {value}, [&](ContextState& state) {
        (entry == kOrdSetInputMode333 ? state.inputMode333 : state.inputMode331) = value;
        return 0;
    });
}

int32_t IvSetKanaInput(Context context, int32_t value) {
    return OnContext(kOrdSetKanaInput, context, {value}, [&](ContextState& state) {
        state.kanaInput = value;
        return 0;
    });
}

int32_t IvSetAlphaMode(Context context, int32_t value) {
    return OnContext(kOrdSetAlphaMode, context, {value}, [&](ContextState& state) {
        state.alphaMode = value;
        return 0;
    });
}

int32_t IvGetKanjiMode(Context context) {
    // Reads the slot that IvGetMode reads for index 0, but under an ordinal of its own, so the two
    // are logged and made to fail separately.
    return OnContext(kOrdGetKanjiMode, context, {}, [](ContextState& state) { return state.modes[0]; });
}

int32_t IvGetWordMode(Context context) {
    return OnContext(kOrdGetWordMode, context, {}, [](ContextState& state) { return state.modes[1]; });
}

int32_t IvGetDicMode(Context context) {
    return OnContext(kOrdGetDicMode, context, {}, [](ContextState& state) { return state.modes[2]; });
}

int32_t IvCommand(Context context, int32_t code) {
    // The call leaves its mark in the log alone; the code has no effect on the context.
    return OnContext(kOrdCommand, context, {code}, [](ContextState&) { return 0; });
}

int32_t IvInputCommand(int32_t kind) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // The entry takes no context, so it is logged with 0 and cannot go through OnContext, which
    // would refuse that number.
    lib.Log(kOrdInputCommand, 0, {kind});
    return lib.Fails(kOrdInputCommand) ? -1 : 0;
}

uint32_t IvQuery(Context context, uint32_t selector) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.Log(kOrdQuery, context, {selector});
    // Failure is 0 here, the same answer as for a selector without a scripted value; OnContext
    // would give -1, which as an unsigned value has every bit set.
    if (lib.Find(context) == nullptr || lib.Fails(kOrdQuery)) return 0;
    auto it = lib.queries.find(selector);
    return it == lib.queries.end() ? 0 : it->second;
}

int32_t IvGetProperty(Context context, int32_t property) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // The property number doubles as the entry's ordinal, for the log and for SetFailing.
    lib.Log(property, context);
    if (lib.Find(context) == nullptr || lib.Fails(property)) return 0;
    auto it = lib.properties.find(property);
    return it == lib.properties.end() ? 0 : it->second;
}

int32_t IvCapability() {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.Log(kOrdCapability, 0);
    return lib.Fails(kOrdCapability) ? 0 : lib.capability;
}

int32_t IvSetFunctionKeys(Context context, int32_t flag) {
    Library& lib = Lib();
    return OnContext(kOrdSetFunctionKeys, context, {flag}, [&](ContextState&) {
        // Kept in the shared table, not in the context: after a flag of 1 is set through one
        // context, IvGetProperty with kOrdGetProperty244 reads 1 through any known context.
        lib.properties[kOrdGetProperty244] = flag;
        return 0;
    });
}

int32_t IvShowFunctionKeys(Context context, int32_t flag, int32_t how) {
    return OnContext(kOrdShowFunctionKeys, context, {flag, how}, [](ContextState&) { return 0; });
}

int32_t IvQuerySchoolDictionary(Context context, int32_t number) {
    Library& lib = Lib();
    // Being listed is enough; whether the dictionary is usable is for IvCheckSchoolDictionary to
    // tell. A failed call counts as absent.
    const int32_t present = OnContext(kOrdQuerySchoolDictionary, context, {number},
                                      [&](ContextState&) { return lib.dictionaries.count(number) != 0 ? 1 : 0; });
    return present < 0 ? 0 : present;
}

int32_t IvCheckSchoolDictionary(Context context, int32_t number, const std::u16string& name) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.Log(kOrdCheckSchoolDictionary, context, {number}, name);
    if (lib.Find(context) == nullptr || lib.Fails(kOrdCheckSchoolDictionary)) return -1;
    auto it = lib.dictionaries.find(number);
    // 0 means usable and 1 covers both an unlisted and an unusable dictionary. The name is logged
    // but not compared.
    return it != lib.dictionaries.end() && it->second.usable ? 0 : 1;
}

void IvSetSchoolDictionary(Context context, int32_t number, const std::u16string& name) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.Log(kOrdSetSchoolDictionary, context, {number}, name);
    if (lib.Find(context) == nullptr || lib.Fails(kOrdSetSchoolDictionary)) return;
    auto it = lib.dictionaries.find(number);
    // Renames a listed dictionary; an unlisted number is not added.
    if (it != lib.dictionaries.end()) it->second.name = name;
}

int32_t IvSelectSchoolDictionary(Context context, int32_t number) {
    Library& lib = Lib();
    return OnContext(kOrdSelectSchoolDictionary, context, {number}, [&](ContextState& state) {
        if (lib.dictionaries.count(number) == 0) return -1;
        state.selectedDictionary = number;
        // Success is the number itself, so 0 is a valid answer and -1 marks an unlisted dictionary
        // or a failed call.
        return number;
    });
}

bool IvGetComposition(Context context, uint32_t flags, CompositionRecord& record) {
    return OnContext(kOrdGetComposition, context, {flags}, [&](ContextState& state) {
               record = state.composition;
               // The whole record is copied whatever the flags ask for, and its flags then echo
               // the request instead of those it was played with. On failure the caller's record
               // is left untouched.
               record.flags = flags;
               return 0;
           }) == 0;
}

int32_t IvSetCompositionWindow(Context context, const CompositionWindow& window) {
    return OnContext(kOrdSetCompositionWindow, context,
                     {window.index, window.style, window.point.x, window.point.y, window.rect.left, window.rect.top,
                      window.rect.right, window.rect.bottom},
                     [&](ContextState& state) {
                         // Kept whole for GetSetCompositionWindow; a later call replaces it.
                         state.candidateWindow = window;
                         state.windowSet = true;
                         return 0;
                     });
}

bool IvGetCompositionFont(Context context, CompositionFont& font) {
    Library& lib = Lib();
    return OnContext(kOrdGetCompositionFont, context, {}, [&](ContextState&) {
               // Gives the shared default, not the fonts that IvSetCompositionFont stored in this
               // context.
               font = lib.defaultFont;
               return 0;
           }) == 0;
}

int32_t IvSetCompositionFont(Context context, const CompositionFont& japanese, const CompositionFont& roman) {
    return OnContext(kOrdSetCompositionFont, context, {}, [&](ContextState& state) {
        state.japanese = japanese;
        state.roman = roman;
        // Names are cut to kFaceNameMax units. Taking the smaller length matters, because resize
        // would otherwise pad a short name with null characters.
        state.japanese.faceName.resize(std::min(japanese.faceName.size(), CompositionFont::kFaceNameMax));
        state.roman.faceName.resize(std::min(roman.faceName.size(), CompositionFont::kFaceNameMax));
        state.fontsSet = true;
        return 0;
    });
}

int32_t IvNotify(Context context, int32_t action, int32_t value) {
    return OnContext(kOrdNotify, context, {action, value}, [](ContextState&) { return 0; });
}

bool IvGetAttributeStyles(Context context, AttributeStyles& styles) {
    Library& lib = Lib();
    return OnContext(kOrdGetAttributeStyles, context, {}, [&](ContextState&) {
               styles = lib.styles;
               return 0;
           }) == 0;
}

int32_t IvCloseComposition(Context context) {
    return OnContext(kOrdCloseComposition, context, {}, [](ContextState& state) {
        // Clears the result along with the unconfirmed text, unlike PostEndComposition, which
        // keeps the result. No message is posted.
        state.composition = {};
        return 0;
    });
}

int32_t IvCompleteComposition(Context context) {
    return OnContext(kOrdCompleteComposition, context, {}, [](ContextState& state) {
        // Has the same effect as IvCloseComposition; the two differ in the ordinal that is logged
        // and can be made to fail.
        state.composition = {};
        return 0;
    });
}

int32_t IvMouseEvent(Context context, int32_t code, int32_t position, int32_t secondHalf) {
    Library& lib = Lib();
    return OnContext(kOrdMouseEvent, context, {code, position, secondHalf},
                     [&](ContextState&) { return lib.mouseResult; });
}

// ---- scripting ----

void ResetIme() {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // Members are reset one by one because the locked mutex lives in the same object, so a member
    // added to Library needs its line here too. Context numbers start again at 1, and numbers held
    // from before must not be used any more.
    lib.contexts.clear();
    lib.associations.clear();
    lib.defaultContext = 0;
    lib.nextContext = 1;
    lib.capability = 0;
    lib.queries.clear();
    lib.properties.clear();
    lib.dictionaries.clear();
    lib.failing.clear();
    lib.mouseResult = 1;
    lib.defaultFont = DefaultFont();
    lib.styles = DefaultStyles();
    lib.calls.clear();
}

std::vector<IvCall> TakeIvCalls() {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // Hands the log over and leaves an empty one, so each call is reported once.
    return std::exchange(lib.calls, {});
}

void SetCapability(int32_t value) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.capability = value;
}

void SetQuery(uint32_t selector, uint32_t bits) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.queries[selector] = bits;
}

void SetProperty(int32_t property, int32_t value) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.properties[property] = value;
}

void AddSchoolDictionary(int32_t number, const std::u16string& name, bool usable) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // Replaces a dictionary already listed under the number, name and usability together.
    lib.dictionaries[number] = {name, usable};
}

int32_t SelectedSchoolDictionary(Context context) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    const ContextState* state = lib.Find(context);
    // -1 stands both for an unknown context and for one where nothing was selected.
    return state != nullptr ? state->selectedDictionary : -1;
}

std::u16string SchoolDictionaryName(int32_t number) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    auto it = lib.dictionaries.find(number);
    return it == lib.dictionaries.end() ? std::u16string() : it->second.name;
}

void SetFailing(int32_t ordinal, bool failing) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (failing) {
        lib.failing.insert(ordinal);
    } else {
        lib.failing.erase(ordinal);
    }
}

void SetMouseEventResult(int32_t result) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.mouseResult = result;
}

void SetDefaultCompositionFont(const CompositionFont& font) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // Affects later IvGetCompositionFont calls; fonts already stored in contexts stay as they are.
    lib.defaultFont = font;
}

bool GetSetCompositionFonts(Context context, CompositionFont& japanese, CompositionFont& roman) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    const ContextState* state = lib.Find(context);
    // Without stored fonts the outputs are left untouched.
    if (state == nullptr || !state->fontsSet) return false;
    japanese = state->japanese;
    roman = state->roman;
    return true;
}

bool GetSetCompositionWindow(Context context, CompositionWindow& window) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    const ContextState* state = lib.Find(context);
    if (state == nullptr || !state->windowSet) return false;
    window = state->candidateWindow;
    return true;
}

void SetAttributeStyles(const AttributeStyles& styles) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.styles = styles;
}

namespace {

constexpr uint32_t kCompositionFlags = GCS_COMPREADSTR | GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS | GCS_DELTASTART;
constexpr uint32_t kResultFlags = GCS_RESULTSTR | GCS_RESULTREADSTR;

// A played record replaces the fields its change flags name and leaves the others, so that a
// message still queued reads what was played for it: a result is not lost to a later change of
// the composition or to its end. `end` empties the unconfirmed text only.
void Store(CompositionRecord& held, const CompositionRecord* played, bool end) {
    if (end) {
        const CompositionRecord kept = std::move(held);
        held = {};
        held.result = kept.result;
        held.reading = kept.reading;
        held.readingFlag = kept.readingFlag;
        return;
    }
    if (played == nullptr) return;
    // One flag of the group replaces the text, attributes, cursor and change start together, so a
    // record carrying just GCS_CURSORPOS must still hold the full text. A record with
    // GCS_RESULTSTR alone leaves these four alone.
    if ((played->flags & kCompositionFlags) != 0) {
        held.composition = played->composition;
        held.attrs = played->attrs;
        held.cursor = played->cursor;
        held.changeStart = played->changeStart;
    }
    if ((played->flags & kResultFlags) != 0) {
        held.result = played->result;
        held.reading = played->reading;
        held.readingFlag = played->readingFlag;
    }
    // Taken from each played record, whatever its flags.
    held.code = played->code;
}

// Stores the composition (when given) in the window's context and posts the message.
bool Post(win::WindowHandle window, uint32_t message, const CompositionRecord* record, bool end) {
    {
        Library& lib = Lib();
        std::lock_guard lock(lib.mutex);
        // A window that is gone, or has no context, gives 0 here and so finds no state; nothing is
        // posted then.
        ContextState* state = lib.Find(lib.ContextOf(window));
        if (state == nullptr) return false;
        Store(state->composition, record, end);
    }
    // The lock has been released by now, so posting does not happen under it. The flags travel as
    // the last message argument, where a WM_IME_COMPOSITION handler expects them.
    const intptr_t flags = record != nullptr ? static_cast<intptr_t>(record->flags) : 0;
    return win::PostMessage(window, message, 0, flags);
}

}  // namespace

bool PostStartComposition(win::WindowHandle window) { return Post(window, WM_IME_STARTCOMPOSITION, nullptr, false); }

bool PostComposition(win::WindowHandle window, const CompositionRecord& record) {
    return Post(window, WM_IME_COMPOSITION, &record, false);
}

bool PostEndComposition(win::WindowHandle window) { return Post(window, WM_IME_ENDCOMPOSITION, nullptr, true); }

}  // namespace plat::ime
