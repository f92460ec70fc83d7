/*
 * Keeps browsing histories and entered addresses in one process-wide state, reached through module
 * entries that take plain words for numbers and pointers. Splitting a command option yields a
 * context with its list; reached places are then recorded in it, and the navigation entries move
 * its current position, asking the opener to show the target first unless the caller says it is
 * shown already. Entries look the list up by number on every call, so a dropped context simply
 * answers as unknown. The entered addresses are independent of the contexts.
 */
#include "platform/modules/hyperlink_library.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {
namespace {

constexpr uint32_t kForward = 8;
constexpr uint32_t kBack = 4;
constexpr uint32_t kShownAlready = 0x80000000u;
constexpr std::string_view kOptionPrefix = "/HLINK/";

// The title is optional so that one never given is handed out as null, while an empty one is
// handed out as an empty text.
struct Place {
    std::string path;
    std::string mark;
    std::optional<std::string> title;
    std::optional<std::array<uint8_t, kHyperlinkOptionBytes>> option;
};

// The current position is -1 exactly while there are no places, and otherwise a valid index;
// OnNavigate and MoveTo keep it so.
struct NavigationList {
    std::vector<Place> places;
    int32_t current = -1;
};

struct LibraryState {
    std::map<uint32_t, NavigationList> lists;  // by context, which is also the list number
    uint32_t lastContext = 0;
    std::vector<std::string> inputUrls;  // newest first
    // Owns the text SplitOption hands out, which therefore lasts only until the next option is
    // split or the library is reset.
    std::string splitRest;
    HyperlinkTargetOpener opener;
};

// Never destroyed: the library object's end may still free the module at exit.
LibraryState& State() {
    static auto* state = new LibraryState;
    return *state;
}

template <typename T>
T* Pointer(ModuleWord word) {
    return reinterpret_cast<T*>(word);  // NOLINT(performance-no-int-to-ptr)
}

// A null pointer reads as an empty text, so callers that must tell the two apart test the word
// itself first.
std::string_view TextAt(ModuleWord word) {
    const char* text = Pointer<const char>(word);
    return text ? std::string_view(text) : std::string_view();
}

ModuleWord Word(const char* text) { return reinterpret_cast<ModuleWord>(text); }

// The range is checked before narrowing, or a number such as 4294967297 would pass for context 1.
// The pointer stays valid while other contexts come and go, until this one is erased.
NavigationList* ListOf(ModuleWord number) {
    if (number <= 0 || number > UINT32_MAX) return nullptr;
    const auto found = State().lists.find(static_cast<uint32_t>(number));
    return found != State().lists.end() ? &found->second : nullptr;
}

// Refusing negative positions also covers the current position -1 of an empty list.
Place* PlaceAt(NavigationList* list, ModuleWord position) {
    if (!list || position < 0 || static_cast<size_t>(position) >= list->places.size()) return nullptr;
    return &list->places[static_cast<size_t>(position)];
}

// Hands out pointers into the stored strings, not copies, and skips each output whose address is
// null.
void HandOut(const Place& place, ModuleWord path, ModuleWord mark, ModuleWord title) {
    if (auto* out = Pointer<const char*>(path)) *out = place.path.c_str();
    if (auto* out = Pointer<const char*>(mark)) *out = place.mark.c_str();
    if (auto* out = Pointer<const char*>(title)) *out = place.title ? place.title->c_str() : nullptr;
}

// The two-call rule of the address entries: the size asked for, or the text copied when the
// buffer holds it with its NUL.
ModuleWord CopyOut(std::string_view text, ModuleWord buffer, ModuleWord size) {
    auto* given = Pointer<int32_t>(size);
    if (!given) return 0;
    // Counts the NUL: "abc" needs 4 bytes. A buffer that is too small is left untouched, and the
    // given size is not corrected.
    const auto needed = static_cast<int32_t>(text.size() + 1);
    char* target = Pointer<char>(buffer);
    if (!target) {
        *given = needed;
        return 1;
    }
    if (*given < needed) return 0;
    std::memcpy(target, text.data(), text.size());
    target[text.size()] = '\0';
    return 1;
}

// Changes the current position as the last step, so a bad target or a refusing opener leaves the
// list where it was.
bool MoveTo(uint32_t context, int32_t target, bool shownAlready) {
    NavigationList* list = ListOf(context);
    if (!list || target < 0 || static_cast<size_t>(target) >= list->places.size()) return false;
    if (!shownAlready) {
        const Place& place = list->places[static_cast<size_t>(target)];
        // Copied: the opener may record places or drop contexts meanwhile.
        const std::string path = place.path;
        const std::string mark = place.mark;
        // Copied as well, so that the opener may be replaced or the library reset while it runs.
        const HyperlinkTargetOpener opener = State().opener;
        if (!opener || !opener(context, path, mark)) return false;
        // Looked up afresh because the opener may have erased the context or shortened its list,
        // leaving the earlier pointer or the target invalid.
        list = ListOf(context);
        if (!list || static_cast<size_t>(target) >= list->places.size()) return false;
    }
    list->current = target;
    return true;
}

ModuleWord GetNavigateListNo(std::span<const ModuleWord> a) { return ListOf(a[0]) ? a[0] : 0; }

ModuleWord GetCurrentPos(std::span<const ModuleWord> a) {
    const NavigationList* list = ListOf(a[0]);
    return list ? list->current : -1;
}

ModuleWord GetDataNum(std::span<const ModuleWord> a) {
    const NavigationList* list = ListOf(a[0]);
    auto* count = Pointer<int32_t>(a[1]);
    if (!list || !count) return 0;
    *count = static_cast<int32_t>(list->places.size());
    return 1;
}

ModuleWord GetData(std::span<const ModuleWord> a) {
    const Place* place = PlaceAt(ListOf(a[0]), a[1]);
    if (!place) return 0;
    HandOut(*place, a[2], a[3], a[4]);
    return 1;
}

ModuleWord GetCurrentData(std::span<const ModuleWord> a) {
    NavigationList* list = ListOf(a[0]);
    const Place* place = list ? PlaceAt(list, list->current) : nullptr;
    if (!place) return 0;
    HandOut(*place, a[1], a[2], a[3]);
    return 1;
}

ModuleWord SetOptionData(std::span<const ModuleWord> a) {
    Place* place = PlaceAt(ListOf(a[0]), a[1]);
    const auto* block = Pointer<const uint8_t>(a[2]);
    if (!place || !block) return 0;
    place->option.emplace();
    std::memcpy(place->option->data(), block, kHyperlinkOptionBytes);
    return 1;
}

ModuleWord GetOptionData(std::span<const ModuleWord> a) {
    const Place* place = PlaceAt(ListOf(a[0]), a[1]);
    auto* block = Pointer<uint8_t>(a[2]);
    if (!place || !place->option || !block || a[3] <= 0) return 0;
    // A size of 16 gives the first 16 bytes, a size of 100 all 32 and no more.
    std::memcpy(block, place->option->data(), std::min<size_t>(static_cast<size_t>(a[3]), kHyperlinkOptionBytes));
    return 1;
}

// Texts handed out from this list end with it. The number is not given again before a reset, since
// the context counter only grows.
ModuleWord DeleteBrowseContext(std::span<const ModuleWord> a) {
    if (!ListOf(a[0])) return 0;
    State().lists.erase(static_cast<uint32_t>(a[0]));
    return 1;
}

ModuleWord IsBrowseContext(std::span<const ModuleWord> a) { return ListOf(a[0]) ? 1 : 0; }

ModuleWord IsCurrent(std::span<const ModuleWord> a) {
    NavigationList* list = ListOf(a[0]);
    const Place* place = list ? PlaceAt(list, list->current) : nullptr;
    if (!place) return 0;
    if (a[1] != 0 && TextAt(a[1]) != place->path) return 0;
    // A title never given compares as an empty one.
    if (a[3] != 0 && TextAt(a[3]) != place->title.value_or(std::string())) return 0;
    return 1;
}

ModuleWord NavigateToStringReference(std::span<const ModuleWord> a) {
    const NavigationList* list = ListOf(a[4]);
    if (!list) return 0;
    const auto flags = static_cast<uint32_t>(a[3]);
    // Forward wins when both flags are set. From position 2, back aims at 1; from position 0 it
    // aims at -1, which MoveTo refuses, as it does a step past the end.
    const int32_t step = (flags & kForward) != 0 ? 1 : (flags & kBack) != 0 ? -1 : 0;
    if (step == 0) return 0;
    return MoveTo(static_cast<uint32_t>(a[4]), list->current + step, (flags & kShownAlready) != 0) ? 1 : 0;
}

ModuleWord NavigateToPosition(std::span<const ModuleWord> a) {
    if (!ListOf(a[2])) return 0;
    const auto word = static_cast<uint32_t>(a[0]);
    // The top bit is masked off, so 0x80000003 means position 3 and the target cannot turn
    // negative; the opener is asked in either case.
    return MoveTo(static_cast<uint32_t>(a[2]), static_cast<int32_t>(word & ~kShownAlready), false) ? 1 : 0;
}

ModuleWord OnNavigate(std::span<const ModuleWord> a) {
    NavigationList* list = ListOf(a[1]);
    if (!list) return 0;
    // The texts are copied before the list changes, as they may be ones handed out from this very
    // list.
    Place reached{std::string(TextAt(a[3])), std::string(TextAt(a[4])), std::nullopt, std::nullopt};
    if (a[5] != 0) reached.title = std::string(TextAt(a[5]));
    Place* current = PlaceAt(list, list->current);
    // Reaching the current place again keeps the places after it and its option block; a null
    // title keeps the old title.
    if (current && current->path == reached.path && current->mark == reached.mark) {
        if (reached.title) current->title = std::move(reached.title);
    } else {
        // Drops the places after the current one: with A, B, C, D and B current, reaching E leaves
        // A, B, E. For an empty list, -1 + 1 gives size 0.
        list->places.resize(static_cast<size_t>(list->current + 1));
        // Only a list whose last place is current can still be full here; the oldest place makes
        // room and the position stays at 99.
        if (list->places.size() >= kHyperlinkPlacesPerList) list->places.erase(list->places.begin());
        list->places.push_back(std::move(reached));
        list->current = static_cast<int32_t>(list->places.size()) - 1;
    }
    if (auto* position = Pointer<int32_t>(a[6])) *position = list->current;
    return 1;
}

ModuleWord SplitOption(std::span<const ModuleWord> a) {
    std::string_view option = TextAt(a[0]);
    auto* rest = Pointer<const char*>(a[1]);
    if (!rest || !option.starts_with(kOptionPrefix)) return 0;
    option.remove_prefix(kOptionPrefix.size());
    uint32_t context = 0;
    const size_t slash = option.find('/');
    // Only digits before the slash count as a number, so a slash inside the quoted rest, as in
    // "a/b", is left alone. Nothing before the slash passes too and means context 0.
    if (slash != std::string_view::npos && option.substr(0, slash).find_first_not_of("0123456789") == std::string_view::npos) {
        for (const char digit : option.substr(0, slash)) {
            // Stops at the largest value instead of wrapping, so an overlong number cannot turn
            // into a small, existing context.
            context = context > (UINT32_MAX - 9) / 10 ? UINT32_MAX : context * 10 + static_cast<uint32_t>(digit - '0');
        }
        option.remove_prefix(slash + 1);
    }
    // The length test keeps a single quote from serving as both the opening and the closing one.
    // No context has been created yet, so a malformed option leaves no trace.
    if (option.size() < 2 || option.front() != '"' || option.back() != '"') return 0;
    LibraryState& state = State();
    // An unknown number is not adopted: asking for 7 when 2 was the last one given creates and
    // returns 3.
    if (context == 0 || !state.lists.contains(context)) {
        if (state.lastContext == UINT32_MAX) return 0;
        context = ++state.lastContext;
        state.lists.try_emplace(context);
    }
    state.splitRest.assign(option.substr(1, option.size() - 2));
    *rest = state.splitRest.c_str();
    return static_cast<ModuleWord>(context);
}

ModuleWord RegistInputURL(std::span<const ModuleWord> a) {
    const std::string_view address = TextAt(a[0]);
    if (address.empty()) return 0;
    std::vector<std::string>& urls = State().inputUrls;
    // Removed before the size test, so entering a known address again in a full list pushes no
    // other one out.
    std::erase(urls, address);
    if (urls.size() >= kHyperlinkInputUrls) urls.pop_back();
    urls.insert(urls.begin(), std::string(address));
    return 1;
}

ModuleWord GetInputURLNum(std::span<const ModuleWord>) { return static_cast<ModuleWord>(State().inputUrls.size()); }

ModuleWord GetInputURL(std::span<const ModuleWord> a) {
    const std::vector<std::string>& urls = State().inputUrls;
    if (a[0] < 0 || static_cast<size_t>(a[0]) >= urls.size()) return 0;
    return CopyOut(urls[static_cast<size_t>(a[0])], a[1], a[2]);
}

ModuleWord AssistInputURL(std::span<const ModuleWord> a) {
    const std::string_view text = TextAt(a[0]);
    for (const std::string& url : State().inputUrls) {
        // The list runs newest first, so the first match is the newest. If it does not fit the
        // buffer the answer is 0, and older matches are not tried.
        if (!text.empty() && url.starts_with(text)) return CopyOut(url, a[1], a[2]) != 0 ? 1 : 0;
    }
    return 0;
}

// Each count must cover the highest argument its function reads: OnNavigate reads a[6] and so
// takes 7.
constexpr ModuleEntry kEntries[] = {
    {"VLHL_GetNavigateListNo", 1, &GetNavigateListNo},
    {"VLHL_GetCurrentPos", 1, &GetCurrentPos},
    {"VLHL_GetDataNum", 2, &GetDataNum},
    {"VLHL_GetData", 5, &GetData},
    {"VLHL_GetCurrentData", 4, &GetCurrentData},
    {"VLHL_SetOptionData", 3, &SetOptionData},
    {"VLHL_GetOptionData", 4, &GetOptionData},
    {"VLHL_DeleteBrowseContext", 1, &DeleteBrowseContext},
    {"VLHL_IsBrowseContext", 1, &IsBrowseContext},
    {"VLHL_IsCurrent", 4, &IsCurrent},
    {"VLHL_NavigateToStringReference", 5, &NavigateToStringReference},
    {"VLHL_NavigateToPosition", 3, &NavigateToPosition},
    {"VLHL_OnNavigate", 7, &OnNavigate},
    {"VLHL_SplitOption", 2, &SplitOption},
    {"VLHL_RegistInputURL", 1, &RegistInputURL},
    {"VLHL_GetInputURLNum", 0, &GetInputURLNum},
    {"VLHL_GetInputURL", 3, &GetInputURL},
    {"VLHL_AssistInputURL", 3, &AssistInputURL},
};

}  // namespace

void SetHyperlinkTargetOpener(HyperlinkTargetOpener opener) { State().opener = std::move(opener); }

bool EnsureHyperlinkLibraryRegistered(ModuleTable& table) {
    return table.EnsureRegistered({kHyperlinkLibraryName, kEntries});
}

// Context numbers start again from 1, and texts handed out earlier are no longer valid.
void ResetHyperlinkLibrary() { State() = LibraryState{}; }

}  // namespace plat
