// Screenshots: `p` saves what the window shows as hoverdrift-NNN.png in the working directory,
// with the first free number, never overwriting a file.
#ifndef HOVERDRIFT_APP_PLATFORM_SCREENSHOT_H
#define HOVERDRIFT_APP_PLATFORM_SCREENSHOT_H

#include <string>

// Asks for a screenshot of the next frame; display() saves it once the frame is drawn.
void requestScreenshot();

// Called by display() after the frame is drawn and before the swap: if a screenshot was asked
// for, saves the back buffer and prints the file's name, or a message on standard error if it
// could not be written, and posts the same with the folder's full path as a notice for the
// window (app/CNoticeBoard.h), which the next frame shows. The program goes on either way.
void saveRequestedScreenshot();

// The working directory's absolute path, or "the working directory" when it cannot be told.
std::string workingFolder();

// Saves the `width` x `height` back buffer as a new numbered PNG in `folder`. Answers the file's
// path, or an empty string with `error` set to what went wrong.
std::string saveScreenshot(const std::string& folder, int width, int height, std::string& error);

#endif  // HOVERDRIFT_APP_PLATFORM_SCREENSHOT_H
