#pragma once
// The outside SGML library that the document control connects to by the ProgID
// "VL.SGMLLibrary": its main interface, the document's callback interface that it is handed,
// the records the two exchange, and a stand-in for the library, which the system does not
// contain. The stand-in keeps the callback it is handed and answers its own slots with neutral
// values (no tag list, no jump position); its automation object has no members.
//
// Both interfaces are plain in-process vtables in a fixed slot order (IUnknown's three slots
// first); the order of the declarations below is the contract. Records that the library hands
// over by address are read field by field by the callee; the addresses, lengths and indexes in
// them come from outside and are checked against the document before they are used.

#include <cstdint>

#include "platform/com/hresult.h"
#include "platform/com/unknown.h"
#include "platform/util/global_memory.h"

namespace plat {

inline constexpr char16_t kSgmlLibraryProgId[] = u"VL.SGMLLibrary";
// {8CB8F153-4DBE-11D0-9673-00C04FD5EDA4}
inline constexpr IID IID_ISGMLLibrary{0x8CB8F153, 0x4DBE, 0x11D0, {0x96, 0x73, 0x00, 0xC0, 0x4F, 0xD5, 0xED, 0xA4}};
// {DF4D72C1-5575-11D0-968F-00C04FD5EDA4}
inline constexpr IID IID_ISGMLOpen{0xDF4D72C1, 0x5575, 0x11D0, {0x96, 0x8F, 0x00, 0xC0, 0x4F, 0xD5, 0xED, 0xA4}};

// One 40-byte character record in the library's little-endian layout: words at 0, 2, 4 (font
// id) and 6; bytes 8-15; words at 16-22; 32-bit words at 24, 28, 32 and 36 (flags).
struct SgmlCharRecord {
    uint8_t bytes[40];
};
static_assert(sizeof(SgmlCharRecord) == 40);

// One page-layout style record (4484 bytes) in the style sheet's own layout.
struct SgmlPageStyleRecord {
    uint8_t bytes[4484];
};
static_assert(sizeof(SgmlPageStyleRecord) == 4484);

// A field item to insert: kind, 32-bit value, flags, n data units and one record for the whole
// item (null: the default record).
struct SgmlFieldDesc {
    uint16_t kind = 0;
    int32_t value = 0;
    uint16_t flags = 0;
    int32_t dataLength = 0;
    const char16_t* data = nullptr;
    const SgmlCharRecord* record = nullptr;
};

// A parameter of a field: key and value of its item, the item's record, four values handed
// with the item, and its text with one record for every unit (each record may be null: the
// default record).
struct SgmlParamDesc {
    uint16_t key = 0;
    uint16_t value = 0;
    const SgmlCharRecord* itemRecord = nullptr;
    const uint16_t* itemValues = nullptr;
    int32_t textLength = 0;
    const char16_t* text = nullptr;
    const SgmlCharRecord* textRecord = nullptr;
};

// What GetFieldInfo reports; the data units are in a global block the library frees.
struct SgmlFieldInfo {
    int32_t kind = 0;
    int32_t value = 0;
    int32_t flags = 0;
    int32_t dataLength = 0;
    GlobalHandle data = 0;
};

// Fonts for the two character classes: above U+007F (first) and up to U+007F (second).
struct SgmlFontPair {
    uint16_t wideFont = 0;
    int32_t wideFlagA = 0;
    int32_t wideFlagB = 0;
    uint8_t unread[12] = {};
    uint16_t narrowFont = 0;
    int32_t narrowFlagA = 0;
    int32_t narrowFlagB = 0;
};

// The paragraph attributes of one attribute block, 224 bytes.
struct SgmlParaAttrs {
    uint8_t bytes[224];
};
static_assert(sizeof(SgmlParaAttrs) == 224);

// The document's callback interface as the library receives it. Results: 0 success, -1 out of
// memory or not done, -3 the document refused (a bad position, length or range included),
// other values as each slot says.
class ISGMLOpen : public IUnknown {
public:
    virtual void GetDefaultCharAttr(SgmlCharRecord* out) = 0;                                      // 3
    virtual int32_t GetFontId(int32_t selector, const char16_t* name, int32_t bold, int32_t italic,
                              uint16_t* fontId) = 0;                                               // 4
    virtual uint32_t MapLoadResult(uint32_t resultKind) = 0;                                       // 5
    virtual uint32_t GetResultMessageCode(uint32_t resultKind) = 0;                                // 6
    virtual void SetConversionValue(int32_t value) = 0;                                            // 7
    virtual int32_t RunConversion(int32_t a, int32_t b, int32_t kind) = 0;                         // 8
    virtual int32_t GetConversionStatus() = 0;                                                     // 9
    virtual int32_t EndConversion() = 0;                                                           // 10
    virtual int32_t LoadFromGlobalMemory(GlobalHandle block) = 0;                                  // 11
    virtual int32_t Reserved1() = 0;                                                               // 12
    virtual int32_t RefreshPanes() = 0;                                                            // 13
    virtual int32_t InsertTagPair(int32_t kind, const char16_t* start, int32_t startLength, const char16_t* end,
                                  int32_t endLength) = 0;                                          // 14
    virtual int32_t InsertTextAtCaret(const char16_t* text, int32_t n) = 0;                        // 15
    virtual int32_t MoveCaretAndAsk() = 0;                                                         // 16
    virtual int32_t LoadTagList() = 0;                                                             // 17
    virtual int32_t GoToText(uint16_t textId) = 0;                                                 // 18
    virtual int32_t GetTagListEntry(int32_t key) = 0;                                              // 19
    virtual int32_t PreviousTag() = 0;                                                             // 20
    virtual int32_t NextTag() = 0;                                                                 // 21
    virtual int32_t JumpToLibraryPosition() = 0;                                                   // 22
    virtual int32_t GetTextLength() = 0;                                                           // 23
    virtual int32_t GetCaretIndex() = 0;                                                           // 24
    virtual void SetCaretIndex(int32_t index) = 0;                                                 // 25
    virtual void Relayout(int32_t redraw) = 0;                                                     // 26
    virtual int16_t GetSGMLMode() = 0;                                                             // 27
    virtual void SetSGMLMode(int16_t mode) = 0;                                                    // 28
    virtual int32_t GetGroupRange(int32_t index, int32_t* start, int32_t* end) = 0;                // 29
    virtual int32_t GetParaStart(int32_t index) = 0;                                               // 30
    virtual int32_t GetParaIndexInPage(int32_t index) = 0;                                         // 31
    virtual int32_t RemoveAllPageStyleMarks() = 0;                                                 // 32
    virtual int32_t Reserved2() = 0;                                                               // 33
    virtual int32_t StripParaAttrBlocks() = 0;                                                     // 34
    virtual int32_t ResetAllCharAttrs() = 0;                                                       // 35
    virtual int32_t GetChars(int32_t pos, int32_t n, char16_t* buffer, int32_t* count) = 0;        // 36
    virtual int32_t GetCharAttrs(int32_t pos, int32_t n, SgmlCharRecord* records, int32_t* count) = 0;  // 37
    virtual int32_t GetCharsAndAttrs(int32_t pos, int32_t n, char16_t* text, SgmlCharRecord* records,
                                     int32_t* count) = 0;                                          // 38
    virtual int32_t InsertAtCaret(int32_t n, const char16_t* text, int32_t relayout, int32_t* index) = 0;  // 39
    virtual int32_t InsertAt(int32_t pos, int32_t n, const char16_t* text, int32_t relayout) = 0;  // 40
    virtual int32_t InsertWithAttr(int32_t pos, int32_t n, const char16_t* text, const SgmlCharRecord* record) = 0;  // 41
    virtual int32_t AppendChars(int32_t n, const char16_t* text) = 0;                              // 42
    virtual int32_t AppendWithAttr(int32_t n, const char16_t* text, const SgmlCharRecord* record) = 0;  // 43
    virtual int32_t DeleteChars(int32_t pos, int32_t n) = 0;                                       // 44
    virtual int32_t ResetCharAttrs(int32_t pos, int32_t n) = 0;                                    // 45
    virtual int32_t SetChars(int32_t pos, int32_t n, const char16_t* text) = 0;                    // 46
    virtual int32_t SetCharFonts(int32_t pos, int32_t n, const SgmlCharRecord* record, const SgmlFontPair* fonts,
                                 int32_t resetFirst) = 0;                                          // 47
    virtual int32_t SetCharsWithAttr(int32_t pos, int32_t n, const char16_t* text, const SgmlCharRecord* record,
                                     int32_t resetFirst) = 0;                                      // 48
    virtual int32_t GetAttrBlockValues(int32_t pos, uint16_t key, uint16_t* values, int32_t* count) = 0;  // 49
    virtual int32_t SetParaAttrValues(int32_t index, uint16_t key, int32_t valueCount, const uint16_t* values,
                                      int32_t* length) = 0;                                        // 50
    virtual int32_t DeleteAttrBlock(int32_t pos) = 0;                                              // 51
    virtual int32_t RemoveAttrBlockKey(int32_t pos, uint16_t key) = 0;                             // 52
    virtual int32_t GetAttrBlockRecord(int32_t pos, SgmlParaAttrs* out) = 0;                       // 53
    virtual int32_t InsertFieldWithParams(int32_t pos, const SgmlFieldDesc* field, int32_t paramCount,
                                          const SgmlParamDesc* params) = 0;                        // 54
    virtual int32_t AppendFieldWithParams(const SgmlFieldDesc* field, int32_t paramCount,
                                          const SgmlParamDesc* params) = 0;                        // 55
    virtual int32_t DeleteField(int32_t pos) = 0;                                                  // 56
    virtual int32_t StripField(int32_t pos) = 0;                                                   // 57
    virtual int32_t GetFieldInfo(int32_t pos, SgmlFieldInfo* out) = 0;                             // 58
    virtual int32_t SetFieldPart(int32_t pos, uint16_t part, int32_t n, const void* value) = 0;    // 59
    virtual int32_t GetParamValue(int32_t pos, int32_t key, SgmlParamDesc* out) = 0;               // 60
    virtual int32_t InsertParamFirst(int32_t fieldPos, const SgmlParamDesc* param) = 0;            // 61
    virtual int32_t InsertParamLast(int32_t fieldPos, const SgmlParamDesc* param) = 0;             // 62
    virtual int32_t InsertParamAfter(int32_t fieldPos, int32_t n, const SgmlParamDesc* param) = 0;  // 63
    virtual int32_t DeleteParam(int32_t fieldPos, int32_t key) = 0;                                // 64
    virtual int32_t InsertFieldItem(int32_t pos, const SgmlFieldDesc* field) = 0;                  // 65
    virtual int32_t AppendFieldItem(const SgmlFieldDesc* field) = 0;                               // 66
    virtual int32_t InsertFieldItemAtCaret(const SgmlFieldDesc* field) = 0;                        // 67
    virtual int32_t AppendParamItem(const SgmlParamDesc* param) = 0;                               // 68
    virtual int32_t InsertParamItemAtCaret(const SgmlParamDesc* param) = 0;                        // 69
    virtual int32_t InsertParamItem(int32_t pos, const SgmlParamDesc* param) = 0;                  // 70
    virtual int32_t AppendEndMark() = 0;                                                           // 71
    virtual int32_t InsertEndMarkAtCaret() = 0;                                                    // 72
    virtual int32_t InsertEndMark(int32_t pos) = 0;                                                // 73
    virtual int32_t IsFieldAt(int32_t pos) = 0;                                                    // 74
    virtual uint16_t GetFieldKind(int32_t pos) = 0;                                                // 75
    virtual int32_t GetFieldCodeLength(int32_t pos) = 0;                                           // 76
    virtual int32_t GetParamTextLength(int32_t pos, int32_t key) = 0;                              // 77
    virtual int32_t GetParamText(int32_t pos, int32_t key, char16_t* buffer) = 0;                  // 78
    virtual int32_t NextFieldAt(int32_t* pos, int32_t end) = 0;                                    // 79
    virtual int32_t FindFieldOfKind(int32_t* pos, int32_t* end, int32_t kind) = 0;                 // 80
    virtual int32_t FindPreviousFieldOfKind(int32_t* pos, int32_t kind) = 0;                       // 81
    virtual int32_t SkipFieldAndParams(int32_t pos) = 0;                                           // 82
    virtual int32_t FindParam(int32_t pos, int32_t key) = 0;                                       // 83
    virtual int32_t GetFieldDataLength(int32_t pos) = 0;                                           // 84
    virtual int32_t GetFieldData(int32_t pos, char16_t* buffer) = 0;                               // 85
    virtual int32_t SetParam(int32_t fieldPos, int32_t key, int32_t value, int32_t textLength, const char16_t* text,
                             const SgmlCharRecord* record, int32_t extra1, int32_t extra2) = 0;    // 86
    virtual int32_t InsertPageStyleMark(int32_t pos, int32_t styleId, int32_t* count) = 0;        // 87
    virtual int32_t DeletePageStyleMark(int32_t pos) = 0;                                          // 88
    virtual int32_t InsertPageStyleMarkByName(int32_t pos, const char16_t* name, int32_t* count) = 0;  // 89
    virtual int32_t AppendPageStyleMarkByName(const char16_t* name, int32_t* inserted) = 0;       // 90
    virtual int32_t RemovePageStyleMark(int32_t pos) = 0;                                          // 91
    virtual int32_t GetDefaultPageStyle(SgmlPageStyleRecord* out) = 0;                             // 92
    virtual int32_t DefinePageStyle(const SgmlPageStyleRecord* record, const char16_t* name, int32_t extra1,
                                    int32_t extra2) = 0;                                           // 93
    virtual int32_t DeletePageStyleById(int32_t id) = 0;                                           // 94
    virtual int32_t DeletePageStyleByName(const char16_t* name) = 0;                               // 95
    virtual int32_t RenamePageStyle(const char16_t* name, const char16_t* newName) = 0;            // 96
    virtual int32_t ModifyPageStyleById(int32_t id, const SgmlPageStyleRecord* record) = 0;        // 97
    virtual int32_t ModifyPageStyleByName(const char16_t* name, const SgmlPageStyleRecord* record) = 0;  // 98

protected:
    ~ISGMLOpen() = default;
};

class ISGMLLibrary : public IUnknown {
public:
    // The document's callback interface, whose reference the library takes over (null: the
    // library lets go of the one it holds).
    virtual void SetOpen(ISGMLOpen* open) = 0;  // 3
    virtual void Reserved4() = 0;               // 4
    // The library's automation object with one reference for the caller (kind 1), or null.
    virtual IUnknown* GetAutomationObject(int32_t kind) = 0;  // 5
    virtual void Reserved6() = 0;                             // 6
    // A tag pair went in at [start, end): an offset that the caret placement adds.
    virtual int32_t OnElementInserted(int32_t start, int32_t end, int32_t kind) = 0;  // 7
    virtual int32_t OnCaretMoved() = 0;                                               // 8
    // The tag list: its item count (negative: an error) and its kind (1 or 2).
    virtual int32_t GetTagListInfo(int16_t* kind) = 0;                                      // 9
    virtual int32_t GetTagListItem(int32_t index) = 0;                                      // 10
    virtual int32_t GetTagListNumber(int32_t index) = 0;                                    // 11
    virtual int32_t ConvertTagListItem(int32_t value, int32_t* first, int32_t* second) = 0;  // 12
    // Where the library wants the caret: a character index, negative for none.
    virtual int32_t GetJumpPosition() = 0;  // 13

protected:
    ~ISGMLLibrary() = default;
};

// Registers the stand-in library under the ProgID with the process's class registry, or
// removes it again.
[[nodiscard]] HRESULT RegisterSgmlLibraryStandIn();
[[nodiscard]] HRESULT UnregisterSgmlLibraryStandIn();
// How many stand-in libraries live, and how many of them hold a callback.
uint32_t CountSgmlLibraryStandIns();
uint32_t CountSgmlLibraryCallbacks();

}  // namespace plat
