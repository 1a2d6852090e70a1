// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/PrincipalText.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QWidget>

namespace Principal {

// One decoder serves every text.
QString FromStoryText(const std::string& bytes) {
  static QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void SetColour(QWidget* widget, QPalette::ColorRole role, QColor colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

}  // namespace Principal
