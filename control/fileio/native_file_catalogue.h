#pragma once
// The names of a native document's root storage: the catalogue of the elements that the engine
// owns, in the order of its list of own names, and the constant table of descriptors from which
// the document creates its stamped streams and storages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "control/fileio/doc_element_info.h"

namespace vlk {

// The names that the document's own save and load sequence uses directly.
namespace native_name {
inline constexpr char kDocumentText[] = "DocumentText";
inline constexpr char kDocumentTextPositionTables[] = "DocumentTextPositionTables";
inline constexpr char kFootnote[] = "Footnote";
inline constexpr char kFootnotePositionTables[] = "FootnotePositionTables";
inline constexpr char kMarkTag[] = "MarkTag";
inline constexpr char kAbstractRange[] = "AbstractRange";
inline constexpr char kAbstractLevel[] = "AbstractLevel";
}  // namespace native_name

enum class NativeElementKind : uint8_t { kStream, kStorage };

// What the carry-over of foreign elements does with an own name.
enum class CarryOver : uint8_t {
    kNever,      // the engine writes it itself, or nothing may keep it (reserved names, the layout
                 // marks, which describe a pagination that later edits make stale)
    kUntilRead,  // no table reads or writes it yet: the copy a whole load kept is written back by
                 // every save, and any other copy in the target goes (CForeignElements); a name
                 // whose table comes to read it becomes kNever
};

struct NativeElement {
    const char* name;
    NativeElementKind kind;
    CarryOver carryOver;
};

inline constexpr size_t kOwnElementCount = 47;

// The list of own names, in order.
inline constexpr std::array<NativeElement, kOwnElementCount> kOwnElements{{
    {native_name::kDocumentText, NativeElementKind::kStream, CarryOver::kNever},
    {native_name::kDocumentTextPositionTables, NativeElementKind::kStream, CarryOver::kNever},
    {"DocumentViewStyles", NativeElementKind::kStream, CarryOver::kNever},
    {"DocumentEditStyles", NativeElementKind::kStream, CarryOver::kNever},
    {"Font", NativeElementKind::kStream, CarryOver::kNever},
    {"Header", NativeElementKind::kStream, CarryOver::kNever},
    {"PageLayoutStyle", NativeElementKind::kStream, CarryOver::kNever},
    {"PageLayoutStyleHeader", NativeElementKind::kStream, CarryOver::kNever},
    {"TextLayoutStyle", NativeElementKind::kStream, CarryOver::kNever},
    {"Frame", NativeElementKind::kStream, CarryOver::kNever},
    {"LayoutBox", NativeElementKind::kStream, CarryOver::kNever},
    {"LayoutBoxText", NativeElementKind::kStream, CarryOver::kNever},
    {"LayoutBoxTextPositionTables", NativeElementKind::kStream, CarryOver::kNever},
    {native_name::kMarkTag, NativeElementKind::kStream, CarryOver::kNever},
    {"MergeField", NativeElementKind::kStream, CarryOver::kNever},
    {"MergeFieldItemName", NativeElementKind::kStream, CarryOver::kNever},
    {"EmbedFrame", NativeElementKind::kStream, CarryOver::kNever},
    {"Figure", NativeElementKind::kStream, CarryOver::kNever},
    {"NamedRange", NativeElementKind::kStream, CarryOver::kNever},
    {"NumberingLink", NativeElementKind::kStream, CarryOver::kNever},
    {"NumberingReferenceLink", NativeElementKind::kStream, CarryOver::kNever},
    {"PageReferenceLink", NativeElementKind::kStream, CarryOver::kNever},
    {"FootnoteLink", NativeElementKind::kStream, CarryOver::kNever},
    {native_name::kFootnote, NativeElementKind::kStream, CarryOver::kNever},
    {native_name::kFootnotePositionTables, NativeElementKind::kStream, CarryOver::kNever},
    {"Note", NativeElementKind::kStream, CarryOver::kNever},
    {"Redozo-Sidenote", NativeElementKind::kStream, CarryOver::kNever},
    {"PageIndexLink", NativeElementKind::kStream, CarryOver::kNever},
    {"GroupingFileName", NativeElementKind::kStream, CarryOver::kNever},
    {"ReferenceFiles", NativeElementKind::kStream, CarryOver::kNever},
    {"MergeDataName", NativeElementKind::kStream, CarryOver::kNever},
    {"PageMark", NativeElementKind::kStream, CarryOver::kNever},
    {"PaperMark", NativeElementKind::kStream, CarryOver::kNever},
    {"LineMark", NativeElementKind::kStream, CarryOver::kNever},
    {native_name::kAbstractRange, NativeElementKind::kStream, CarryOver::kNever},
    {"VisualList", NativeElementKind::kStream, CarryOver::kUntilRead},
    {"FrameName", NativeElementKind::kStream, CarryOver::kNever},
    {native_name::kAbstractLevel, NativeElementKind::kStream, CarryOver::kNever},
    {"AutoLayout", NativeElementKind::kStream, CarryOver::kNever},
    {"HyperLink", NativeElementKind::kStream, CarryOver::kNever},
    {"HyperLinkFrame", NativeElementKind::kStream, CarryOver::kNever},
    {"Summarizer", NativeElementKind::kStream, CarryOver::kUntilRead},
    {"HtmlAdditionalData", NativeElementKind::kStream, CarryOver::kNever},
    {"Toolbox", NativeElementKind::kStorage, CarryOver::kNever},
    {"DocumentMacro", NativeElementKind::kStorage, CarryOver::kNever},
    {"FigureData", NativeElementKind::kStorage, CarryOver::kNever},
    {"EmbedItems", NativeElementKind::kStorage, CarryOver::kNever},
}};

// Names that begin with this unit are the system's own (the element-information stamps) and
// are never carried over.
inline constexpr char16_t kSystemNamePrefix = u'\u0003';

inline constexpr size_t kStreamDescriptorCount = 49;

// The descriptors of the document's elements, both version numbers 1. Some name nothing that
// the engine creates ("LayoutTextPositionTables", "MergeFieldName", "HyperLink", "ToolBox"):
// the table is kept as the file format fixes it.
inline constexpr std::array<StreamDescriptor, kStreamDescriptorCount> kStreamDescriptors{{
    {native_name::kDocumentText, {1, 1}},
    {native_name::kDocumentTextPositionTables, {1, 1}},
    {"DocumentViewStyles", {1, 1}},
    {"DocumentEditStyles", {1, 1}},
    {"Font", {1, 1}},
    {"Header", {1, 1}},
    {"PageLayoutStyle", {1, 1}},
    {"PageLayoutStyleHeader", {1, 1}},
    {"TextLayoutStyle", {1, 1}},
    {"Frame", {1, 1}},
    {"LayoutBox", {1, 1}},
    {"LayoutBoxText", {1, 1}},
    {"LayoutTextPositionTables", {1, 1}},
    {native_name::kMarkTag, {1, 1}},
    {"MergeField", {1, 1}},
    {"MergeFieldName", {1, 1}},
    {"EmbedFrame", {1, 1}},
    {"Figure", {1, 1}},
    {"NamedRange", {1, 1}},
    {"NumberingLink", {1, 1}},
    {"NumberingReferenceLink", {1, 1}},
    {"PageReferenceLink", {1, 1}},
    {"FootnoteLink", {1, 1}},
    {native_name::kFootnote, {1, 1}},
    {native_name::kFootnotePositionTables, {1, 1}},
    {"Note", {1, 1}},
    {"Redozo-Sidenote", {1, 1}},
    {"PageIndexLink", {1, 1}},
    {"GroupingFileName", {1, 1}},
    {"ReferenceFiles", {1, 1}},
    {"MergeDataName", {1, 1}},
    {"PageMark", {1, 1}},
    {"PaperMark", {1, 1}},
    {"LineMark", {1, 1}},
    {native_name::kAbstractRange, {1, 1}},
    {"VisualList", {1, 1}},
    {"FrameName", {1, 1}},
    {native_name::kAbstractLevel, {1, 1}},
    {"AutoLayout", {1, 1}},
    {"HyperLink", {1, 1}},
    {"PasteProperty", {1, 1}},
    {"HyperLinkFrame", {1, 1}},
    {"Summarizer", {1, 1}},
    {"HtmlAdditionalData", {1, 1}},
    {"DocumentMacro", {1, 1}},
    {"Macros", {1, 1}},
    {"FigureData", {1, 1}},
    {"ToolBox", {1, 1}},
    {"EmbedItems", {1, 1}},
}};

// The descriptor of an element name (exact 8-bit match); null for a name without one.
[[nodiscard]] constexpr const StreamDescriptor* FindStreamDescriptor(std::string_view name) {
    for (const StreamDescriptor& descriptor : kStreamDescriptors) {
        if (name == descriptor.name) return &descriptor;
    }
    return nullptr;
}

// Whether an element name has a descriptor; usable in static assertions.
[[nodiscard]] constexpr bool HasStreamDescriptor(std::string_view name) {
    for (const StreamDescriptor& descriptor : kStreamDescriptors) {
        if (name == descriptor.name) return true;
    }
    return false;
}

// True when the carry-over keeps an element of that name: a name that is not an own name with
// CarryOver::kNever (compared as the storage compares names, without regard to case) and does
// not begin with kSystemNamePrefix.
[[nodiscard]] bool IsCarriedOver(std::u16string_view name);

// True for an own name with CarryOver::kUntilRead (compared as the storage compares names).
[[nodiscard]] bool IsUnreadOwnName(std::u16string_view name);

}  // namespace vlk
