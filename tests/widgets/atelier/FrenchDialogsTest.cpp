// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "atelier/window/FrenchDialogs.h"

// The toolkit's question buttons, as the story maker asks whether to replace another story.
TEST(FrenchDialogs, AQuestionsButtonsSpeakFrench) {
  ASSERT_TRUE(UseFrenchStandardDialogs(*QCoreApplication::instance()));
  QMessageBox box(QMessageBox::Question, QStringLiteral("Enregistrer l'histoire"),
                  QStringLiteral("La remplacer ?"), QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Oui"));
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Non"));
}
