// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <string>
#include <vector>

// What the program's start needs to know of the desktop session it runs in.
struct DesktopSession {
  std::string qpaPlatform;     // QT_QPA_PLATFORM
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string currentDesktop;  // XDG_CURRENT_DESKTOP, a colon-separated list
};

DesktopSession DesktopSessionFromEnvironment();

// The toolkit platform the program asks for in that session, or empty to leave the choice to the
// toolkit. GNOME's compositor gives a Wayland window no way to be placed, and the toolkit's own
// Wayland title bar there offers minimise and maximise on a window of fixed size: on GNOME, when
// its X server (XWayland) is there, the program runs as an X client, centred and framed by GNOME
// like any fixed-size window; Wayland stays the fallback should that server refuse it. A platform
// named by the user (QT_QPA_PLATFORM, `-platform`) always wins, and every other compositor keeps
// the native Wayland run.
std::string ChosenPlatform(const DesktopSession& session, bool platformNamed);

// Held for the toolkit application object's construction: what the toolkit says while it starts
// (warnings about the runtime folder, the display) is held back and said once the start has
// succeeded. When no display can be opened, the toolkit's abort becomes one French line on
// standard error and exit status 1.
class ToolkitStartMessages {
 public:
  ToolkitStartMessages();
  ~ToolkitStartMessages();
  ToolkitStartMessages(const ToolkitStartMessages&) = delete;
  ToolkitStartMessages& operator=(const ToolkitStartMessages&) = delete;

 private:
  QtMessageHandler previous_;
};

// The line said when no display can be opened.
extern const char* const kNoDisplayLine;
