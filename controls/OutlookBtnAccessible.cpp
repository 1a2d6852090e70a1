// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/OutlookBtnAccessible.h"

#include <QPointer>

#include "controls/OutlookBtn.h"

namespace {

// Qt asks with the object's class name and then those of its base classes, so a subclass is
// matched too; null leaves the object to other factories.
QAccessibleInterface* OutlookBtnFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TOutlookBtn") && object && object->isWidgetType())
    return new TOutlookBtnAccessible(static_cast<TOutlookBtn*>(object));
  return nullptr;
}

}  // namespace

TOutlookBtnAccessible::TOutlookBtnAccessible(TOutlookBtn* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

void TOutlookBtnAccessible::Install() {
  // Each button's constructor comes here, but the static initialiser registers the factory on the
  // first call only.
  static const bool installed = (QAccessible::installFactory(OutlookBtnFactory), true);
  (void)installed;
}

TOutlookBtn* TOutlookBtnAccessible::Button() const {
  return static_cast<TOutlookBtn*>(widget());
}

QString TOutlookBtnAccessible::text(QAccessible::Text t) const {
  QString text = QAccessibleWidget::text(t);
  // Only an empty name falls back; other empty texts stay empty.
  if (t == QAccessible::Name && text.isEmpty())
    text = Button()->Caption().isEmpty() ? Button()->Hint() : Button()->Caption();
  return text;
}

QStringList TOutlookBtnAccessible::actionNames() const {
  return QStringList(pressAction()) + QAccessibleWidget::actionNames();
}

void TOutlookBtnAccessible::doAction(const QString& actionName) {
  if (actionName != pressAction()) {
    QAccessibleWidget::doAction(actionName);
    return;
  }
  // Becomes null if the button is destroyed before the queued call runs.
  QPointer<TOutlookBtn> button = Button();
  QMetaObject::invokeMethod(
      button,
      [button] {
        // Enabled state and handler are read at run time, not when the press was requested; no
        // mouse handlers run.
        if (button && button->isEnabled() && button->OnClick()) button->OnClick()(*button);
      },
      Qt::QueuedConnection);
}
