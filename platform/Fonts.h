// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The windows ask for the fonts the program was drawn with: "MS Sans Serif" and "Arial" at
// 11 pixels. Neither exists on a Linux desktop, where fontconfig would give its default sans
// font, wider than both, and cut the captions of the fixed-size buttons. They are taken from
// Liberation Sans, metric-compatible with Arial and as narrow as MS Sans Serif, which the
// package depends on. Safe to call more than once; needs the application object.
void UseProgramFonts();
