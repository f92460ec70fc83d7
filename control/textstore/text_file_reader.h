#pragma once
// Whole text files read into a text store in place of its text: plain text (UTF-16 in the byte
// order of its byte-order mark, which the first byte 0xFE or 0xFF announces, else code page
// 932) and the two link-text kinds, comma-separated code page 932 values whose cells end a line
// (kind 1) or are followed by a tab (kind 2). Line ends become the store's paragraph ends.
//
// A missing data interface or store and a broken source raise the class library's archive
// exception, a failed insertion its memory exception; the store's text is then as it was.

#include "platform/storage/storage.h"

namespace vlk {

class CTextStore;

void ReadTextIntoStore(plat::IStream* data, CTextStore* store);
// An HTML page in the code set it is written in.
void ReadHtmlTextIntoStore(plat::IStream* data, CTextStore* store);
void ReadLinkText1(plat::IStream* data, CTextStore* store);
void ReadLinkText2(plat::IStream* data, CTextStore* store);

}  // namespace vlk
