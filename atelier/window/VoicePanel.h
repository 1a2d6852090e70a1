// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "atelier/StoryDraft.h"
#include "atelier/voice/VoiceRecorder.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TMediaPlayer;

// The page's voice: the microphone chosen in a list (the default one first), one button that
// starts and stops a take (a press, not a hold), a level meter that moves while recording,
// « Écouter » that plays the new take or the page's narration. A page's first take becomes
// its narration at once; a later one waits until the user keeps it. Recorded line by line,
// each press ends a line and starts the next, and the lines' end times come with the
// narration. A sound file can be chosen instead. Without a microphone, recording is off and
// says why; the rest works.
class VoicePanel : public QWidget {
  Q_OBJECT
 public:
  explicit VoicePanel(TMediaPlayer& player, QWidget* parent = nullptr);
  ~VoicePanel() override;

  // The page shown: its narration, and how many lines it has to record line by line (up to
  // its last line with text, at least one). A take in progress or waiting is dropped.
  void ShowPage(const atelier::NarrationSource& narration, int lines);
  // The page shown has changed (an edit, an undo): its narration and lines as they are now,
  // keeping a take in progress or waiting.
  void FollowPage(const atelier::NarrationSource& narration, int lines);
  bool Recording() const;

  QPushButton* RecordButton() const { return record_; }
  QPushButton* ListenButton() const { return listen_; }

 signals:
  // A take to become the page's narration, with its lines' end times (none for a take of
  // the whole page).
  void NarrationMade(const atelier::NarrationSource& narration, const std::vector<double>& ends);
  void Message(const QString& text);

 private:
  void RecordPressed();
  void StartLine();
  void FinishTake();
  void KeepTake();
  void DropTake();
  void Listen();
  void ChooseSoundFile();
  void ShowState();

  TMediaPlayer& player_;
  QComboBox* microphones_;
  QComboBox* mode_;
  QPushButton* record_;
  QProgressBar* level_;
  QLabel* state_;
  QPushButton* listen_;
  QPushButton* keep_;
  QPushButton* drop_;
  QPushButton* choose_;
  QTimer* meter_;

  atelier::VoiceRecorder recorder_;
  atelier::NarrationSource narration_;  // the page's
  int lines_ = 1;
  bool lineByLine_ = false;
  std::vector<atelier::Take> lineTakes_;  // the lines recorded so far in this take
  // A take waiting for the user's choice, the page having a narration already.
  std::optional<atelier::NarrationSource> waiting_;
  std::vector<double> waitingEnds_;
  // The sound file « Écouter » plays, while it plays.
  std::unique_ptr<class QTemporaryFile> listening_;
};
