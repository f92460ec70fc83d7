/*
 * Converts the blocks of a pane's view settings to stream words and back, and gives the image and
 * print blocks their starting values. The words carry no names, so the reading and writing halves
 * of a block must handle the same fields in the same order and width. The draft and image blocks
 * append further words only when version equals kSettingsExtendedVersion. Their AfterLoad methods
 * then derive flags, and for the draft block the zoom, from the words just read, so they need the
 * main words and any extension in place first.
 */
#include "control/view/panes/view_settings_blocks.h"

#include "control/view/panes/view_zoom_codes.h"

namespace vlk {
namespace {

// Four 4-byte words: zoomSpecial, pickOut1, pickOut2 and pickOutFlag. The constant must grow with
// WriteExtension and ReadExtension of the draft block.
constexpr uint32_t kDraftPickOutStreamSize = 16;
constexpr uint32_t kImageFlagsStreamSize = 4;

// pageDeco bits always set in the stream, and those copied into lineFlags after a load.
constexpr uint32_t kDecoAlwaysWritten = 0x428;
// These are the same bits as kDecoAlwaysWritten (0x428), so an image block written by WriteTo gets
// all three back in lineFlags after a load.
constexpr uint32_t kDecoLineFlagsAfterLoad = 0x400 | 0x8 | 0x20;
// lineFlags bits every loaded draft block shows.
constexpr uint32_t kDraftLineFlagsAfterLoad = 0x1 | 0x4;

constexpr uint32_t kGridDisplay = 0x1;
constexpr uint32_t kGridSnapMode = 0x2;
constexpr uint32_t kGridAdjustMargin = 0x4;

// A frame takes five words, 20 bytes. The flags go last here although they are the first member of
// the record, so the record cannot be copied as raw memory.
void WriteFrame(SettingsWriter& writer, const CFrameDisplayRecord& frame) {
    writer.Append(frame.lineColor);
    writer.Append(frame.lineKind);
    writer.Append(frame.linkColor);
    writer.Append(frame.linkLineKind);
    writer.Append(frame.flags);
}

void ReadFrame(SettingsReader& reader, CFrameDisplayRecord& frame) {
    frame.lineColor = reader.U32();
    frame.lineKind = reader.I32();
    frame.linkColor = reader.U32();
    frame.linkLineKind = reader.I32();
    frame.flags = reader.U32();
}

}  // namespace

// Writes the 12 words that make up kCommonStreamSize (48 bytes). The caller passes the zoom word
// because the draft block stores another form of it in older formats.
void CPaneSettingsBlock::WriteCommon(SettingsWriter& writer, int32_t zoomWord) const {
    writer.Append(zoomWord);
    writer.Append(backColorType);
    writer.Append(charColorType);
    writer.Append(rulerUnit);
    writer.Append(diagonalArrowLength);
    writer.Append(diagonalArrowAngle);
    writer.Append(backColor);
    writer.Append(charColor);
    writer.Append(knobColor);
    writer.Append(nullKeisenColor);
    writer.Append(markFlags);
    writer.Append(uint32_t{0});
}

// The three words must add up to kCommonExtensionSize, which GetExtensionSize reports and the
// reader checks before it takes them.
void CPaneSettingsBlock::WriteCommonExtension(SettingsWriter& writer) const {
    if (version != kSettingsExtendedVersion) return;
    writer.Append(keisenWidthRate);
    writer.Append(lineFlags);
    writer.Append(betweenLineColor);
}

// The fields are assigned before the reader's state is checked, so a false result leaves the block
// already changed. Only the zoom is corrected on the way in; the other words are taken as they
// come.
bool CPaneSettingsBlock::ReadCommon(SettingsReader& reader) {
    zoom = SaneZoom(reader.I32());
    backColorType = reader.I32();
    charColorType = reader.I32();
    rulerUnit = reader.I32();
    diagonalArrowLength = reader.I32();
    diagonalArrowAngle = reader.I32();
    backColor = reader.U32();
    charColor = reader.U32();
    knobColor = reader.U32();
    nullKeisenColor = reader.U32();
    markFlags = reader.U32();
    reader.U32();  // reserved
    return reader.Ok();
}

void CPaneSettingsBlock::ReadCommonExtension(SettingsReader& reader) {
    // An extension that is too short is not an error: the fields keep the values they had, and
    // nothing is consumed.
    if (version != kSettingsExtendedVersion || reader.Remaining() < kCommonExtensionSize) return;
    reader.I32();  // the block keeps its own ruled-line width rate
    lineFlags = reader.U32();
    betweenLineColor = reader.U32();
}

bool CDraftSettings::HasPickOutItems() const {
    // In both pick-out words -1 means none, so any other value, 0 included, counts as shown.
    if (pickOut1 != -1 || pickOut2 != -1) return true;
    return (pickOutFlag & 1) != 0;
}

void CDraftSettings::SetDraftFlag(uint32_t bit, int32_t on) { draftFlags = SetOrClearBits(draftFlags, bit, on != 0); }

uint32_t CDraftSettings::GetExtensionSize() const {
    return version == kSettingsExtendedVersion ? kCommonExtensionSize + kDraftPickOutStreamSize : 0;
}

void CDraftSettings::WriteTo(SettingsWriter& writer) const {
    // The draft zoom is converted only for versions below the extended one; from that version on
    // the word is the zoom itself.
    WriteCommon(writer, version < kSettingsExtendedVersion ? OldFormatDraftZoom(zoom) : zoom);
    writer.Append(linePitchUnit);
    writer.Append(draftAuxMode);
    writer.Append(draftAuxWidth);
    writer.Append(footnotePaneHeight);
    writer.Append(draftAuxLines);
    writer.Append(betweenLineColor);
    // The between-line state lives in lineFlags, and the stream word gets a copy of it in bit 0x2.
    // The draftFlags member itself is not changed. With the default draftFlags 0x42 and between
    // lines off, the word written is 0x40.
    writer.Append(SetOrClearBits(draftFlags, kDraftBetweenLineInStream, (lineFlags & kLineBetweenLine) != 0));
}

void CDraftSettings::WriteExtension(SettingsWriter& writer) const {
    if (version != kSettingsExtendedVersion) return;
    WriteCommonExtension(writer);
    writer.Append(zoomSpecial);
    writer.Append(pickOut1);
    writer.Append(pickOut2);
    writer.Append(pickOutFlag);
}

bool CDraftSettings::ReadFrom(SettingsReader& reader) {
    if (!ReadCommon(reader)) return false;
    linePitchUnit = reader.I32();
    draftAuxMode = reader.I32();
    draftAuxWidth = reader.I32();
    footnotePaneHeight = reader.I32();
    draftAuxLines = reader.I32();
    betweenLineColor = reader.U32();
    draftFlags = reader.U32();
    return reader.Ok();
}

void CDraftSettings::ReadExtension(SettingsReader& reader) {
    if (version != kSettingsExtendedVersion) return;
    ReadCommonExtension(reader);
    // The pick-out words are read all together or not at all, so a short extension leaves
    // zoomSpecial and the pick-out fields as they were.
    if (reader.Remaining() < kDraftPickOutStreamSize) return;
    zoomSpecial = reader.I32();
    pickOut1 = reader.I32();
    pickOut2 = reader.I32();
    pickOutFlag = reader.I32();
}

void CDraftSettings::AfterLoad() {
    lineFlags |= kDraftLineFlagsAfterLoad;
    // The stream bit can only switch between lines on; when it is clear, lineFlags keeps what it
    // already holds.
    if ((draftFlags & kDraftBetweenLineInStream) != 0) lineFlags |= kLineBetweenLine;
    const LoadedDraftZoom loaded = DraftZoomAfterLoad(zoom);
    // This replaces any zoomSpecial read from the extension: the code and the zoom are both
    // derived from the loaded zoom. The result is taken into a local first because zoom is both
    // input and output.
    zoomSpecial = loaded.code;
    zoom = loaded.zoom;
}

// Adjusts the defaults of the common part: markFlags goes from 0x3FF81FFF to 0x3FF81BFF, and
// lineFlags from 0x42F to 0x42B. The print block's constructor starts from these values.
CImageSettings::CImageSettings() {
    backColor = 0xC0C0C0;
    zoom = 100;
    markFlags &= ~kMarkCommentLine;
    lineFlags &= ~uint32_t{0x4};
}

uint32_t CImageSettings::GetExtensionSize() const {
    return version == kSettingsExtendedVersion ? kCommonExtensionSize + kImageFlagsStreamSize : 0;
}

void CImageSettings::WriteTo(SettingsWriter& writer) const {
    WriteCommon(writer, zoom);
    for (const CFrameDisplayRecord* frame : {&oleFrame, &layoutFrame, &insertFrame, &atlasFrame}) {
        WriteFrame(writer, *frame);
    }
    for (const CPageLine* line : {&marginLine, &tombo, &marginLine2, &tombo2}) {
        writer.Append(line->color);
        writer.Append(line->pattern);
    }
    writer.Append(imageColorA);
    writer.Append(imageColorB);
    writer.Append(paperColor);
    writer.Append(imageColorC);
    writer.Append(paperEdgeWidth);
    writer.Append(zoomSpecial);
    writer.Append(vPaperSpace);
    writer.Append(hPaperSpace);
    writer.Append(multiPageNumber);
    writer.Append(imageBackColorType);
    // In the main words, margin lines and between lines share one state: either of them sets both
    // bits 0x1 and 0x2. A default block has pageDeco 0xA54 and between lines on, so the word
    // written is 0xE7F. The extension carries the margin line's own state so that a reader can
    // tell the two apart.
    const bool marginLines = (pageDeco & kDecoMarginLine) != 0 || (lineFlags & kLineBetweenLine) != 0;
    writer.Append(SetOrClearBits(pageDeco | kDecoAlwaysWritten, kDecoMarginLine | kDecoTombo, marginLines));
}

void CImageSettings::WriteExtension(SettingsWriter& writer) const {
    if (version != kSettingsExtendedVersion) return;
    WriteCommonExtension(writer);
    // Bit 0x8 exists only in the stream; it records whether the margin line itself was on, which
    // the pageDeco word alone cannot tell.
    writer.Append(SetOrClearBits(imageFlags, kImageStreamMarginLine, (pageDeco & kDecoMarginLine) != 0));
}

bool CImageSettings::ReadFrom(SettingsReader& reader) {
    if (!ReadCommon(reader)) return false;
    for (CFrameDisplayRecord* frame : {&oleFrame, &layoutFrame, &insertFrame, &atlasFrame}) ReadFrame(reader, *frame);
    for (CPageLine* line : {&marginLine, &tombo, &marginLine2, &tombo2}) {
        line->color = reader.U32();
        line->pattern = reader.I32();
    }
    imageColorA = reader.U32();
    imageColorB = reader.U32();
    paperColor = reader.U32();
    imageColorC = reader.U32();
    paperEdgeWidth = reader.I32();
    zoomSpecial = reader.I32();
    vPaperSpace = reader.I32();
    hPaperSpace = reader.I32();
    // A stored count below 1 becomes 1, so a loaded block has at least one page.
    multiPageNumber = SaneMultiPageNumber(reader.I32());
    imageBackColorType = reader.I32();
    pageDeco = reader.U32();
    return reader.Ok();
}

void CImageSettings::ReadExtension(SettingsReader& reader) {
    if (version != kSettingsExtendedVersion) return;
    ReadCommonExtension(reader);
    if (reader.Remaining() < kImageFlagsStreamSize) return;
    const uint32_t flags = reader.U32();
    // Overrides the two bits taken from the main words. A default block written as 0xE7F comes
    // back as 0xE7C, because its margin line was off. Both bits take the margin line's state, so
    // they are equal after an extended load.
    pageDeco = SetOrClearBits(pageDeco, kDecoMarginLine | kDecoTombo, (flags & kImageStreamMarginLine) != 0);
    imageFlags = flags & ~kImageStreamMarginLine;
}

// Bits are only added, never cleared, and pageDeco must already hold its loaded value.
void CImageSettings::AfterLoad() { lineFlags |= pageDeco & kDecoLineFlagsAfterLoad; }

CPrintSettings::CPrintSettings() {
    // The image constructor has already run, so the masks work on its defaults: 0x3FF81BFF becomes
    // 0x2070184F. Scroll bars and rulers stay on, while the kMarkNullKeisen bit goes off.
    markFlags = (markFlags & 0xE077FC4F) | 0x20000040;
    // Clears bits 0x1, 0x2, 0x10, 0x40 and 0x100, which turns the image default 0xA54 into 0xA04.
    pageDeco = (pageDeco & 0xFFFF0000) | (pageDeco & 0xFEAC);
    imageFlags |= 6;
    // Turns between lines off and bit 0x4 back on, so 0x42B becomes 0x42D.
    lineFlags = (lineFlags & ~kLineBetweenLine) | 0x42C;
    for (CFrameDisplayRecord* frame : {&oleFrame, &layoutFrame, &insertFrame, &atlasFrame}) {
        // Drops the outline bit but keeps the frame shown and its decorations: 0x1D becomes 0x19.
        frame->flags = (frame->flags & ~uint32_t{0x6}) | 0x1;
    }
    charColorType = 0;
    zoomSpecial = 3;
}

void CGridSettings::WriteTo(SettingsWriter& writer) const {
    for (int32_t word : {pattern, lineStyle, unit}) writer.Append(word);
    writer.Append(color);
    for (int32_t word : {hInterval, vInterval, lcHInterval, lcVInterval, hSnapDivide, vSnapDivide, lcHSnapDivide,
                         lcVSnapDivide}) {
        writer.Append(word);
    }
    // The three switches are packed into one word, so any non-zero value comes back from ReadFrom
    // as 1.
    uint32_t flags = 0;
    flags = SetOrClearBits(flags, kGridDisplay, display != 0);
    flags = SetOrClearBits(flags, kGridSnapMode, snapMode != 0);
    flags = SetOrClearBits(flags, kGridAdjustMargin, isAdjustMargin != 0);
    writer.Append(flags);
}

bool CGridSettings::ReadFrom(SettingsReader& reader) {
    for (int32_t* word : {&pattern, &lineStyle, &unit}) *word = reader.I32();
    color = reader.U32();
    // Pointers to the members let one loop fill them; the list must stay in the order WriteTo
    // uses.
    for (int32_t* word : {&hInterval, &vInterval, &lcHInterval, &lcVInterval, &hSnapDivide, &vSnapDivide,
                          &lcHSnapDivide, &lcVSnapDivide}) {
        *word = reader.I32();
    }
    const uint32_t flags = reader.U32();
    display = (flags & kGridDisplay) != 0 ? 1 : 0;
    snapMode = (flags & kGridSnapMode) != 0 ? 1 : 0;
    isAdjustMargin = (flags & kGridAdjustMargin) != 0 ? 1 : 0;
    return reader.Ok();
}

void CViewAuxSettings::WriteTo(SettingsWriter& writer) const { writer.Append(value); }

bool CViewAuxSettings::ReadFrom(SettingsReader& reader) {
    reader.I32();  // a loaded document never sets the word
    value = 0;
    return reader.Ok();
}

}  // namespace vlk
