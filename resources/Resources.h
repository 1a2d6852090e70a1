// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers the pictures compiled into the program (":/gauche.png", the splash
// picture's pixels ":/splash.rgb"...).
// Safe to call more than once.
void InitKorindaResources();
