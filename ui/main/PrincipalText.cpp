// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/PrincipalText.h"

#include <QWidget>

namespace Principal {

void SetColour(QWidget* widget, QPalette::ColorRole role, QColor colour) {
  // Works on a copy of the widget's palette, so its other colour roles keep their values.
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

}  // namespace Principal
