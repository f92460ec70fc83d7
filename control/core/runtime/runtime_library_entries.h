/*
 * Turns one list of entries into two things: callable objects and a table of the same data. The
 * list is a macro that takes another macro, X, and applies it to each row, so both results come
 * from the same rows and cannot drift apart. A call on a forwarder converts its arguments to
 * machine words and passes them, with the library index and entry name, to CallRuntimeEntry. To
 * bind another entry, add a row; its index must fit the library table, and its argument count must
 * match the real function, which the compiler cannot check.
 */
#pragma once
// The entries bound in the run-time libraries, and one forwarding function object per entry,
// named after the entry: `vlk::rtlib::HP_ParseHtml(parser, text)` loads vlhp.dll when needed,
// binds "HP_ParseHtml" by name and calls it. Each forwarder takes exactly the entry's number
// of arguments (numbers or pointers, passed as machine words) and gives the entry's result, or
// 0 when the library or the entry is missing (see CallRuntimeEntry).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "control/core/runtime/runtime_library_table.h"

// X(library index, entry name, argument count), in library order.
#define VLK_RUNTIME_LIBRARY_ENTRIES(X) \
    /* 0: veduru32 */ \
    X(0, DspWkKzr, 1) \
    X(0, CreateDodgeHandle, 3) \
    X(0, DeleteDodgeHandle, 1) \
    X(0, GetOuttoWkzr, 3) \
    /* 1: reruv */ \
    X(1, VOV_createThread, 0) \
    X(1, VOV_deleteThread, 1) \
    X(1, VOV_initHWMM, 4) \
    X(1, VOV_eraseHWMM, 2) \
    X(1, VOV_setDestination, 3) \
    X(1, VOV_putFig, 2) \
    X(1, VOV_insertFig, 3) \
    X(1, VOV_overwriteFig, 3) \
    X(1, VOV_cutFig, 2) \
    X(1, VOV_inquireTotalNumber, 2) \
    X(1, VOV_inquirePageNumber, 3) \
    X(1, VOV_setSource, 3) \
    X(1, VOV_getFig, 5) \
    X(1, VOV_inquireIndex, 3) \
    X(1, VOV_getID, 2) \
    X(1, VOV_changeID, 3) \
    X(1, VOV_setViewport, 7) \
    X(1, VOV_setPlane, 3) \
    X(1, VOV_setBackground, 3) \
    X(1, VOV_setDispMode, 3) \
    X(1, VOV_disposeID, 2) \
    X(1, VOV_draw, 3) \
    X(1, VOV_changeRIR_DH, 2) \
    X(1, VOV_setCopyDisable, 5) \
    X(1, VOV_calcFigRegion, 4) \
    X(1, VOV_calcEllipPoint, 4) \
    X(1, VOV_inquireDataSize, 6) \
    X(1, VOV_moveFigPara, 4) \
    X(1, VOV_expandFig, 6) \
    X(1, VOV_rotateFig, 6) \
    X(1, VOV_setClipRegion, 6) \
    X(1, VOV_resetClipRegion, 2) \
    X(1, VOV_convDeviceX, 3) \
    X(1, VOV_convDeviceY, 3) \
    X(1, VOV_getError, 1) \
    X(1, VOV_setMarkFigs, 4) \
    X(1, VOV_setScaleUnit, 4) \
    /* 2: darazu */ \
    X(2, DAVA_Create, 0) \
    X(2, DAVA_Destroy, 1) \
    X(2, DAVA_ParserOpen, 2) \
    X(2, DAVA_ParserClose, 2) \
    X(2, DAVA_PaternMatching, 3) \
    X(2, DAVA_TableGet, 2) \
    X(2, DAVA_NotKakutei, 2) \
    X(2, DAVA_RonriHyouka, 2) \
    X(2, DAVA_TextGet, 3) \
    X(2, DAVA_AllClear, 2) \
    X(2, DAVA_IdSet, 7) \
    X(2, DAVA_VersionGet, 1) \
    X(2, DAVA_TenkaiParserOpen, 4) \
    X(2, DAVA_CheckSearchExp, 3) \
    X(2, DAVA_DecisionOFF, 3) \
    X(2, DAVA_GetWildCardMap, 5) \
    X(2, DAVA_SetRule, 2) \
    X(2, DAVA_GetRule, 2) \
    X(2, DAVA_GetCodeAttrib, 2) \
    X(2, DAVA_GetCodeList, 3) \
    /* 3: zudazo */ \
    X(3, DRFL_LoadVOV, 6) \
    X(3, DRFL_SaveVOV, 5) \
    X(3, DRFL_LoadFD3A, 7) \
    X(3, DRFL_SaveFD3A, 6) \
    /* 4: revavar */ \
    X(4, QCXCSV_ConvertCSVFile, 3) \
    X(4, REVAVAR_ConvertCSVFile, 5) \
    /* 7: vlhp */ \
    X(7, HP_InitializeParser, 0) \
    X(7, HP_TerminateParser, 1) \
    X(7, HP_SetRuleFile, 2) \
    X(7, HP_ChangeBlock, 2) \
    X(7, HP_ParseHtml, 2) \
    X(7, HP_GetHtmlData, 2) \
    X(7, HP_MakeHtmlEx, 6) \
    X(7, HP_DeleteContents, 1) \
    X(7, HP_MakePartHtml, 4) \
    X(7, HP_CheckHtmlType, 3) \
    /* 8: zirev32 */ \
    X(8, HteInitialize, 0) \
    X(8, HteTerminate, 1) \
    X(8, HteSetupDocument, 5) \
    X(8, HteGlobalFreeTagUniqueDataALL, 1) \
    X(8, HteInsertText, 4) \
    X(8, HteDeleteText, 3) \
    X(8, HteSetParaStyle, 4) \
    X(8, HteSetCharStyle, 4) \
    X(8, HteSetCharColor, 4) \
    X(8, HteSetCharSize, 4) \
    X(8, HteSetCharFontFaceName, 4) \
    X(8, HteSetHyperLink, 5) \
    X(8, HteSetNonCharRange, 3) \
    X(8, HteGetSolidCount, 2) \
    X(8, HteGetSolidStartDP, 3) \
    X(8, HteGetParaStyle, 3) \
    X(8, HteGetCharStyle, 3) \
    X(8, HteMakeHTML, 7) \
    X(8, HteSetTitleText, 2) \
    X(8, HteGetTitleText, 2) \
    X(8, HteGetTableCount, 1) \
    X(8, HteGetTableData, 5) \
    X(8, HteGetHTB, 4) \
    X(8, HteAddSolid, 4) \
    X(8, HteGetSolid, 5) \
    X(8, HteRemoveSolid, 3) \
    X(8, HteInsertRow, 3) \
    X(8, HteIsParaInnerTable, 2) \
    X(8, HteGetExtractCharAttr, 3) \
    X(8, HteGetCharFontFaceName, 3) \
    X(8, HteGetCharColor, 3) \
    X(8, HteGetCharSize, 3) \
    X(8, HteGetCharRunLast, 2) \
    X(8, HteGetBackColor, 1) \
    X(8, HteSetBackColor, 2) \
    X(8, HteGetTextColor, 1) \
    X(8, HteSetTextColor, 2) \
    X(8, HteGetBackImage, 3) \
    X(8, HteSetBackImage, 2) \
    X(8, HteDoesHaveClickableMapData, 3) \
    X(8, HteGetClickableMapData, 5) \
    X(8, HteSetClickableMapData, 3) \
    X(8, HteGetHyperLinkCount, 1) \
    X(8, HteGetHyperLinkData, 7) \
    X(8, HteGetSolidHyperLinkData, 5) \
    X(8, HteGetHtmlExpressPageWidth, 1) \
    X(8, HteFreeTagData, 3) \
    X(8, HteGetKeyWords, 2) \
    X(8, HteSetKeyWords, 2) \
    X(8, HteIndependentSolid, 4) \
    X(8, HteSetCharSet, 2) \
    X(8, HteInitValueForMake, 0) \
    /* 9: vlntb32 */ \
    X(9, NtbInitialize, 0) \
    X(9, NtbTerminate, 1) \
    X(9, NtbMakeTableData, 3) \
    X(9, NtbGetTable, 2) \
    X(9, NtbGetTableData, 4) \
    X(9, NtbComputeTableSize, 7) \
    /* 10: vltsmry */ \
    X(10, RUVidader_Open, 2) \
    X(10, RUVidader_Execute, 5) \
    X(10, RUVidader_Execute_Progress, 6) \
    X(10, RUVidader_Close, 1) \
    X(10, RUVidader_GetSentenceResultCount, 1) \
    X(10, RUVidader_GetSentenceResultAt, 2) \
    X(10, RUVidader_AddCharWeight, 2) \
    X(10, RUVidader_AddParagraphWeight, 3) \
    X(10, RUVidader_SetScoringOption, 1) \
    /* 11: vlgif */ \
    X(11, GFCConvertBmpToGif, 3) \
    X(11, GFCReleaseBmpToGif, 1)

