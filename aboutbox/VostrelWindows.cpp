// SPDX-License-Identifier: GPL-3.0-or-later
#include "aboutbox/VostrelWindows.h"

#include <QApplication>
#include <QStringDecoder>

#include "aboutbox/AboutBox.h"

namespace {

QString FromWindows1252(const char* text) {
  if (!text) return {};
  QStringDecoder decode("windows-1252");
  return decode(QByteArrayView(text));
}

}  // namespace

extern "C" void Fenetre_Apropos(const char* product, const char* version, const char* years,
                                const char* helpFile, const char* exePath) {
  // The caller is a C interface: nothing may be thrown back across it.
  try {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    AboutBox box(FromWindows1252(product), FromWindows1252(version), FromWindows1252(years),
                 FromWindows1252(helpFile), FromWindows1252(exePath), QApplication::activeWindow());
    box.exec();
  } catch (...) {
  }
}
