// The auto-layout code table (see auto_layout_codes.h).

#include "control/frameobjects/auto_layout_codes.h"

#include <array>

namespace vlk {

namespace {

// Translates between auto-layout codes and their Japanese names by walking one table from the
// front. Callers pass in names from macros and get -1 for an unknown one, or pass a stored code
// and get an empty view.
struct CodeName {
    int32_t code;
    std::u16string_view name;
};

// The size must equal the number of rows, as spare elements would be filled with code 0. Rows need
// not be sorted: 219 and 220 stand before 211.
constexpr std::array<CodeName, 51> kCodeNames{{
    {101, u"郵"},       {102, u"住１"},     {103, u"住２"},     {104, u"社"},       {105, u"部"},
    {106, u"肩"},       {107, u"名"},       {108, u"名敬"},     {109, u"連１"},     {110, u"連１敬"},
    {111, u"連２"},     {112, u"連２敬"},   {113, u"連３"},     {114, u"連３敬"},   {115, u"連４"},
    {116, u"連４敬"},   {117, u"ＴＥＬ"},   {118, u"ＦＡＸ"},   {119, u"ポケベル"}, {120, u"携帯"},
    {121, u"ＰＨＳ"},   {122, u"メール１"}, {123, u"メール２"}, {124, u"ＨＰ"},
    {201, u"差縦Ａ"},   {202, u"差横Ａ"},   {203, u"差縦Ｂ"},   {204, u"差横Ｂ"},   {205, u"宛郵"},
    {206, u"宛郵７"},   {207, u"宛住縦"},   {208, u"宛住横"},   {209, u"宛名縦"},   {210, u"宛名横"},
    {219, u"裏差縦"},   {220, u"裏差横"},   {211, u"差郵"},     {212, u"差郵上"},   {213, u"差郵下"},
    {214, u"差郵下７"}, {215, u"差住縦"},   {216, u"差住横"},   {217, u"差名縦"},   {218, u"差名横"},
    {301, u"年賀"},     {302, u"普通"},     {303, u"エコー"},   {304, u"かもめーる"}, {305, u"白"},
    {306, u"１／２"},   {307, u"２／３"},
}};

}  // namespace

int32_t LookUpAutoLayoutCode(std::u16string_view name) {
    for (const CodeName& entry : kCodeNames) {
        // Compares exactly, so the full-width ＴＥＬ gives 117 while ASCII TEL gives -1.
        if (entry.name == name) return entry.code;
    }
    return al_code::kNone;
}

std::u16string_view LookUpAutoLayoutName(int32_t code) {
    for (const CodeName& entry : kCodeNames) {
        if (entry.code == code) return entry.name;
    }
    return {};
}

}  // namespace vlk
