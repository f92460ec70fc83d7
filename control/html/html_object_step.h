#pragma once
// The HTML import's object step, after the document is built: each linked file (pictures,
// movies, applet classes, plug-in data, the background image) is fetched or copied into the
// conversion folder once, and handed to every object that uses it; the controls' frames are
// then sized. The host is asked once at the end when a file could not be had.

#include <cstdint>

namespace vlk {

struct HtmlImportSession;

// The code of the question the host is asked when a linked file could not be had.
inline constexpr uint32_t kHtmlDownloadFailedInquiry = 0x1010943;

// Always 1 (without a linked-file list nothing is done). "DOWNLOADMETHOD" 1 fetches nothing
// and asks nothing; any other value fetches.
int32_t ResolveHtmlObjects(HtmlImportSession& session);

}  // namespace vlk
