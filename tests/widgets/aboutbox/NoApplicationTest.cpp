// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "aboutbox/VostrelWindows.h"

// Without a widget application there is nothing to show the box on: the call returns
// instead of aborting the process.
TEST(AboutBoxWithoutWidgets, ReturnsWithoutAnApplicationObject) {
  Fenetre_Apropos("KORINDA", "4.0", "2024-2026", "Korinda.hlp", "/opt/korinda");
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication core(argc, argv);
  Fenetre_Apropos("KORINDA", "4.0", "2024-2026", "Korinda.hlp", "/opt/korinda");
  SUCCEED() << "reached only if neither call aborted or blocked";
}
