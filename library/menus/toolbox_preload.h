#pragma once
// Work the toolbox's start-up timer does ahead of need, so that the first use is quick: the
// fonts of the Japanese text, Latin text and edit marks are made and drawn once on a screen
// device, and the dialog the user's settings name is made and dropped once.

namespace klib {

// A font that cannot be made is skipped.
void PreloadFonts();
// Nothing when the setting is empty or dialogs are already open; a failing host call is noted
// and let go.
void PreloadDialog();

}  // namespace klib
