#pragma once
// The flags of a load and of a save through the document file object. Bits 0-3 are the mode.

#include <cstdint>

namespace vlk {

namespace load_flag {
inline constexpr uint32_t kModeMask = 0xF;
inline constexpr uint32_t kModeWhole = 0;         // replaces the document
inline constexpr uint32_t kModeInsertion = 2;     // inserts the file's content
inline constexpr uint32_t kModeFormats = 3;       // takes over the file's formats only
inline constexpr uint32_t kFast = 0x10;           // lazy load from the kept file
inline constexpr uint32_t kTemplate = 0x20;
inline constexpr uint32_t kForcedNoQuestion = 0x80;
inline constexpr uint32_t kReadOnly = 0x100;
inline constexpr uint32_t kAskLockProblems = 0x1000;
inline constexpr uint32_t kOwnMessageBox = 0x2000;  // questions in the control's message box, not to the host
inline constexpr uint32_t kForced = 0x10000;
inline constexpr uint32_t kTemplateForEditing = 0x20000;  // opens the template itself, not a new document
inline constexpr uint32_t kSkipPasswordCheck = 0x200;
inline constexpr uint32_t kCopiedIn = 0x400;  // the file was copied in from slow media
// After the password is set on the file, the file takes the kept storage's password setting.
inline constexpr uint32_t kCopyPasswordSetting = 0x40000;
}  // namespace load_flag

namespace save_flag {
inline constexpr uint32_t kModeMask = 0xF;
inline constexpr uint32_t kModeRange = 8;            // the selected range
inline constexpr uint32_t kFast = 0x10;
inline constexpr uint32_t kTemplateTarget = 0x20;
inline constexpr uint32_t kReadOnly = 0x100;
inline constexpr uint32_t kIntoKeptStorage = 0x200;
inline constexpr uint32_t kCopyBack = 0x400;         // the target is copied back to slow media
inline constexpr uint32_t kVisual = 0x10000;          // the options record's visual page applies
inline constexpr uint32_t kByAutomation = 0x1000000;  // every automation save but the backup save
inline constexpr uint32_t kFootnoteText = 0x2000000;
inline constexpr uint32_t kExtract = 0x4000000;
inline constexpr uint32_t kBackup = 0x10000000;
inline constexpr uint32_t kCopy = 0x20000000;         // the document keeps its file
inline constexpr uint32_t kCopyOrFootnote = kCopy | kFootnoteText;
inline constexpr uint32_t kNotKeptSaves = kCopyOrFootnote | kBackup;  // the kept file stays
// A native save goes through the storage whatever the target's name: a backup or a write into
// the kept storage itself.
inline constexpr uint32_t kStorageWhateverTheName = kBackup | kIntoKeptStorage;
}  // namespace save_flag

}  // namespace vlk
