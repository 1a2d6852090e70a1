// SPDX-License-Identifier: GPL-3.0-or-later
// « Lecture continue »: the main window's check box and the remembered choice behind it.
#include <QCheckBox>
#include <QFrame>

#include "platform/Application.h"
#include "platform/UserSettings.h"
#include "ui/main/Principal.h"

// Right of "Quitter", in the panel's free corner; the caption takes two lines to fit there.
void TForm1::CreateLectureBox() {
  CheckBox1 = new QCheckBox(QStringLiteral("Lecture\n&continue"), Panel1);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  // Alt+C reaches it from the keyboard; Tab keeps going round the window's other controls
  // as it always has.
  CheckBox1->setFocusPolicy(Qt::NoFocus);
  CheckBox1->setGeometry(360, 9, 80, 34);
  CheckBox1->setAccessibleName(QStringLiteral("Lecture continue"));
  CheckBox1->setAccessibleDescription(
      QStringLiteral("Les pages tournent toutes seules : deux secondes après la voix, ou "
                     "après six secondes sur une page sans voix"));
  CheckBox1->setToolTip(QStringLiteral("Les pages tournent toutes seules"));
  // Read once, at start; a setting that cannot be read leaves the box unchecked.
  if (services_.settings) CheckBox1->setChecked(services_.settings->LectureContinue());
  connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::LectureContinueChanged);
  // Only the user's own change is remembered: a change made from code raises nothing.
  connect(CheckBox1, &QCheckBox::clicked, this,
          [this] { Application::Guarded([this] { CheckBox1Click(); }); });
}

void TForm1::CheckBox1Click() {
  if (services_.settings) services_.settings->SetLectureContinue(CheckBox1->isChecked());
}

void TForm1::CheckLectureContinueForThisRun() {
  CheckBox1->setChecked(true);
}

bool TForm1::LectureContinueChecked() const {
  return CheckBox1->isChecked();
}
