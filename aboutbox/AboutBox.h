// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;

// The About box: product, version, years, the help file and the program's own path, and an
// "OK" button that closes it. Texts arrive already decoded.
class AboutBox : public QDialog {
 public:
  AboutBox(const QString& product, const QString& version, const QString& years,
           const QString& helpFile, const QString& exePath, QWidget* parent = nullptr);

 private:
  QLabel* AddLabel(const char* name, const QString& text);
};
