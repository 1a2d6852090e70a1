// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whether a text line shows whole in the viewer: the viewer draws its three lines in its own
// font from a fixed place on the page, each as wide as its text, over the picture; what
// passes the page's right edge is not seen, and on lines 2 and 3 what reaches the arrow to
// the next page is hidden under it.
namespace atelier {

struct LineFit {
  int width = 0;  // the line's drawn width, in the viewer's pixels
  int room = 0;   // how wide it may be on its row
  // Where the hidden part starts in the line as written (its length when it shows whole).
  qsizetype cutAt = 0;
  QString reason;  // why it would be cut, in French; empty when it shows whole
  bool Cut() const { return !reason.isEmpty(); }
};

// `text` is the line as written in the story file (line 1 to 3), `&` markers included.
LineFit FitOfLine(const QString& text, int line);

}  // namespace atelier