namespace vlk::rtlib {

// Brings one argument into the form of a machine word. The branches are chosen at compile time, so
// a type that fits none of them is a compile error and not a wrong call.
template <class Argument>
plat::ModuleWord ToRuntimeWord(Argument argument) {
    if constexpr (std::is_pointer_v<Argument>) {
        // The address itself is passed, not what it points to, so the caller must keep the data
        // alive for as long as the entry uses it.
        return reinterpret_cast<plat::ModuleWord>(argument);
    } else if constexpr (std::is_null_pointer_v<Argument>) {
        // A literal nullptr has a type of its own that is not a pointer type, so it needs this
        // branch.
        return 0;
    } else {
        // Refuses floating-point values and structures, which a cast would truncate or could not
        // convert.
        static_assert(std::is_integral_v<Argument> || std::is_enum_v<Argument>, "numbers and pointers only");
        // Signed numbers keep their sign when widened: an int32_t of -1 becomes a word with all
        // bits set, whereas a uint32_t of 0xFFFFFFFF is filled up with zeros on a 64-bit word.
        return static_cast<plat::ModuleWord>(argument);
    }
}

// The callable behind an entry. Library and argument count are part of the type, so they are fixed
// at compile time, while the name is held as data.
template <uint16_t Library, size_t ArgumentCount>
class RuntimeEntryForwarder {
public:
    // Stores a view and no copy, so the characters must outlive the object; the string literals
    // made by the macro below do.
    constexpr explicit RuntimeEntryForwarder(std::string_view name) : name_(name) {}

