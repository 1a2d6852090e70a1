// SPDX-License-Identifier: GPL-3.0-or-later
// Page loading, page turns and narration of the viewer window.
#include <initializer_list>

#include "platform/MediaPlayer.h"
#include "platform/PicShow.h"
#include "platform/Picture.h"
#include "platform/files/FilePaths.h"
#include "story/StoryReaders.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/ImageControl.h"
#include "ui/viewer/StoryText.h"
#include "ui/viewer/Viewer.h"
#include "ui/viewer/ViewerAutoTurn.h"
#include "ui/viewer/ViewerReadAlong.h"

namespace {

const QColor kLineColor(90, 90, 240);
// Transition styles: wipe from the left going back, from the right going forward.
constexpr int kStyleBack = 5, kStyleForward = 6;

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

// Each of the page's names is resolved once: the picture's by its decode ahead or here, the
// sound's here, handed to the player with its name as formed.
void TForm2::LoadPage() {
  ReadPageRecord(story_.PageNumber, story_);
  LoadPagePicture();
  Line1->SetCaption(FromStoryText(story_.Line1Text));
  Line2->SetCaption(FromStoryText(story_.Line2Text));
  Line3->SetCaption(FromStoryText(story_.Line3Text));
  for (QWidget* control :
       std::initializer_list<QWidget*>{Line1, Line2, Line3, Quitter, Gauche, Droite})
    control->hide();
  const std::string sound = ResolveStoryPath(SoundPath());
  story_.PageHasSound = ResolvedStoryFileExists(sound);
  if (story_.PageHasSound) player_.SetFileName(SoundPath(), sound);
}

void TForm2::LoadPagePicture() {
  if (const auto ready = ahead_.Take(PicturePath())) {
    pagePicture_ = ready->resolved;
    Pic->LoadPicture(pagePicture_, ready->picture);
    return;
  }
  pagePicture_ = ResolveStoryPath(PicturePath());
  // A missing picture leaves the one already loaded: the previous page's, or the built-in.
  if (!ResolvedStoryFileExists(pagePicture_)) return;
  const auto stamp = PicturesAhead::StampOf(pagePicture_);
  const QImage picture = LoadPictureFile(pagePicture_);
  Pic->LoadPicture(pagePicture_, picture);
  // Kept for the activation's background and for a turn back to this page.
  ahead_.Keep(PicturePath(), pagePicture_, picture, stamp);
}

void TForm2::QueueDecodeAhead() {
  if (aheadPending_) return;
  aheadPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        aheadPending_ = false;
        DecodeAhead();
      },
      Qt::QueuedConnection);
}

// The records are read here, as a turn would read them (a page without a record of its own
// shows the current one's picture again); the pictures are read and decoded by the worker.
void TForm2::DecodeAhead() {
  std::vector<std::string> paths{PicturePath()};
  for (const int page : {story_.PageNumber + 1, story_.PageNumber - 1}) {
    if (page < 1 || page > story_.PageCount) continue;
    CurrentStory ahead = story_;
    try {
      ReadPageRecord(page, ahead);
    } catch (const std::exception&) {
      continue;  // the turn reads it again and reports the error
    }
    paths.push_back(ahead.StoryFolder + ahead.PictureFile);
  }
  ahead_.Want(paths);
}

void TForm2::DecodePageAhead() {
  CurrentStory page = story_;
  try {
    ReadPageRecord(page.PageNumber, page);
  } catch (const std::exception&) {
    return;  // the activation reads it again and reports the error
  }
  ahead_.Want({page.StoryFolder + page.PictureFile});
}

void TForm2::ShowPageControls() {
  Line1->show();
  Line2->show();
  Line3->show();
  Quitter->show();
  Gauche->setVisible(story_.PageNumber > 1);
  Droite->setVisible(story_.PageNumber < story_.PageCount);
  autoTurn_->Restart();
}

// A recording always comes first: the voice reads only pages that have none, and like the
// recording it needs a sound device. Asked again, it reads again from the start.
void TForm2::PlayNarration() {
  if (NarrationEnabled()) {
    player_.Open();
    player_.Play();
    readAlong_->FollowNarration(story_.ReservedLine);
  } else if (story_.SoundDevicePresent) {
    if (!readAlong_->Speak(story_.Line1Text, story_.Line2Text, story_.Line3Text)) return;
  } else {
    return;
  }
  autoTurn_->Restart();
}

void TForm2::StopNarration() {
  if (NarrationEnabled() || readAlong_->Speaking()) player_.Stop();
  readAlong_->Stop();
}

void TForm2::PlayShownPage() {
  if (NarrationEnabled() || autoTurn_->Enabled()) PlayNarration();
}

// Shows the page PageNumber at once, without a transition: the page picture becomes the
// background of the cleared control. A missing picture file raises here, leaving the
// overlay controls hidden and the narration silent.
void TForm2::FormActivate() {
  PlaceControls();
  for (TCaptionLabel* line : {Line1, Line2, Line3}) line->SetColor(kLineColor);
  LoadPage();
  Pic->ClearImage();
  // The picture LoadPage has just read, unless its file has changed since.
  if (const auto ready = ahead_.Take(PicturePath()))
    Pic->LoadBgPicture(ready->resolved, ready->picture);
  else
    Pic->LoadBgPicture(pagePicture_);
  ShowPageControls();
  QueueDecodeAhead();
  PlayShownPage();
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
  QueueDecodeAhead();
  PlayShownPage();
}

void TForm2::LeaveViewer() {
  StopNarration();
  RequestClose(kLeaveResult);
}
