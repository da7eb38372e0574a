#pragma once

namespace zarvo {

// Opens /dev/null onto whichever of standard input, output and error is closed, so that no file
// the game opens later (the lock, the save file) takes that number and receives its messages.
void OpenClosedStandardFiles();

}  // namespace zarvo
