#pragma once
// The calls of the hyperlink library "VLHLINK.DLL", which keeps the browsing history of
// hyperlink jumps: loaded by name on the first call while none is held, each function bound by
// name at its call, texts crossing in code page 932. A missing library or function answers as
// an empty history: no list, no position (-1), no places, no addresses, no move.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace klib {

struct HyperlinkPlace {
    std::u16string path;
    std::u16string mark;
    std::u16string title;
    bool hasTitle = false;
};

// The position option of a place: text kind, column, row and frame id (the rest of its 32
// bytes zero).
struct HyperlinkPosition {
    int32_t kind = 0;
    int32_t column = 0;
    int32_t row = 0;
    int32_t frame = 0;
};

inline constexpr uint32_t kHyperlinkForward = 8;
inline constexpr uint32_t kHyperlinkBack = 4;
inline constexpr uint32_t kHyperlinkShownAlready = 0x80000000u;

int32_t HlNavigateListNo(int32_t context);
int32_t HlCurrentPos(int32_t list);
std::optional<int32_t> HlDataNum(int32_t list);
std::optional<HyperlinkPlace> HlData(int32_t list, int32_t position);
std::optional<HyperlinkPlace> HlCurrentData(int32_t list);
bool HlSetOption(int32_t list, int32_t position, const HyperlinkPosition& option);
std::optional<HyperlinkPosition> HlGetOption(int32_t list, int32_t position);
bool HlDeleteBrowseContext(int32_t context);
bool HlIsBrowseContext(int32_t context);
// An empty path or title is passed as null (not compared).
bool HlIsCurrent(int32_t context, const std::u16string& path, const std::u16string& second,
                 const std::u16string& title);
bool HlNavigate(intptr_t window, uint32_t flags, int32_t context);
bool HlOnNavigate(intptr_t window, int32_t context, const std::u16string& path, const std::u16string& mark,
                  const std::u16string& title);
// The browse context of a command-line option and what follows it; 0 when it has none.
int32_t HlSplitOption(const std::u16string& option, std::u16string& rest);
bool HlRegistInputUrl(const std::u16string& address);
std::vector<std::u16string> HlInputUrls();
// The library's answer; `completion` takes its text.
int32_t HlAssistInputUrl(const std::u16string& text, std::u16string& completion);

// Frees the library (the library object's end).
void ReleaseHyperlinkLibrary();

}  // namespace klib
