// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/viewer/CaptionLabelAccessible.h"

#include <QFontMetrics>

#include "ui/viewer/CaptionLabel.h"

namespace {

QAccessibleInterface* CaptionLabelFactory(const QString& className, QObject* object) {
  // Qt offers each class name up the object's inheritance chain, so a class derived from
  // TCaptionLabel matches too; a null result lets Qt try its other factories.
  if (className == QLatin1String("TCaptionLabel") && object && object->isWidgetType())
    return new TCaptionLabelAccessible(static_cast<TCaptionLabel*>(object));
  return nullptr;
}

}  // namespace

TCaptionLabelAccessible::TCaptionLabelAccessible(TCaptionLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

void TCaptionLabelAccessible::Install() {
  // A function's static is initialised once, so later calls install nothing more; the comma
  // expression supplies a value because installFactory returns none.
  static const bool installed = (QAccessible::installFactory(CaptionLabelFactory), true);
  (void)installed;
}

TCaptionLabel* TCaptionLabelAccessible::Label() const {
  return static_cast<TCaptionLabel*>(widget());
}

QString TCaptionLabelAccessible::text(QAccessible::Text t) const {
  // Only the value is answered here; the name and description come from the base class, which
  // reads the widget's accessible properties.
  if (t == QAccessible::Value) return Label()->ShownText();
  return QAccessibleWidget::text(t);
}

void* TCaptionLabelAccessible::interface_cast(QAccessible::InterfaceType t) {
  // The cast must name the text interface: it is the second base, at another address than `this`,
  // and a void* cannot be adjusted afterwards.
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

void TCaptionLabelAccessible::selection(int, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
}

QString TCaptionLabelAccessible::text(int startOffset, int endOffset) const {
  const QString shown = Label()->ShownText();
  // For a shown text of 7 characters, (0, 7) gives all of it, while (0, 8) is refused whole rather
  // than cut short.
  if (startOffset < 0 || endOffset < startOffset || endOffset > shown.size()) return {};
  return shown.mid(startOffset, endOffset - startOffset);
}

int TCaptionLabelAccessible::characterCount() const {
  return static_cast<int>(Label()->ShownText().size());
}

// The label draws its text from its left edge, one line centred vertically.
QRect TCaptionLabelAccessible::characterRect(int offset) const {
  const QString shown = Label()->ShownText();
  if (offset < 0 || offset >= shown.size()) return {};
  const QFontMetrics metrics(Label()->font());
  const int left = metrics.horizontalAdvance(shown.left(offset));
  // With a label 24 high and a font 18 high, the character's box starts at 3.
  const int top = (Label()->height() - metrics.height()) / 2;
  const QRect local(left, top, metrics.horizontalAdvance(shown.at(offset)), metrics.height());
  // Accessibility clients work in screen coordinates, so the box is moved by the label's place on
  // the screen.
  return local.translated(Label()->mapToGlobal(QPoint(0, 0)));
}

int TCaptionLabelAccessible::offsetAtPoint(const QPoint& point) const {
  const int count = characterCount();
  // The point is in screen coordinates, like the boxes it is tested against; a point beside the
  // text gives -1.
  for (int i = 0; i < count; ++i)
    if (characterRect(i).contains(point)) return i;
  return -1;
}

QString TCaptionLabelAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return {};
}
