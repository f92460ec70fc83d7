/*
 * Builds one lookup table of RTF control words and answers queries from it. The constant lists
 * below give each word a value, and KeywordTable's constructor turns them into RtfKeyword entries,
 * then sorts them, drops repeated names and notes where each initial letter begins. FindRtfKeyword
 * creates that table on its first call and returns pointers into it, which stay valid because
 * nothing changes the table after construction. TargetOf does not use the table: it derives the
 * state a property belongs to from the order of the RtfProp enumerators.
 */
#include "control/rtf/rtf_keywords.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace vlk {

namespace {

using P = RtfProp;
using G = RtfGroup;

// A word with one number, whose meaning depends on the list. For symbols, quotes, specials, field
// parts and shape parts the number becomes the entry's index; for group words it becomes
// defaultValue, and the index holds the group.
struct Named {
    std::string_view name;
    // Must lie in 0 to 65535 where it becomes an index, since the constructor casts it to uint16_t
    // there. Group codes stay int32_t.
    int32_t value;
};

// Properties whose value is fixed by the word ("\ul" 1, "\qc" 1...) unless it carries 0.
struct FixedProperty {
    std::string_view name;
    // 0 is a real setting here, not a missing one: "ulnone" is kUnderline 0 and "ql" is kAlignment
    // 0.
    int32_t value;
    RtfProp prop;
};

// Properties that take their parameter, with the value of a bare word.
struct Property {
    std::string_view name;
    // Used only when the word comes without a number, because these entries are added with
    // useDefault false: "\fs" gives 24, "\fs20" gives 20.
    int32_t bareValue;
    RtfProp prop;
};

// Several words may share one id and then cannot be told apart by it: "scaps" arrives as kCaps
// just like "caps", and "embo" and "impr" arrive as kShadow. Bare values are in the unit of the
// word itself, so "\paperw" alone means 12240 twips, which is 8.5 inches at 1440 to the inch.
constexpr Property kProperties[] = {
    {"b", 1, P::kBold}, {"i", 1, P::kItalic}, {"caps", 1, P::kCaps}, {"scaps", 1, P::kCaps},
    {"cf", 0, P::kColour}, {"f", 0, P::kFont}, {"fs", 24, P::kSize}, {"charscalex", 100, P::kCharScaleX},
    {"shad", 1, P::kShadow}, {"embo", 1, P::kShadow}, {"impr", 1, P::kShadow}, {"outl", 1, P::kOutline},
    {"expnd", 0, P::kExpand}, {"expndtw", 0, P::kExpandTwips}, {"kerning", 1, P::kKerning},
    {"ulw", 1, P::kWordUnderline}, {"strike", 1, P::kStrike}, {"up", 6, P::kUp}, {"dn", 6, P::kDown},
    {"highlight", 0, P::kHighlight}, {"chcfpat", 0, P::kShadingColour}, {"chshdng", 0, P::kShading},
    {"v", 1, P::kHidden}, {"plain", 0, P::kPlain}, {"cs", 0, P::kCharStyle}, {"chbrdr", 0, P::kCharBorder},
    {"fi", 0, P::kFirstIndent}, {"li", 0, P::kLeftIndent}, {"ri", 0, P::kRightIndent},
    {"sb", 0, P::kSpaceBefore}, {"sa", 0, P::kSpaceAfter}, {"sl", 0, P::kLineSpacing},
    {"slmult", 0, P::kLineMultiple}, {"intbl", 0, P::kInTable}, {"par", 0, P::kParagraph},
    {"pard", 0, P::kParagraphDefault}, {"s", 0, P::kParagraphStyle}, {"deff", 0, P::kDefaultFont},
    {"line", 0, P::kLineBreak}, {"cols", 1, P::kColumns}, {"pgwsxn", 0, P::kSectionWidth},
    {"pghsxn", 0, P::kSectionHeight}, {"marglsxn", 0, P::kSectionLeft}, {"margrsxn", 0, P::kSectionRight},
    {"margtsxn", 0, P::kSectionTop}, {"margbsxn", 0, P::kSectionBottom}, {"stextflow", 0, P::kTextFlow},
    {"sect", 0, P::kSection}, {"sectd", 0, P::kSectionDefault}, {"deftab", 720, P::kDefaultTab},
    {"paperw", 12240, P::kPaperWidth}, {"paperh", 15840, P::kPaperHeight}, {"margl", 1800, P::kMarginLeft},
    {"margr", 1800, P::kMarginRight}, {"margt", 1400, P::kMarginTop}, {"margb", 1400, P::kMarginBottom},
    {"twoonone", 1, P::kTwoOnOne},
};

// Here the word itself picks the value, so many words lead to one id: "ul" sets kUnderline to 1,
// "uldb" to 7 and "ulwave" to 12. "ulw" is not among them; it has its own id, kWordUnderline, and
// takes a parameter. The dark, horizontal and vertical hatches with value 0 share the number that
// stands for no pattern of the seven numbered ones.
constexpr FixedProperty kFixedProperties[] = {
    {"ul", 1, P::kUnderline}, {"ulhair", 2, P::kUnderline}, {"ulth", 3, P::kUnderline},
    {"uld", 4, P::kUnderline}, {"uldash", 5, P::kUnderline}, {"uldb", 7, P::kUnderline},
    {"uldashd", 8, P::kUnderline}, {"uldashdd", 10, P::kUnderline}, {"ulwave", 12, P::kUnderline},
    {"ulnone", 0, P::kUnderline}, {"super", 1, P::kSuperSub}, {"sub", 2, P::kSuperSub},
    {"nosupersub", 0, P::kSuperSub}, {"accnone", 0, P::kAccent}, {"accdot", 1, P::kAccent},
    {"acccomma", 2, P::kAccent}, {"striked", 7, P::kStrikeDouble},
    // The hatch patterns, numbered as the writer numbers its cell patterns.
    {"chbgdcross", 1, P::kCharHatch}, {"chbgcross", 2, P::kCharHatch}, {"chbgdkdcross", 3, P::kCharHatch},
    {"chbgbdiag", 4, P::kCharHatch}, {"chbgfdiag", 5, P::kCharHatch}, {"chbgdkfdiag", 6, P::kCharHatch},
    {"chbgdkcross", 7, P::kCharHatch}, {"chbgdkbdiag", 0, P::kCharHatch}, {"chbgdkhoriz", 0, P::kCharHatch},
    {"chbgdkvert", 0, P::kCharHatch}, {"chbghoriz", 0, P::kCharHatch}, {"chbgvert", 0, P::kCharHatch},
    {"ql", 0, P::kAlignment}, {"qc", 1, P::kAlignment}, {"qr", 2, P::kAlignment}, {"qd", 3, P::kAlignment},
    {"qj", 4, P::kAlignment}, {"brdrt", 0, P::kParaBorder}, {"brdrb", 1, P::kParaBorder},
    {"brdrl", 2, P::kParaBorder}, {"brdrr", 3, P::kParaBorder}, {"brdrbtw", 4, P::kParaBorder},
    {"brdrbar", 5, P::kParaBorder}, {"box", 0, P::kParaBorder}, {"sbkpage", 0, P::kSectionBreak},
    {"sbknone", 1, P::kSectionBreak}, {"sbkcol", 2, P::kSectionBreak}, {"sbkeven", 3, P::kSectionBreak},
    {"sbkodd", 4, P::kSectionBreak}, {"horzsect", 0, P::kSectionDirection}, {"vertsect", 4, P::kSectionDirection},
    {"horzdoc", 0, P::kDocumentDirection}, {"vertdoc", 4, P::kDocumentDirection},
};

// Words kept by a state but used by nothing.
constexpr std::string_view kCharStored[] = {"cb", "cchs", "deleted", "lang", "ltrch", "revauth", "revdttm",
                                            "revised", "rtlch", "loch", "hich", "dbch", "chcbpat"};
// These get an id of their own, kAssociatedStored, so that TargetOf can keep them apart from the
// plain character words: "ab" must not act on the state that "b" changes.
constexpr std::string_view kAssociatedStored[] = {"ab", "acaps", "acf", "adn", "aexpnd", "af", "afs",
                                                  "ai", "alang", "aoutl", "ascaps", "ashad", "astrike",
                                                  "aul", "auld", "auldb", "aulnone", "aulw", "aup"};
// All of these share the id kParaStored, so the id alone does not say which word was read. To give
// one of them an effect, move it to kProperties or kFixedProperties with an id of its own placed
// among the paragraph ids.
constexpr std::string_view kParaStored[] = {
    "hyphpar", "keep", "keepn", "level", "ltrpar", "noline", "nowidctlpar", "pagebb", "rtlpar", "sbys",
    "subdocument", "widctlpar", "nocwrap", "nowwrap", "nooverflow", "aspalpha", "aspnum", "fahang",
    "facenter", "faroman", "favar", "fafixed", "cbpat", "cfpat", "shading", "bgbdiag", "bgcross",
    "bgdcross", "bgdkbdiag", "bgdkcross", "bgdkdcross", "bgdkfdiag", "bgdkhoriz", "bgdkvert", "bgfdiag",
    "bghoriz", "bgvert"};
// They share kSectionStored, the last of the section ids, which TargetOf uses as the upper bound
// of that state.
constexpr std::string_view kSectionStored[] = {
    "endnhere", "binfsxn", "binsxn", "ds", "sectunlocked", "colsx", "colno", "colsr", "colw", "linebetcol",
    "linemod", "linex", "linestart", "linerestart", "lineppage", "linecont", "guttersxn", "lndscpsxn",
    "titlepg", "headery", "footery", "pgnstarts", "pgncont", "pgnrestart", "pgnx", "pgny", "pgndec",
    "pgnucrm", "pgnlcrm", "pgnucltr", "pgnlcltr", "pgnhn", "pgnhnsh", "pgnhnsp", "pgnhnsc", "pgnhnsm",
    "pgnhnsn", "vertalt", "vertalb", "vertalc", "vertalj", "rtlsect", "ltrsect", "pgndecd", "pgndbnum",
    "pgndbnumd"};
// They share kDocumentStored. It lies above the section bound, so TargetOf reaches it through its
// final return.
constexpr std::string_view kDocumentStored[] = {
    "hyphhotz", "hyphconsec", "deflang", "fet", "ftnstart", "aftnstart", "psz", "gutter", "pgnstart",
    "revprop", "revbar", "hyphcaps", "hyphauto", "fracwidth", "makebackup", "defformat", "psover",
    "doctemp", "facingp", "margmirror", "landscape", "widowctrl", "linkstyles", "notabind", "wraptrsp",
    "prcolbl", "noextrasprl", "nocolbal", "cvmme", "sprstsp", "sprsspbf", "otblrul", "transmf", "swpbdr",
    "brkfrm", "sprslnsp", "subfontbysize", "truncatefont", "formprot", "allprot", "formshade", "formdisp",
    "printdata", "revprot", "revisions", "annotprot", "rtldoc", "ltrdoc", "endnotes", "enddoc", "ftntj",
    "ftnbj", "aendnotes", "aenddoc", "aftnbj", "aftntj", "ftnnar", "ftnnalc", "ftnnauc", "ftnnrlc",
    "ftnnruc", "ftnnchi", "aftnnar", "aftnnalc", "aftnnauc", "aftnnrlc", "aftnnruc", "aftnnchi",
    "ftnrstpg", "ftnrestart", "ftnrstcont", "aftnrestart", "aftnrstcont", "dghspace", "dgvspace",
    "dghorigin", "dgvorigin", "dghshow", "dgvshow", "jcompress", "jexpand", "gutterprl", "dgsnap",
    "lnongrid", "fldalt", "ftnalt"};

// The numbers are character codes that end up in the entry's index. Typographic forms are reduced
// to plain ones: "emdash" and "endash" both give 45, a hyphen, and "emspace" gives 32, a space.
// Words with 0, such as "zwj" or "chpgn", are known to the reader but insert nothing.
constexpr Named kSymbols[] = {
    {"\\", 92}, {"{", 123}, {"}", 125}, {"~", 32}, {"_", 45}, {"-", 0}, {"|", 0}, {"tab", 9},
    {"column", 11}, {"page", 12}, {"emdash", 45}, {"endash", 45}, {"emspace", 32}, {"enspace", 32},
    {"chatn", 0}, {"chdate", 0}, {"chdpa", 0}, {"chdpl", 0}, {"chftn", 0}, {"chftnsep", 0},
    {"chftnsepc", 0}, {"chpgn", 0}, {"chtime", 0}, {"ltrmark", 0}, {"qmspace", 0}, {"rtlmark", 0},
    {"sectnum", 0}, {"softcol", 0}, {"softlheight", 0}, {"softline", 0}, {"softpage", 0}, {"zwj", 0},
    {"zwnj", 0}, {"zwbo", 0}, {"zwnbo", 0}};
// Only the second byte is listed, the first being 0x81 for all of them: "ldblquote" stands for the
// bytes 0x81 0x67.
constexpr Named kQuotes[] = {{"bullet", 0x45}, {"ldblquote", 0x67}, {"lquote", 0x65}, {"rdblquote", 0x68},
                             {"rquote", 0x66}};
// The index is an RtfSpecial value, so 0 means kBinary here and not "nothing" as it does for a
// symbol.
constexpr Named kSpecials[] = {{"bin", static_cast<int32_t>(RtfSpecial::kBinary)},
                               {"'", static_cast<int32_t>(RtfSpecial::kHex)},
                               {"*", static_cast<int32_t>(RtfSpecial::kOptional)},
                               {":", static_cast<int32_t>(RtfSpecial::kColon)}};
// Mostly the words of drawing objects. They differ from kInformationWords in their kind: after one
// of these the plain text is skipped as well.
constexpr std::string_view kIgnoredWords[] = {
    "bkmkpub", "bxe", "datafield", "flddirty", "fldedit", "fldlock", "fldpriv", "ixe", "pubauto", "pxe",
    "xef", "dobxcolumn", "dobxmargin", "dobxpage", "dobymargin", "dobypage", "dobypara", "dodhgt",
    "dolock", "dpaendhol", "dpaendl", "dpaendsol", "dpaendw", "dparc", "dparcflipx", "dparcflipy",
    "dpastarthol", "dpastartl", "dpastartsol", "dpastartw", "dpcallout", "dpcoa", "dpcoaccent",
    "dpcobestfit", "dpcoborder", "dpcodabs", "dpcodbottom", "dpcodcenter", "dpcodescent", "dpcodtop",
    "dpcolength", "dpcominusx", "dpcominusy", "dpcooffset", "dpcosmarta", "dpcotdouble", "dpcotright",
    "dpcotsingle", "dpcottriple", "dpcount", "dpellipse", "dpendgroup", "dpfillbgcb", "dpfillbgcg",
    "dpfillbgcr", "dpfillbggray", "dpfillbgpal", "dpfillfgcb", "dpfillfgcg", "dpfillfgcr", "dpfillfggray",
    "dpfillfgpal", "dpfillpat", "dpgroup", "dpline", "dplinecob", "dplinecog", "dplinecor", "dplinedado",
    "dplinedadodo", "dplinedash", "dplinedot", "dplinegray", "dplinehollow", "dplinepal", "dplinesolid",
    "dplinew", "dppolycount", "dppolygon", "dppolyline", "dpptx", "dppty", "dprect", "dproundr",
    "dpshadow", "dpshadx", "dpshady", "dptxbx", "dptxbxmar", "dpx", "dpxsize", "dpy", "dpysize",
    "dptxlrtb", "dptxtbrl", "dptxbtlr", "dptxlrtbv", "dptxtbrlv"};
// The "info" destination that usually holds words such as "title" and "author" is itself listed in
// kSkippedGroups.
constexpr std::string_view kInformationWords[] = {
    "author", "buptim", "category", "comment", "company", "creatim", "doccomm", "dy", "edmins", "hr", "id",
    "keywords", "linkval", "manager", "min", "mo", "nofchars", "nofpages", "nofwords", "operator",
    "printim", "propname", "proptype", "revtim", "sec", "staticval", "subject", "title", "userprops",
    "vern", "version", "yr"};
// Numbered from 1, while the shape parts below start at 0; the two are told apart by their kind,
// not by the number.
constexpr Named kFieldParts[] = {{"fldinst", 1}, {"fldrslt", 2}};
constexpr Named kShapeParts[] = {{"shptxt", 0}, {"shpinst", 1}, {"shprslt", 2}};

// Words whose following plain text is skipped.
constexpr std::string_view kSkipTextWords[] = {
    "linkself", "pntext", "rsltbmp", "rsltmerge", "rsltpict", "rsltrtf", "rslttxt", "objalign", "objattph",
    "objautlink", "objcropb", "objcropl", "objcropr", "objcropt", "objemb", "objh", "objicemb", "objlink",
    "objlock", "objpub", "objscalex", "objscaley", "objsetsize", "objsub", "objtransy", "objupdate", "objw",
    "tc", "tcf", "tcl", "tcn"};
// Destinations whose whole group is skipped.
constexpr std::string_view kSkippedGroups[] = {
    "dibitmap", "macpict", "picbmp", "picbpp", "piccropb", "piccropl", "piccropr", "piccropt", "pich",
    "pichgoal", "picscaled", "picscalex", "picscaley", "pict", "picw", "picwgoal", "pmmetafile", "wbitmap",
    "wbmbitspixel", "wbmplanes", "wbmwidthbytes", "wmetafile", "annotation", "atnauthor", "atnicn", "atnid",
    "atnref", "atntime", "atrfend", "atrfstart", "header", "headerf", "headerl", "headerr", "footer",
    "footerf", "footerl", "footerr", "info", "bkmkcolf", "bkmkcoll", "bkmkend", "bkmkstart", "filetbl",
    "file", "fid", "fnetwork", "fosnum", "frelative", "fvaliddos", "fvalidhpfs", "fvalidmac", "fvalidntfs",
    "xe", "txe", "rxe", "object", "objclass", "objname", "objdata", "objalias", "objsect", "objtime",
    "result", "do", "dptxbxtext", "footnote", "pn", "pnacross", "pnb", "pncaps", "pncard", "pncf", "pndec",
    "pnf", "pnfs", "pnhang", "pni", "pnindent", "pnlcltr", "pnlcrm", "pnlvl", "pnlvlblt", "pnlvlbody",
    "pnlvlcont", "pnnumonce", "pnord", "pnordt", "pnprev", "pnqc", "pnql", "pnqr", "pnrestart", "pnscaps",
    "pnseclvl", "pnsp", "pnstart", "pnstrike", "pntxta", "pntxtb", "pnucltr", "pnucrm", "pnul", "pnuld",
    "pnuldb", "pnulnone", "pnulw", "pndecd", "pndbnum", "pnaiu", "pnaiud", "pniroha", "pnirohad", "pncnum",
    "pnuldash", "pnuldashd", "pnuldashdd", "pnulhair", "pnulth", "pnulwave", "docvar", "listtable",
    "listoverridetable", "revtbl",
    // Document destinations that hold text of their own.
    "nextfile", "template", "fchars", "lchars", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc",
    "aftncn"};

// Codes have a meaning only within their group: 0 is "ftnil" here, "red" in the colour table and
// "shift" in the stylesheet. The word that opens the destination has 100 in all three lists, well
// above the codes of the words inside it.
constexpr Named kFontTableWords[] = {
    {"fonttbl", 100}, {"fontfile", 5}, {"ftnil", 0}, {"fttruetype", 0}, {"fcharset", 2}, {"fprq", 3},
    {"fname", 4}, {"fontemb", 5}, {"cpg", 6}, {"falt", 8}, {"fnil", 10}, {"froman", 11}, {"fswiss", 12},
    {"fmodern", 13}, {"fscript", 14}, {"fdecor", 15}, {"ftech", 16}, {"fbidi", 17}};
// The three components are numbered in the order red, green, blue; the opening word again has 100.
constexpr Named kColourTableWords[] = {{"colortbl", 100}, {"red", 0}, {"green", 1}, {"blue", 2}};
constexpr Named kStylesheetWords[] = {{"stylesheet", 100}, {"ctrl", 1}, {"alt", 2}, {"keycode", 7}, {"fn", 3},
                                      {"additive", 4}, {"sbasedon", 5}, {"snext", 6}, {"shift", 0}};
constexpr Named kCharacterSetWords[] = {{"ansi", 0}, {"mac", 1}, {"pc", 2}, {"pca", 3}, {"rtf", 4}, {"ansicpg", 5}};
// Codes: 0 "\trowd", 1 "\cell", 2 "\row", 3 "\cellx", 4 "\trleft", 5 "\trrh", 6 "\clvmgf",
// 7 "\clvmrg", 10-13 the cell borders top, left, bottom, right; 9 read and ignored (nested
// tables are read into the cell that holds them).
constexpr Named kTableWords[] = {
    {"trowd", 0}, {"cell", 1}, {"row", 2}, {"nestcell", 9}, {"nestrow", 9}, {"cellx", 3}, {"trgaph", 9},
    {"trleft", 4}, {"trrh", 5}, {"trql", 9}, {"trqc", 9}, {"trqr", 9}, {"trhdr", 9}, {"trkeep", 9},
    {"lastrow", 9}, {"clvmgf", 6}, {"clvmrg", 7}, {"clmgf", 9}, {"clmrg", 9}, {"clbrdrt", 10},
    {"clbrdrl", 11}, {"clbrdrb", 12}, {"clbrdrr", 13}, {"clcbpat", 9}, {"clcfpat", 15}, {"clshdng", 14},
    {"clbgdcross", 21}, {"clbghoriz", 22}, {"clbgvert", 22}, {"clbgcross", 22}, {"clbgdkdcross", 23},
    {"clbgbdiag", 24}, {"clbgdkbdiag", 24}, {"clbgfdiag", 25}, {"clbgdkfdiag", 26}, {"clbgdkcross", 27},
    {"clbgdkhor", 27}, {"clbgdkvert", 27},
    {"clvertalt", 9}, {"clvertalc", 9}, {"clvertalb", 9}, {"trbrdrt", 9}, {"trbrdrl", 9}, {"trbrdrb", 9},
    {"trbrdrr", 9}, {"trbrdrh", 9}, {"trbrdrv", 9}};
// The codes fall into ranges: 151 to 153 for the alignment of a tab, 161 to 166 for its leader,
// and 170 and 171 for the words that carry a position.
constexpr Named kTabWords[] = {{"tqr", 151}, {"tqc", 152}, {"tqdec", 153}, {"tldot", 161}, {"tlhyph", 162},
                               {"tlul", 163}, {"tlth", 164}, {"tleq", 165}, {"tlmdot", 166}, {"tx", 170},
                               {"tb", 171}};
// Line styles are folded into fewer codes: "brdrs", "brdrdot" and "brdrhair" all become 41, and
// the double, triple and thick-thin styles all become 47. The last three words describe width,
// spacing and colour instead of a style.
constexpr Named kBorderWords[] = {
    {"brdrs", 41}, {"brdrdot", 41}, {"brdrhair", 41}, {"brdrth", 42}, {"brdrsh", 43}, {"brdrdash", 44},
    {"brdrdashsm", 44}, {"brdrdb", 47}, {"brdrtriple", 47}, {"brdrtnthsg", 47}, {"brdrthtnsg", 47},
    {"brdrtnthtnsg", 47}, {"brdrtnthmg", 47}, {"brdrthtnmg", 47}, {"brdrtnthtnmg", 47}, {"brdrtnthlg", 47},
    {"brdrthtnlg", 47}, {"brdrtnthtnlg", 47}, {"brdrdashd", 48}, {"brdrdashdd", 50}, {"brdrwavy", 52},
    {"brdrwavydb", 54}, {"brdrdashdotstr", 55}, {"brdremboss", 55}, {"brdrengrave", 55}, {"brdrw", 58},
    {"brsp", 60}, {"brdrcf", 70}};
// Despite the similar name these are not like the words of kCharStored or kParaStored: they become
// group words of RtfGroup::kStored with code 0, not properties, so no RtfProp and no target state
// belongs to them.
constexpr std::string_view kStoredGroupWords[] = {
    "absw", "absh", "phcol", "phmrg", "phpg", "posxl", "posxc", "posxi", "posxo", "posxr", "pvmrg", "pvpg",
    "pvpara", "posyt", "posyil", "posyb", "posyc", "abslock", "nowrap", "dxfrtext", "dfrmtxtx", "dfrmtxty",
    "dropcapli", "dropcapt", "posx", "posnegx", "posy", "posnegy", "frmtxlrtb", "frmtxtbrl", "frmtxbtlr",
    "frmtxlrtbv", "frmtxtbrlv"};
constexpr Named kUnicodeWords[] = {{"u", 0}, {"uc", 1}, {"ud", 2}, {"upr", 3}};

// Holds the merged entries and an index by initial letter. Once constructed, entries_ is sorted by
// slot and then by name, with each name present once, and Find relies on both.
class KeywordTable {
public:
    // The order of the calls decides which list wins when a name occurs in two of them: the sort
    // is stable and the removal of duplicates keeps the earlier entry. A new list therefore goes
    // behind those it must not override.
    KeywordTable() {
        for (const Property& p : kProperties) Add({p.name, p.bareValue, false, RtfKind::kProperty, Index(p.prop)});
        // The third member, true, sets useDefault, which is the only difference from the entries
        // of the loop above.
        for (const FixedProperty& p : kFixedProperties) {
            Add({p.name, p.value, true, RtfKind::kProperty, Index(p.prop)});
        }
        AddStored(kCharStored, P::kCharStored);
        AddStored(kAssociatedStored, P::kAssociatedStored);
        AddStored(kParaStored, P::kParaStored);
        AddStored(kSectionStored, P::kSectionStored);
        AddStored(kDocumentStored, P::kDocumentStored);
        // The number moves into the index and defaultValue stays 0: "tab" becomes index 9 with
        // default value 0.
        for (const Named& n : kSymbols) Add({n.name, 0, false, RtfKind::kSymbol, static_cast<uint16_t>(n.value)});
        for (const Named& n : kQuotes) Add({n.name, 0, false, RtfKind::kQuote, static_cast<uint16_t>(n.value)});
        for (const Named& n : kSpecials) Add({n.name, 0, false, RtfKind::kSpecial, static_cast<uint16_t>(n.value)});
        for (const std::string_view name : kIgnoredWords) Add({name, 0, false, RtfKind::kIgnored, 0});
        for (const std::string_view name : kInformationWords) Add({name, 0, false, RtfKind::kInformation, 0});
        for (const Named& n : kFieldParts) Add({n.name, 0, false, RtfKind::kFieldPart, static_cast<uint16_t>(n.value)});
        for (const Named& n : kShapeParts) Add({n.name, 0, false, RtfKind::kShapePart, static_cast<uint16_t>(n.value)});
        // Text-skipping words and skipped destinations differ only in their group; their code is 0
        // and carries nothing.
        for (const std::string_view name : kSkipTextWords) AddGroup(name, G::kSkipText, 0);
        for (const std::string_view name : kSkippedGroups) AddGroup(name, G::kSkip, 0);
        for (const std::string_view name : kStoredGroupWords) AddGroup(name, G::kStored, 0);
        AddGroups(kFontTableWords, G::kFontTable);
        AddGroups(kColourTableWords, G::kColourTable);
        AddGroups(kStylesheetWords, G::kStylesheet);
        AddGroups(kCharacterSetWords, G::kCharacterSet);
        // Codes 21 to 27 are the cell hatches, 20 above the matching character hatches:
        // "clbgdcross" is 21 and "chbgdcross" is 1. Cell borders run top, left, bottom, right from
        // 10, whereas the paragraph borders run top, bottom, left, right from 0.
        AddGroups(kTableWords, G::kTable);
        AddGroups(kTabWords, G::kTabs);
        AddGroups(kBorderWords, G::kBorder);
        AddGroups(kUnicodeWords, G::kUnicode);
        // Only the enclosing words are groups. Their parts, such as "fldinst" and "shptxt", were
        // added above under kinds of their own.
        AddGroup("field", G::kField, 0);
        AddGroup("shp", G::kShape, 0);
        // Sorted by initial letter (symbols first), then name; one entry a name: the first one
        // listed holds.
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const RtfKeyword& a, const RtfKeyword& b) {
                             // Comparing names alone would scatter the symbols, since "'" sorts
                             // before "a" but "{" after "z". Comparing slots first puts them in
                             // one unbroken run at the front, which Find needs.
                             return Slot(a.name) != Slot(b.name) ? Slot(a.name) < Slot(b.name) : a.name < b.name;
                         });
        // std::unique only sees neighbours, so this has to follow the sort. It also has to come
        // before the index is built, because erasing entries shifts the positions behind them.
        entries_.erase(std::unique(entries_.begin(), entries_.end(),
                                   [](const RtfKeyword& a, const RtfKeyword& b) { return a.name == b.name; }),
                       entries_.end());
        // Runs backwards so that the last write to each slot is its lowest position. With "b"
        // words at positions 40 to 90, the slot is written 90 first and 40 last. The test i-- > 0
        // lets the unsigned counter handle position 0 and then stop.
        for (size_t i = entries_.size(); i-- > 0;) firstOf_[Slot(entries_[i].name)] = i;
    }

    // Scans the entries that share the word's initial. The match is exact and case-sensitive:
    // "cell" does not match "cellx", and "B" does not match "b".
    const RtfKeyword* Find(std::string_view word) const {
        // Slot reads the first character, so an empty word must be turned away before it.
        if (word.empty()) return nullptr;
        const size_t slot = Slot(word);
        // The size check ends the scan for the last letter, which has no following slot to stop
        // it. A letter without words would keep position 0, where a symbol stands; its slot
        // differs, so the loop would end at once.
        for (size_t i = firstOf_[slot]; i < entries_.size() && Slot(entries_[i].name) == slot; ++i) {
            if (entries_[i].name == word) return &entries_[i];
            // Names rise within a slot, so a larger one proves the word absent: a search for
            // "cellz" passes "cellx" and stops at "cf".
            if (entries_[i].name > word) break;
        }
        return nullptr;
    }

