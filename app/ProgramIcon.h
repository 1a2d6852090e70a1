// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// The folder the package installs the programs' icons into, one file a size, found from the
// program's own folder: the package puts the programs in <prefix>/lib/korinda and their icons in
// <prefix>/share/icons/hicolor, wherever <prefix> is (/usr, or a folder the package was
// unpacked into).
QString InstalledIconFolder(const QString& programFolder);

// The window icon made of the files `<folder>/<N>x<N>/apps/<name>.png` that exist, for the
// sizes the package ships (16, 32, 48, 64, 128, 256): its own files, read when a window first
// needs them, without looking through an icon theme's index. Null when none is there (a copy
// run from elsewhere), so that the default icon stays.
QIcon ProgramIcon(const QString& folder, const QString& name);
