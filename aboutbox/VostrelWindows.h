// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The maker's dialog library. Its texts are zero-terminated Windows-1252 strings; a null
// pointer stands for an empty text.

// Shows the About box modally over the running application and returns when it is closed.
// Without an application object (QApplication) it returns at once, showing nothing.
extern "C" __attribute__((visibility("default"))) void Fenetre_Apropos(const char* product,
                                                                       const char* version,
                                                                       const char* years,
                                                                       const char* helpFile,
                                                                       const char* exePath);
