// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class TCaptionLabel;

// What assistive technology reads of a text line of the viewer: static text named by the
// label's accessible name ("Ligne de texte 1"), whose value and text are the caption as shown.
// Read-only: no caret, no selection.
class TCaptionLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TCaptionLabelAccessible(TCaptionLabel* label);

  // Makes Qt use this interface for every TCaptionLabel; safe to call more than once.
  static void Install();

  QString text(QAccessible::Text t) const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  TCaptionLabel* Label() const;
};
