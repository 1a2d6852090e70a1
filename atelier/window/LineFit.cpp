// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/window/LineFit.h"

#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/Viewer.h"

namespace atelier {
namespace {

constexpr int kPageWidth = 800;

// The line as the viewer's own label draws it.
QSize DrawnSize(const QString& text) {
  TCaptionLabel label;
  label.setFont(TForm2::LineFont());
  label.SetCaption(text);
  return label.sizeHint();
}

// The rows of lines 2 and 3 cross the arrow to the next page; line 1 passes above it.
bool CrossesArrow(int line, int height) {
  const int top = TForm2::LineOrigin(line).y();
  const QRect arrow = TForm2::NextArrowPlace();
  return top <= arrow.bottom() && top + height > arrow.top();
}

}  // namespace

LineFit FitOfLine(const QString& text, int line) {
  LineFit fit;
  const QSize size = DrawnSize(text);
  fit.width = size.width();
  const int left = TForm2::LineOrigin(line).x();
  const bool underArrow = CrossesArrow(line, size.height());
  fit.room = (underArrow ? TForm2::NextArrowPlace().left() : kPageWidth) - left;
  fit.cutAt = text.size();
  if (fit.width <= fit.room) return fit;
  // The longest beginning that still shows whole.
  qsizetype shown = 0;
  while (shown < text.size() && DrawnSize(text.left(shown + 1)).width() <= fit.room) ++shown;
  fit.cutAt = shown;
  const QString hidden = text.mid(shown).trimmed();
  fit.reason =
      underArrow
          ? QStringLiteral(
                "Ligne trop longue : la fin « %1 » serait cachée sous la "
                "flèche de la page suivante.")
                .arg(hidden)
          : QStringLiteral("Ligne trop longue : la fin « %1 » dépasserait de la page.").arg(hidden);
  return fit;
}

}  // namespace atelier
