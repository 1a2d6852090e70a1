// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/window/FrenchDialogs.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Loads Qt's French qtbase catalogue and installs it; the application owns the translator, which
// thus lasts as long as it is needed, unless loading fails and deletes it.
bool UseFrenchStandardDialogs(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}
