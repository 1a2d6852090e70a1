// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/window/ChildView.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "atelier/StoryWriter.h"
#include "platform/MediaPlayer.h"
#include "platform/speech/EspeakVoice.h"
#include "story/CurrentStory.h"
#include "ui/viewer/Viewer.h"

namespace atelier {

// Writes the draft to a temporary folder, describes it in a CurrentStory and runs the viewer on
// it; exec() blocks, and the folder, declared before the viewer, is removed after it.
bool ShowAsTheChildSeesIt(const StoryDraft& draft, int page, TMediaPlayer& player, Screen& screen,
                          QWidget* parent, std::string& error) {
  WrittenStory written;
  if (!WriteStory(draft, written, error)) return false;
  QTemporaryDir folder;
  if (!folder.isValid()) {
    error = "Aucun dossier temporaire n'a pu être créé pour montrer l'histoire.";
    return false;
  }
  for (const StoryFile& file : written.files) {
    QFile out(folder.filePath(QString::fromStdString(file.name)));
    // A short write counts as a failure too, as when the disk is full.
    if (!out.open(QIODevice::WriteOnly) || out.write(file.data) != file.data.size()) {
      error = "L'histoire n'a pas pu être écrite dans le dossier temporaire.";
      return false;
    }
  }
  CurrentStory story;
  story.StoryFolder = folder.path().toStdString() + '/';
  story.StoryFile = story.StoryFolder + kStoryFileName;
  story.PageCount = static_cast<int32_t>(draft.pages.size());
  story.SoundDevicePresent = WaveOutDeviceCount() >= 1;
  // The viewer counts pages from 1: in a story of five pages, index 0 gives 1 and index 7 is held
  // to 5.
  story.PageNumber = std::clamp(page + 1, 1, story.PageCount);
  TForm2 viewer(story, player, screen, parent);
  // A page without narration is read by the voice, as in the player.
  viewer.SetVoice([]() -> SpeechVoice* { return &FrenchVoice(); });
  viewer.exec();
  // Playback must not go on once the viewer is closed.
  player.Stop();
  return true;
}

}  // namespace atelier