private:
    // 0 for control symbols, 1-26 for the initial letters a-z.
    static size_t Slot(std::string_view name) {
        // Needs a name that is not empty. Find checks this for queries, and the listed names all
        // have at least one character.
        const char first = name.front();
        // Anything outside a to z goes to 0, capitals and bytes above 0x7F included, so the result
        // always fits the 27 places of firstOf_. "b" gives 2 and "z" gives 26.
        return first >= 'a' && first <= 'z' ? static_cast<size_t>(first - 'a' + 1) : 0;
    }
    static uint16_t Index(RtfProp prop) { return static_cast<uint16_t>(prop); }

    void Add(const RtfKeyword& entry) { entries_.push_back(entry); }
    // Sets useDefault so that a number in the text does not replace the code: "\cellx2000" must
    // still be recognised by code 3.
    void AddGroup(std::string_view name, RtfGroup group, int32_t code) {
        Add({name, code, true, RtfKind::kGroup, static_cast<uint16_t>(group)});
    }
    // Taking the array by reference deduces its length, so a list can grow without a count to
    // update.
    template <size_t N>
    void AddGroups(const Named (&words)[N], RtfGroup group) {
        for (const Named& n : words) AddGroup(n.name, group, n.value);
    }
    // Every word gets the same property id and the bare value 0; useDefault is false, so a
    // parameter in the text takes precedence over that 0.
    template <size_t N>
    void AddStored(const std::string_view (&words)[N], RtfProp prop) {
        for (const std::string_view name : words) Add({name, 0, false, RtfKind::kProperty, Index(prop)});
    }

    // The names are views of string literals, which live as long as the program. FindRtfKeyword
    // hands out pointers to these elements, so adding an entry after construction could move them
    // and leave those pointers dangling.
    std::vector<RtfKeyword> entries_;
    // Position in entries_ of the first entry of each slot: one place for the symbols and 26 for
    // the letters.
    std::array<size_t, 27> firstOf_{};
};

}  // namespace

// Works by ranges of the enumeration, so a new id must be placed inside its state's block, before
// that block's "Stored" id. kDefaultFont, for example, lies between kAlignment and kParaStored and
// so counts as a paragraph property.
RtfTarget TargetOf(RtfProp prop) {
    if (prop <= P::kCharStored) return RtfTarget::kCharacter;
    // Has to come before the paragraph test: kAssociatedStored is below kParaStored and would
    // otherwise be taken for a paragraph property.
    if (prop == P::kAssociatedStored) return RtfTarget::kAssociated;
    if (prop <= P::kParaStored) return RtfTarget::kParagraph;
    if (prop <= P::kSectionStored) return RtfTarget::kSection;
    return RtfTarget::kDocument;
}

const RtfKeyword* FindRtfKeyword(std::string_view word) {
    // Built on the first call, with the thread-safe initialisation C++ gives local statics. If
    // building it throws, for instance for lack of memory, the next call tries again.
    static const KeywordTable table;
    return table.Find(word);
}

}  // namespace vlk
