// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// The toolkit's own dialogs (choosing a picture or a sound, the buttons of a question) speak
// French like the rest of the story maker: the toolkit's French translation, when the system
// has it (Debian's qt6-translations-l10n), is installed. False when there is none; the
// dialogs then keep the toolkit's English.
bool UseFrenchStandardDialogs(QCoreApplication& application);
