// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class TOutlookBtn;

// What assistive technology is told of the link button: a push button whose press action
// runs its click event, named by its accessible name, else its caption, else its hint.
class TOutlookBtnAccessible : public QAccessibleWidget {
 public:
  explicit TOutlookBtnAccessible(TOutlookBtn* button);

  // Makes Qt use this interface for every TOutlookBtn; safe to call more than once.
  static void Install();

  QString text(QAccessible::Text t) const override;
  QStringList actionNames() const override;
  // The press runs OnClick from the event loop, as a click would, so that whoever asked for
  // it gets its answer first.
  void doAction(const QString& actionName) override;

 private:
  TOutlookBtn* Button() const;
};
