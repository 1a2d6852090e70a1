// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <stdexcept>
#include <string>

// A picture file that cannot be loaded: missing, not a regular file, unreadable, an
// extension no format claims, content that is not a valid picture of its format, a
// truncated file, or dimensions that no screen needs.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads a picture, the format chosen by the file's extension (bmp, ico, png, jpg/jpeg, gif).
// The path is a story-file path (resolved with ResolveStoryPath). Throws PictureError.
QImage LoadPictureFile(const std::string& path);

// Loads a Windows bitmap (the cover picture), whatever the file is called: anything that is
// not a complete, valid BMP throws PictureError.
QImage LoadWindowsBitmap(const std::string& path);
