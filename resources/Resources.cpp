// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Resources.h"

#include <QtCore/qglobal.h>

// Registers two Qt resource sets; a function-local static makes later calls do nothing.
static void InitOnce() {
  Q_INIT_RESOURCE(korinda);
  Q_INIT_RESOURCE(korinda_splash);
}

void InitKorindaResources() {
  static const bool done = (InitOnce(), true);
  (void)done;
}
