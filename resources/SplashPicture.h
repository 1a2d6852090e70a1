// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The splash picture's size and the length of its rows of 24-bit pixels (a multiple of four,
// as QImage lays them out).
constexpr int kSplashPictureWidth = 800;
constexpr int kSplashPictureHeight = 600;
constexpr int kSplashPictureRowBytes = kSplashPictureWidth * 3;

// The splash picture stored with the program, 800 x 600 at 24 bits per pixel: its pixels are
// compiled in uncompressed and shown from where they lie, without a copy where their address
// allows it; once the last copy of the picture goes, their pages leave the program's memory.
// A null picture if they are missing.
QImage SplashPicture();
