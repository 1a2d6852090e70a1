// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

// Refuses, as it is typed or pasted, what cannot go into one line of a story file (a
// character that Windows-1252 lacks, a line break, a section header), and says why in French.
class StoryLineValidator : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override;

 signals:
  void Refused(const QString& why) const;
};

// Why `text` cannot be one line of a story file, in French; empty when it can.
QString RefusalOf(const QString& text);
