// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <string>

#include "atelier/StoryDraft.h"

// The pictures of a written story, made from what the author gave.
namespace atelier {

// The picture of `source` (the orientation a camera wrote in it applied); a null image with
// the reason, in French, in `error` when it cannot be read.
QImage ReadPicture(const PictureSource& source, std::string& error);

// A page picture as the player shows it: fitted within 800 × 600, proportions kept (a
// picture already within is left as it is), without transparency, as a 24-bit bitmap.
QByteArray PagePictureFile(const QImage& picture);

// The cover: the picture cut to its centred square and scaled to 80 × 80, as a 24-bit
// Windows bitmap.
QByteArray CoverFile(const QImage& picture);

}  // namespace atelier
