/*
 * Gives the SGML library a set of calls by which it edits the open document without touching the
 * document's own classes. A slot that works on the text builds a CSgmlBody from this object, gets
 * the caret, the editor or the field access from it, and turns the outcome into a count or a
 * result code. Small slots are steps of larger ones: InsertTagPair goes through InsertAtCaret to
 * InsertAt, then lays out again and sets the caret. Some slots call back into the library through
 * the owner, for the tag list, a jump position or a caret offset. Tag list lookups need an earlier
 * LoadTagList, which fills a map the owner keeps.
 */
#pragma once
// The document's callback object that the SGML library is handed when it connects (interface
// ISGMLOpen, platform/com/sgml_library.h): through its slots the library reads and changes the
// body text and its character records, the page-style marks, the caret and the SGML mode. It
// keeps nothing between calls but its owner (the SGML object), which clears it (DetachOwner)
// before it goes; every slot finds the control's current document, caret and text anew.
//
// Every position, count and buffer the library passes is checked against the text before
// anything is read or changed: a bad one gives the slot's error (-3 where the slot reports a
// refusal, 0 for the slots that answer a count) and changes nothing. A slot whose work this
// control does not do answers kNotBuilt and changes nothing.

#include <cstdint>

#include "platform/base/cmd_target.h"
#include "platform/com/sgml_library.h"

namespace vlk {

class CSGMLControl;
class CSgmlBody;

class CSGMLOpen final : public plat::CCmdTarget, public plat::ISGMLOpen {
public:
    // Results shared by the slots.
    static constexpr int32_t kDone = 0;
    // The field insertions also give this for a position outside the text or a null descriptor,
    // where the slots that edit an existing field give kRefused. GetTagListEntry answers the same
    // number, -1, for a key that is not in the list.
    static constexpr int32_t kNotDone = -1;  // out of memory, or the step could not be made
    // Loading a document from memory answers this for running out of memory too, so the code alone
    // does not tell a bad block from a lack of memory.
    static constexpr int32_t kRefused = -3;  // the document refused, or an argument was bad
    // The cast makes the HRESULT a negative 32-bit number, so a library that only tests for a
    // result below zero takes it as a failure.
    static constexpr int32_t kNotBuilt = static_cast<int32_t>(plat::E_NOTIMPL);

    // A page-style mark: 12 units, then the line feed that ends its paragraph.
    static constexpr int32_t kPageStyleMarkUnits = 12;

    CSGMLOpen();
    ~CSGMLOpen() override;
    // The object is reference counted and known to the library by its address; a copy would have a
    // count of its own and a second pointer to the owner that DetachOwner on the first would not
    // clear.
    CSGMLOpen(const CSGMLOpen&) = delete;
    CSGMLOpen& operator=(const CSGMLOpen&) = delete;

    // The pointer is borrowed and adds no reference to the owner, so the owner has to call
    // DetachOwner before it is destroyed.
    void SetOwner(CSGMLControl* owner) { owner_ = owner; }
    // The library may still hold a reference after this. The slots that use the owner test it for
    // null on each call: LoadTagList then answers kNotDone, GetTagListEntry -1 and
    // JumpToLibraryPosition 0.
    void DetachOwner() { owner_ = nullptr; }

    // For the document's IDocument interface the document answers; otherwise the object's own
    // interfaces (IUnknown, ISGMLOpen).
    [[nodiscard]] plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override;
    // Both calls pass to the count in the base class, so a reference taken through the interface
    // and one taken by the control's own code act on one object lifetime.
    uint32_t AddRef() override { return ExternalAddRef(); }
    uint32_t Release() override { return ExternalRelease(); }