    // The constraint makes a call with the wrong number of arguments fail to compile. Arguments
    // are taken by value, so an array or string literal arrives as a pointer.
    template <class... Arguments>
        requires(sizeof...(Arguments) == ArgumentCount)
    plat::ModuleWord operator()(Arguments... arguments) const {
        // Words stand in the order of the arguments. For an entry without arguments the array is
        // empty, and the call still goes through the same path.
        const std::array<plat::ModuleWord, ArgumentCount> words{ToRuntimeWord(arguments)...};
        // The result comes back as a raw word; a caller expecting a pointer or a signed number
        // converts it. As 0 also stands for a missing library or entry, it cannot be told apart
        // here from an entry that returned 0.
        return CallRuntimeEntry(Library, name_, words);
    }

    constexpr std::string_view Name() const { return name_; }

private:
    std::string_view name_;
};

// #name turns the identifier into the string used for binding, so renaming a row changes the entry
// that is looked up. The row X(7, HP_ParseHtml, 2) becomes a RuntimeEntryForwarder<7, 2> called
// HP_ParseHtml that holds "HP_ParseHtml".
#define VLK_RUNTIME_ENTRY_FORWARDER(library, name, argumentCount) \
    inline constexpr RuntimeEntryForwarder<library, argumentCount> name{#name};
// Being inline constexpr, the objects can stand in a header included by many sources without
// clashing at link time.
VLK_RUNTIME_LIBRARY_ENTRIES(VLK_RUNTIME_ENTRY_FORWARDER)
#undef VLK_RUNTIME_ENTRY_FORWARDER

// The list above as data: which entries of which library are bound.
struct RuntimeEntryBinding {
    // Index into the run-time library table. The list has no rows for 5 and 6, so the indexes
    // found here are not continuous.
    uint16_t library;
    std::string_view name;
    // Number of machine words the entry takes, not their size in bytes.
    size_t argumentCount;
};

// Ends in a comma, so that the expanded rows form the elements of an initializer list.
#define VLK_RUNTIME_ENTRY_BINDING(library, name, argumentCount) RuntimeEntryBinding{library, #name, argumentCount},
// Keeps the order of the list, so the entries of one library stand together; the first element is
// {0, "DspWkKzr", 1}. The array's size follows from the number of rows.
inline constexpr RuntimeEntryBinding kRuntimeEntryBindings[] = {VLK_RUNTIME_LIBRARY_ENTRIES(VLK_RUNTIME_ENTRY_BINDING)};
#undef VLK_RUNTIME_ENTRY_BINDING

}  // namespace vlk::rtlib
