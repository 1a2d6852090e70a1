// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextBrowser>

// The program's one help window: a reader for a single help topic, titled with the
// application's title. It never keeps the program running once the main window has
// been closed.
class HelpWindow : public QTextBrowser {
 public:
  // Shows `page` in the help window, creating it on first use, and brings it to the front.
  // Over a modal window (the story viewer) it is shown modal itself, so that it can be read
  // and closed there instead of staying blocked behind it.
  static void ShowPage(const QString& page);

  // The help window if one exists (shown or closed by the user), else nullptr.
  static HelpWindow* Current();

 private:
  HelpWindow();
  void SetModalOverActiveWindow();
};
