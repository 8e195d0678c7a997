// What the window shows, saved as PNG files: screenshots, which `p` saves as hoverdrift-NNN.png
// in the working directory with the first free number, never overwriting a file; and the frames
// of a replay drawn for a video (--frames), each to the file it is given.
#ifndef HOVERDRIFT_APP_PLATFORM_SCREENSHOT_H
#define HOVERDRIFT_APP_PLATFORM_SCREENSHOT_H

#include <string>
#include <vector>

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

// The `width` x `height` back buffer as drawn, before the swap: 8-bit RGB rows, bottom first, as
// writePng takes them (platform/pngwrite.h).
std::vector<unsigned char> readBackBuffer(int width, int height);

// Asks for the next frame to be saved as a new PNG file at `path`; display() saves it once the
// frame is drawn, before the swap, after the screenshot (whose notice the frame does not show
// yet).
void requestFrameFile(const std::string& path);
// Called by display() after saveRequestedScreenshot(): saves the frame asked for, if one was, and
// answers whether one was. frameFileError() then says what went wrong, or is empty when the file
// was written whole; a file that was there already is never written over.
bool saveRequestedFrameFile();
const std::string& frameFileError();

#endif  // HOVERDRIFT_APP_PLATFORM_SCREENSHOT_H
