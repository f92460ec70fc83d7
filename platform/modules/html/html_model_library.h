#pragma once
// The HTML document model library "zirev32.dll": our own module that builds a document model
// from the parser's three data blocks (html_model_builder.h says what the elements become) and
// answers the import's queries in the positions of the document's text as the caller's edits
// left it (html_position_map.h). Entries, bound by name; `model` is a handle of HteInitialize;
// a bad handle, type or pointer answers 0 (or -1 where -1 is the "none" answer) and changes
// nothing. Out texts (char16_t**) are C-heap UTF-16 copies the caller frees with std::free; a
// null out pointer is refused.
//
// Life and input
//   HteInitialize ()                          -> a new model's handle, 0 when none is made
//   HteTerminate (model)                      -> 1; frees the model and every tag-data handle
//                                                it handed out that is still held
//   HteSetupDocument (model, 1, const HtmlDataBlock* head, bodyAttributes, body)
//                                             -> 1 with the model rebuilt; 0 for another mode
//                                                or a body text too long to map. The blocks stay
//                                                the caller's.
//   HteGlobalFreeTagUniqueDataALL (handle)    -> 1 when the tag-data handle was held and is
//                                                released with all its data
// Position bookkeeping (position, count in units of the current text)
//   HteInsertText (model, position, count, kind)   kind 1 text, 2 placeholder, 3 list number
//   HteDeleteText (model, position, count)
//   HteInsertRow (model, position, count)     the row that replaces a converted table: an
//                                             insertion that joins the text before it
//   -> 1, or 0 with nothing changed for a range outside the text. A query at an inserted unit
//      answers as the original unit after it (HteInsertRow's units and units appended at the
//      end of the text: the unit before them).
// Paragraphs and characters (position: a unit of the current text)
//   HteGetParaStyle (model, position, HtmlParaInfo*)    the paragraph holding the unit
//   HteIsParaInnerTable (model, position)               1 inside a table
//   HteGetCharStyle (model, position, HtmlCharStyle*)
//   HteGetCharSize (model, position, int32_t* size)     HTML size 1-7, 0 none
//   HteGetCharColor (model, position, int32_t* colour)  0x00BBGGRR, -1 none
//   HteGetCharFontFaceName (model, position, char16_t** faces)  null when none
//   HteGetExtractCharAttr (model, position, HtmlCharRecord*)    all four; faces C-heap or null
//   -> 1, 0 for a position outside the text
//   HteGetCharRunLast (model, position)  -> the last position of the current text that answers
//       the queries above as position does (the end of its run of equal attributes), at least
//       position; -1 for a position outside the text
// Links
//   HteGetHyperLinkCount (model)              -> links, in text order
//   HteGetHyperLinkData (model, index, int32_t* start, int32_t* last, char16_t** target,
//       char16_t** frameTarget, char16_t** base)  -> 1; the text [start, last]; frame target
//       and base null when the link has none (the base is the head's BASE HREF)
//   HteGetSolidHyperLinkData (model, position, char16_t** url, char16_t** target,
//       char16_t** base)                      -> 1 when the unit at position lies in a link
// Solids (type: an HtmlSolidRecord type; the list of a type runs in text order)
//   HteGetSolidCount (model, type)            -> solids of the type not removed
//   HteGetSolidStartDP (model, type, 0)       -> position of the first one, -1 none
//   HteGetSolid (model, type, 0, HtmlSolidRecord*, uint32_t* handle) -> 1 with the first one's
//       record; its texts belong to the tag-data handle (valid until it is released or the
//       model ends)
//   HteRemoveSolid (model, type, 0)           -> 1 when the first one was removed
//   HteDoesHaveClickableMapData (model, 2, position)  -> 1 when the picture there has a map
//   HteGetClickableMapData (model, 2, position, HtmlMapData**, uint32_t* handle) -> 1 with the
//       map as the handle holds it (areas in page order)
// Tables
//   HteGetTableCount (model)                  -> tables with units left
//   HteGetTableData (model, 0, uint32_t* handle, int32_t* start, int32_t* end) -> 1 with the
//       first table with units left: the handle holds an HtmlTableDatum (html_table_datum.h) whose cell texts
//       count from start; the table's text is [start, end]. Deleting that range (the reader's
//       conversion) makes the next table the first.
// Document information
//   HteGetTitleText (model, char16_t**), HteGetKeyWords (model, char16_t**) -> 1 when present
//   HteGetBackColor (model), HteGetTextColor (model)  -> BODY BGCOLOR / TEXT, -1 none
//   HteGetBackImage (model, char16_t** url, char16_t** base) -> 1 when BODY has BACKGROUND
//   HteGetHtmlExpressPageWidth (model)        -> the widest WIDTH in pixels of a TABLE or IMG,
//                                                0 none
//   HteGetHTB (model, HtmlDataBlock*, HtmlDataBlock*, HtmlDataBlock*) -> 1 with copies of the
//       head and body-attribute blocks (C-heap texts, new tag-data handles: the caller's) and
//       an empty third block: the export makes the body anew
// The export's entries (html_model_maker.h). A model set up without a body text (a new one, or
// one set up from the blocks of an earlier import, whose title and keywords it then writes
// where the export gives none) keeps what the export describes; HteInsertText and HteDeleteText
// move those ranges. Ranges are inclusive [first, last]; texts are zero-terminated UTF-16 the
// model copies.
//   HteSetParaStyle (model, first, last, const HtmlParaRecord*)
//   HteSetCharStyle (model, first, last, const HtmlCharStyle*)
//   HteSetCharColor (model, first, last, 0x00BBGGRR)      HteSetCharSize (model, first, last, 1-7)
//   HteSetCharFontFaceName (model, first, last, face)     HteSetHyperLink (model, first, last,
//                                                           url, target or null)
//   HteSetNonCharRange (model, first, last)   units written as fillers 1
//   HteAddSolid (model, position, type, const HtmlSolidRecord*)  the record's texts copied
//   HteIndependentSolid (model, position, type, 10/5/11)  the last such solid there in a block
//                                                         of its own
//   HteSetClickableMapData (model, position, const HtmlMapData*)  the map of the picture there
//   HteFreeTagData (type, HtmlSolidRecord* of the C heap, 1)  frees it (flag 1: with its texts)
//   HteSetTitleText / HteSetKeyWords / HteSetBackImage (model, text)
//   HteSetBackColor / HteSetTextColor (model, 0x00BBGGRR or -1)
//   HteSetCharSet (model, 0 default, 1 Shift_JIS, 2 JIS, 3 EUC, 4 Unicode)  the META charset
//   HteInitValueForMake ()                    resets the numbering of generated map names
//   HteMakeHTML (model, text, length, width, HtmlDataBlock* head, bodyAttributes, body)
//       -> 1 with the three blocks' markup (C-heap texts, no tag data) for HP_MakeHtmlEx
//   -> 1, 0 for a bad handle, pointer, range or value (nothing kept then)

#include <string_view>

#include "platform/modules/module_table.h"

namespace plat {

inline constexpr std::string_view kHtmlModelLibraryName = "zirev32.dll";

// Registers the module in the table unless a module of that name is there already; true when
// the name can be loaded afterwards.
[[nodiscard]] bool EnsureHtmlModelLibraryRegistered(ModuleTable& table);

}  // namespace plat
