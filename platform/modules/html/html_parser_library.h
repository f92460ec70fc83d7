#pragma once
// The HTML parser library "vlhp.dll": our own module over gumbo. It reads a page once and lays
// it out as three data blocks (html_model_records.h) for the document model. Entries, bound by
// name, arguments and results machine words:
//
//   HP_InitializeParser ()                        a new parser's handle; 0 when memory runs out
//   HP_TerminateParser (parser)                   frees the parser and its parse; 1, 0 for an
//                                                 unknown handle
//   HP_SetRuleFile (parser, path)                 reads the rule file at path (zero-terminated
//                                                 UTF-16; html_parser_rules.h says its form);
//                                                 1, or 0 with the rules unchanged when the
//                                                 file cannot be read or is not valid
//   HP_CheckHtmlType (parser, source, int32_t* type)
//                                                 1 and *type kHtmlTypePage or kHtmlTypeFrameSet
//                                                 for a page; 0 and *type 0 for text that is no
//                                                 HTML (no element markup the tree builder knows,
//                                                 no document type: plain text with a stray '<')
//   HP_ParseHtml (parser, source)                 parses the page (zero-terminated UTF-16, at
//                                                 most kMaxHtmlSourceUnits units) in place of
//                                                 any earlier parse; 1, or 0 without rules, for
//                                                 a source without its terminator within the
//                                                 bound, or when memory runs out. A source just
//                                                 checked with HP_CheckHtmlType is not read twice.
//   HP_ChangeBlock (parser, block)                selects kHeadBlock, kBodyAttributesBlock or
//                                                 kBodyTextBlock; 1, 0 for another value
//   HP_GetHtmlData (parser, HtmlDataBlock* data)  copies the selected block of the parse into
//                                                 *data: the text on the C heap (std::malloc,
//                                                 zero-terminated; null when the block has
//                                                 none) and in tagData[0] a new tag-data handle
//                                                 of its HtmlTagStreamDatum. Both are the
//                                                 receiver's. 1, or 0 and *data cleared without
//                                                 a parse or a selected block, or out of memory
//   HP_DeleteContents (parser)                    drops the parse; what was handed out stays;
//                                                 1, 0 for an unknown handle
//   HP_MakeHtmlEx (parser, head, bodyAttributes, body, char16_t** text, int32_t* length)
//                                                 the page of the model's three blocks
//                                                 (html_page_assembler.h) as a C-heap UTF-16
//                                                 text the caller frees; 1, or 0 and a null text
//   HP_MakePartHtml (parser, body, char16_t** text, int32_t* length)
//                                                 the same of the body's markup alone
//
// The installed rule file (kInstalledParserRuleFile) is the one the control's registration
// names in the HTML options.

#include <cstddef>
#include <string_view>

#include "platform/modules/module_table.h"

namespace plat::html {

inline constexpr std::string_view kParserLibraryName = "vlhp.dll";
inline constexpr size_t kMaxHtmlSourceUnits = size_t{32} << 20;
inline constexpr size_t kMaxRuleFilePathUnits = 32 * 1024;

// The path of the rule file installed with the library.
[[nodiscard]] std::u16string_view InstalledParserRuleFile();

// Registers the module in the table unless a module of that name is there already; true when
// the name can be loaded afterwards.
[[nodiscard]] bool EnsureParserLibraryRegistered(ModuleTable& table);

}  // namespace plat::html
