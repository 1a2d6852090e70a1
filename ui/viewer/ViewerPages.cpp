// SPDX-License-Identifier: GPL-3.0-or-later
// Page loading, page turns and narration of the viewer window.
#include <QStringDecoder>
#include <initializer_list>

#include "platform/MediaPlayer.h"
#include "platform/PicShow.h"
#include "platform/files/FilePaths.h"
#include "story/StoryReaders.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/ImageControl.h"
#include "ui/viewer/Viewer.h"

namespace {

const QColor kLineColor(90, 90, 240);
// Transition styles: wipe from the left going back, from the right going forward.
constexpr int kStyleBack = 5, kStyleForward = 6;

// Story text is kept as the bytes of the file; it becomes characters only where it shows.
QString FromStoryText(const std::string& bytes) {
  QStringDecoder decoder("windows-1252");
  return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace

// Story paths are the folder and the record's value put together as they stand; the file
// layer resolves '\' and letter case when the file is looked for.
std::string TForm2::PicturePath() const {
  return story_.StoryFolder + story_.PictureFile;
}
std::string TForm2::SoundPath() const {
  return story_.StoryFolder + story_.SoundFile;
}

bool TForm2::NarrationEnabled() const {
  return story_.SoundDevicePresent && story_.PageHasSound;
}

void TForm2::LoadPage() {
  ReadPageRecord(story_.PageNumber, story_);
  // A missing picture leaves the one already loaded: the previous page's, or the built-in.
  if (StoryFileExists(PicturePath())) Pic->LoadPicture(PicturePath());
  Line1->SetCaption(FromStoryText(story_.Line1Text));
  Line2->SetCaption(FromStoryText(story_.Line2Text));
  Line3->SetCaption(FromStoryText(story_.Line3Text));
  for (QWidget* control :
       std::initializer_list<QWidget*>{Line1, Line2, Line3, Quitter, Gauche, Droite})
    control->hide();
  story_.PageHasSound = StoryFileExists(SoundPath());
  if (story_.PageHasSound) player_.SetFileName(SoundPath());
}

void TForm2::ShowPageControls() {
  Line1->show();
  Line2->show();
  Line3->show();
  Quitter->show();
  Gauche->setVisible(story_.PageNumber > 1);
  Droite->setVisible(story_.PageNumber < story_.PageCount);
}

void TForm2::PlayNarration() {
  if (!NarrationEnabled()) return;
  player_.Open();
  player_.Play();
}

void TForm2::StopNarration() {
  if (NarrationEnabled()) player_.Stop();
}

// Shows the page PageNumber at once, without a transition: the page picture becomes the
// background of the cleared control. A missing picture file raises here, leaving the
// overlay controls hidden and the narration silent.
void TForm2::FormActivate() {
  PlaceControls();
  for (TCaptionLabel* line : {Line1, Line2, Line3}) line->SetColor(kLineColor);
  LoadPage();
  Pic->ClearImage();
  Pic->LoadBgPicture(PicturePath());
  ShowPageControls();
  PlayNarration();
}

// The transition handles input between its frames, so this runs nested inside itself: a
// turn asked for while one is running stops at the progress gate.
void TForm2::TurnPage(TDirection direction) {
  RunningScope running(*this);
  StopNarration();
  const int progress = Pic->TransitionProgress();
  if (progress != 0 && progress != 100) return;
  const bool back = direction == TDirection::Back;
  if (back ? story_.PageNumber <= 1 : story_.PageNumber >= story_.PageCount) return;
  story_.PageNumber += back ? -1 : 1;
  LoadPage();
  Pic->SetStyle(back ? kStyleBack : kStyleForward);
  Pic->StartTransition();
  if (Pic->TransitionProgress() != 100) return;
  ShowPageControls();
  PlayNarration();
}

void TForm2::LeaveViewer() {
  StopNarration();
  RequestClose(kLeaveResult);
}
