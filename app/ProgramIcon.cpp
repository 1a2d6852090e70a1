// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QSize>

QString InstalledIconFolder(const QString& programFolder) {
  return QDir::cleanPath(programFolder + QStringLiteral("/../../share/icons/hicolor"));
}

QIcon ProgramIcon(const QString& folder, const QString& name) {
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const QString path = QStringLiteral("%1/%2x%2/apps/%3.png").arg(folder).arg(size).arg(name);
    // Given with its size, the file is not opened until a window asks for that size.
    if (QFileInfo::exists(path)) icon.addFile(path, QSize(size, size));
  }
  return icon;
}
