#pragma once
// The RTF control words of the writer's formats: a run's character format, a paragraph format,
// a section, a table row and cell, a border.

#include "control/rtf/rtf_format.h"

namespace vlk {

class CRtfOutStream;

void WriteCharFormatWords(CRtfOutStream& out, const RtfCharFormat& format);
void WriteParaFormatWords(CRtfOutStream& out, const RtfParaFormat& format);
// The page words of a section ("\pgwsxn" ... "\stextflow"), rotated for vertical text.
void WriteSectionPageWords(CRtfOutStream& out, const RtfPageFormat& page);
void WriteRowDefinitionWords(CRtfOutStream& out, const RtfRowFormat& row);
void WriteCellDefinitionWords(CRtfOutStream& out, const RtfCellFormat& cell);
// A border: kind word, "\brdrw" width, "\brsp" spacing when not negative, "\brdrcf" colour.
void WriteBorderWords(CRtfOutStream& out, const RtfBorder& border);

}  // namespace vlk
