#pragma once
// What the installation leaves in a user's settings: the files of the edition's profile
// ("\General\File") that the program needs to start, the user's macro file (made empty) and the
// toolbox file (made by the program at its first start), in the user's configuration folder
// beside the registry file, which is also recorded as the user's home folder of the edition
// ("\COMMON\Setup\Folder"). A value the user's settings already hold is kept. Without a
// configuration folder nothing is written.

namespace khost {

void InstallUserFileDefaults();

}  // namespace khost
