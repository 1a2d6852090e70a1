// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <string>

class QMessageBox;
class QWidget;

// Asks the desktop to open `address` with its default handler; the result is ignored.
void ShellOpen(const std::string& address);

// Shows topic `context` of the help file `helpFile` (a bare name, looked for beside the
// executable) in the help window. A missing or unreadable file, or a topic it does not
// hold, is silent.
void ShowHelpContext(const std::string& helpFile, int context);

// The same for a help file given by its full path (the format is described in HelpFile.h).
void ShowHelpFileTopic(const std::string& path, int context);

// Makes the help key (F1) pressed anywhere in `window` show topic `context` of `helpFile`.
void InstallHelpKey(QWidget* window, const std::string& helpFile, int context);

// A copy of the screen rectangle (virtual-desktop coordinates). Where the platform cannot
// capture, the picture is filled with the desktop's background colour.
QImage CaptureScreenRect(int left, int top, int width, int height);

// Makes a message box about to be shown visible to the user: it belongs to the window kept on
// top of the others if one is shown (the splash screen while the program starts), and is
// then kept on top as well, so that a window manager that honours "stay on top" cannot hide
// it under that window; otherwise it belongs to the active window, as before.
void PlaceMessageBox(QMessageBox& box);
