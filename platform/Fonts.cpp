// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

// Appends Liberation Sans to Qt's substitution list of each family, behind any substitutes already
// there, and only where it is absent.
void UseProgramFonts() {
  const QString liberation = QStringLiteral("Liberation Sans");
  for (const QString& family : {QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")})
    if (!QFont::substitutes(family).contains(liberation))
      QFont::insertSubstitution(family, liberation);
}