    // The number after each slot is its place in the interface, with 0 to 2 taken by the three
    // IUnknown methods. The order comes from ISGMLOpen, so moving a line here does not move the
    // slot, while changing a signature breaks the override.
    void GetDefaultCharAttr(plat::SgmlCharRecord* out) override;  // 3
    int32_t GetFontId(int32_t selector, const char16_t* name, int32_t bold, int32_t italic,
                      uint16_t* fontId) override;                        // 4
    uint32_t MapLoadResult(uint32_t resultKind) override;                // 5
    uint32_t GetResultMessageCode(uint32_t resultKind) override;         // 6
    // Does nothing, and reports nothing, when the document has no SGML file object or that object
    // has no converter.
    void SetConversionValue(int32_t value) override;                     // 7
    // The first two arguments are ignored. A kind of 1 or 2 gets kNotBuilt; another kind gets the
    // general failure code of the file results, so the two answers tell a known kind from an
    // unknown one.
    int32_t RunConversion(int32_t a, int32_t b, int32_t kind) override;  // 8
    int32_t GetConversionStatus() override;                              // 9
    int32_t EndConversion() override;                                    // 10
    // The bytes are copied out and the block unlocked before loading starts; the slot does not
    // free the block. After a successful load the panes are reset and the view is laid out again,
    // so positions the library held from the old text no longer apply.
    int32_t LoadFromGlobalMemory(plat::GlobalHandle block) override;     // 11
    int32_t Reserved1() override;                                        // 12
    int32_t RefreshPanes() override;                                     // 13
    // With a null end only the start text goes in and the caret lands behind it. With an end and
    // no selected range, start, a space and end go in as one run: at caret 10 with lengths 3 and 4
    // that is 8 units, the library is told of 10 and 14, and the caret goes to 13 plus the offset
    // the library answers.
    int32_t InsertTagPair(int32_t kind, const char16_t* start, int32_t startLength, const char16_t* end,
                          int32_t endLength) override;                                                     // 14
    // The caret index is read before the insertion and set to that index plus the units inserted,
    // so the result does not depend on whether the insertion itself moved the caret.
    int32_t InsertTextAtCaret(const char16_t* text, int32_t n) override;                                   // 15
    // Answers 1 only when the library, asked after the move, returns 0; without an editor or a
    // library the answer is 0.
    int32_t MoveCaretAndAsk() override;                                                                    // 16
    // Empties the old list first, so a failure leaves no stale entries. For a list of kind 1,
    // items numbered 1000 or more take the first keys: numbers 5, 1000, 7, 1200 get the keys 2, 0,
    // 3, 1. A kind other than 1 or 2 leaves the list empty and still answers kDone.
    int32_t LoadTagList() override;                                                                        // 17
    int32_t GoToText(uint16_t textId) override;                                                            // 18
    // Looks only in the map LoadTagList filled and does not ask the library again. Keys outside 0
    // to 65535 answer -1 before the 16-bit cast could fold them onto another entry.
    int32_t GetTagListEntry(int32_t key) override;                                                         // 19
    int32_t PreviousTag() override;                                                                        // 20
    int32_t NextTag() override;                                                                            // 21
    int32_t JumpToLibraryPosition() override;                                                              // 22
    int32_t GetTextLength() override;                                                                      // 23
    int32_t GetCaretIndex() override;                                                                      // 24
    void SetCaretIndex(int32_t index) override;                                                            // 25
    void Relayout(int32_t redraw) override;                                                                // 26
    int16_t GetSGMLMode() override;                                                                        // 27
    void SetSGMLMode(int16_t mode) override;                                                               // 28
    int32_t GetGroupRange(int32_t index, int32_t* start, int32_t* end) override;                           // 29
    int32_t GetParaStart(int32_t index) override;                                                          // 30
    int32_t GetParaIndexInPage(int32_t index) override;                                                    // 31
    int32_t RemoveAllPageStyleMarks() override;                                                            // 32
    int32_t Reserved2() override;                                                                          // 33
    int32_t StripParaAttrBlocks() override;                                                                // 34
    int32_t ResetAllCharAttrs() override;                                                                  // 35
    int32_t GetChars(int32_t pos, int32_t n, char16_t* buffer, int32_t* count) override;                   // 36
    int32_t GetCharAttrs(int32_t pos, int32_t n, plat::SgmlCharRecord* records, int32_t* count) override;  // 37
    int32_t GetCharsAndAttrs(int32_t pos, int32_t n, char16_t* text, plat::SgmlCharRecord* records,
                             int32_t* count) override;                                                  // 38
    // *index receives the caret's position before the insertion, and only when something went in;
    // a caller that reads it after a result of 0 sees its own old value.
    int32_t InsertAtCaret(int32_t n, const char16_t* text, int32_t relayout, int32_t* index) override;  // 39
    int32_t InsertAt(int32_t pos, int32_t n, const char16_t* text, int32_t relayout) override;          // 40
    int32_t InsertWithAttr(int32_t pos, int32_t n, const char16_t* text,
                           const plat::SgmlCharRecord* record) override;                                   // 41
    int32_t AppendChars(int32_t n, const char16_t* text) override;                                         // 42
    int32_t AppendWithAttr(int32_t n, const char16_t* text, const plat::SgmlCharRecord* record) override;  // 43
    int32_t DeleteChars(int32_t pos, int32_t n) override;                                                  // 44
    int32_t ResetCharAttrs(int32_t pos, int32_t n) override;                                               // 45
    int32_t SetChars(int32_t pos, int32_t n, const char16_t* text) override;                               // 46
    int32_t SetCharFonts(int32_t pos, int32_t n, const plat::SgmlCharRecord* record, const plat::SgmlFontPair* fonts,
                         int32_t resetFirst) override;  // 47
    int32_t SetCharsWithAttr(int32_t pos, int32_t n, const char16_t* text, const plat::SgmlCharRecord* record,
                             int32_t resetFirst) override;                                             // 48
    int32_t GetAttrBlockValues(int32_t pos, uint16_t key, uint16_t* values, int32_t* count) override;  // 49
    int32_t SetParaAttrValues(int32_t index, uint16_t key, int32_t valueCount, const uint16_t* values,
                              int32_t* length) override;                         // 50
    int32_t DeleteAttrBlock(int32_t pos) override;                               // 51
    int32_t RemoveAttrBlockKey(int32_t pos, uint16_t key) override;              // 52
    int32_t GetAttrBlockRecord(int32_t pos, plat::SgmlParaAttrs* out) override;  // 53
    int32_t InsertFieldWithParams(int32_t pos, const plat::SgmlFieldDesc* field, int32_t paramCount,
                                  const plat::SgmlParamDesc* params) override;  // 54
    // Works on the body even when the caret is in another text, unlike InsertFieldWithParams,
    // whose position counts in the caret's text.
    int32_t AppendFieldWithParams(const plat::SgmlFieldDesc* field, int32_t paramCount,
                                  const plat::SgmlParamDesc* params) override;                         // 55
    int32_t DeleteField(int32_t pos) override;                                                         // 56
    int32_t StripField(int32_t pos) override;                                                          // 57
    int32_t GetFieldInfo(int32_t pos, plat::SgmlFieldInfo* out) override;                              // 58
    // `part` decides how `value` is read: part 1 as a 16-bit number, parts 2 and 3 as 32-bit
    // numbers, part 4 as n text units. n matters for part 4 alone.
    int32_t SetFieldPart(int32_t pos, uint16_t part, int32_t n, const void* value) override;           // 59
    int32_t GetParamValue(int32_t pos, int32_t key, plat::SgmlParamDesc* out) override;                // 60
    int32_t InsertParamFirst(int32_t fieldPos, const plat::SgmlParamDesc* param) override;             // 61
    int32_t InsertParamLast(int32_t fieldPos, const plat::SgmlParamDesc* param) override;              // 62
    int32_t InsertParamAfter(int32_t fieldPos, int32_t n, const plat::SgmlParamDesc* param) override;  // 63
    int32_t DeleteParam(int32_t fieldPos, int32_t key) override;                                       // 64
    int32_t InsertFieldItem(int32_t pos, const plat::SgmlFieldDesc* field) override;                   // 65
    int32_t AppendFieldItem(const plat::SgmlFieldDesc* field) override;                                // 66
    int32_t InsertFieldItemAtCaret(const plat::SgmlFieldDesc* field) override;                         // 67
    int32_t AppendParamItem(const plat::SgmlParamDesc* param) override;                                // 68
    int32_t InsertParamItemAtCaret(const plat::SgmlParamDesc* param) override;                         // 69
    int32_t InsertParamItem(int32_t pos, const plat::SgmlParamDesc* param) override;                   // 70
    int32_t AppendEndMark() override;                                                                  // 71
    int32_t InsertEndMarkAtCaret() override;                                                           // 72
    int32_t InsertEndMark(int32_t pos) override;                                                       // 73
    int32_t IsFieldAt(int32_t pos) override;                                                           // 74
    uint16_t GetFieldKind(int32_t pos) override;                                                       // 75
    int32_t GetFieldCodeLength(int32_t pos) override;                                                  // 76
    int32_t GetParamTextLength(int32_t pos, int32_t key) override;                                     // 77
    // The buffer needs one unit more than GetParamTextLength reports for the same position and
    // key, as the slot is given no size to check.
    int32_t GetParamText(int32_t pos, int32_t key, char16_t* buffer) override;                         // 78
    int32_t NextFieldAt(int32_t* pos, int32_t end) override;                                           // 79
    int32_t FindFieldOfKind(int32_t* pos, int32_t* end, int32_t kind) override;                        // 80
    int32_t FindPreviousFieldOfKind(int32_t* pos, int32_t kind) override;                              // 81
    int32_t SkipFieldAndParams(int32_t pos) override;                                                  // 82
    int32_t FindParam(int32_t pos, int32_t key) override;                                              // 83
    int32_t GetFieldDataLength(int32_t pos) override;                                                  // 84
    int32_t GetFieldData(int32_t pos, char16_t* buffer) override;                                      // 85
    // The two extra arguments are accepted to fit the interface and ignored.
    int32_t SetParam(int32_t fieldPos, int32_t key, int32_t value, int32_t textLength, const char16_t* text,
                     const plat::SgmlCharRecord* record, int32_t extra1, int32_t extra2) override;  // 86
    int32_t InsertPageStyleMark(int32_t pos, int32_t styleId, int32_t* count) override;             // 87
    int32_t DeletePageStyleMark(int32_t pos) override;                                              // 88
    int32_t InsertPageStyleMarkByName(int32_t pos, const char16_t* name, int32_t* count) override;  // 89
    int32_t AppendPageStyleMarkByName(const char16_t* name, int32_t* inserted) override;            // 90
    int32_t RemovePageStyleMark(int32_t pos) override;                                              // 91
    int32_t GetDefaultPageStyle(plat::SgmlPageStyleRecord* out) override;                           // 92
    int32_t DefinePageStyle(const plat::SgmlPageStyleRecord* record, const char16_t* name, int32_t extra1,
                            int32_t extra2) override;                                                       // 93
    int32_t DeletePageStyleById(int32_t id) override;                                                       // 94
    int32_t DeletePageStyleByName(const char16_t* name) override;                                           // 95
    int32_t RenamePageStyle(const char16_t* name, const char16_t* newName) override;                        // 96
    int32_t ModifyPageStyleById(int32_t id, const plat::SgmlPageStyleRecord* record) override;              // 97
    int32_t ModifyPageStyleByName(const char16_t* name, const plat::SgmlPageStyleRecord* record) override;  // 98

protected:
    const plat::InterfaceMap& GetInterfaceMap() const override;

private:
    // The owner pointer has no public reader, so the helper that finds the document from this
    // object needs access to its private part.
    friend class CSgmlBody;

    // The tag pair around each selected range of the body (characters or words): the end text
    // first, then the start text, each pair reported to the library; the last range becomes
    // the caret's again. The units inserted.
    int32_t WrapRanges(int32_t kind, const char16_t* start, int32_t startLength, const char16_t* end,
                       int32_t endLength);

    // Borrowed, null until SetOwner and again after DetachOwner, so each use has to test it first.
    CSGMLControl* owner_ = nullptr;
};

}  // namespace vlk
