#pragma once

// Registers the pictures compiled into the program (":/gauche.png", ":/splash.png"...).
// Safe to call more than once.
void InitKorindaResources();
