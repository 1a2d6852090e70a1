// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "atelier/StoryDraft.h"

class QWidget;
class Screen;
class TMediaPlayer;

// « Voir comme l'enfant »: the story being made, played in the player's own viewer from one
// of its pages. The story is written as it would be saved, into a temporary folder that is
// removed when the viewer closes.
namespace atelier {

// Plays `draft` from page `page` (0-based) and returns once the viewer is closed; false with
// the reason, in French, in `error` when the story cannot be written.
bool ShowAsTheChildSeesIt(const StoryDraft& draft, int page, TMediaPlayer& player, Screen& screen,
                          QWidget* parent, std::string& error);

}  // namespace atelier
