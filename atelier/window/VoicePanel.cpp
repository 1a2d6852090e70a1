// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/window/VoicePanel.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryFile>
#include <QTimer>

#include "atelier/voice/Microphones.h"
#include "atelier/voice/OggVorbis.h"
#include "atelier/voice/Take.h"
#include "platform/MediaPlayer.h"

using atelier::NarrationSource;
using atelier::Take;

namespace {

// Records, plays and chooses the narration of one page, as a small state machine around recorder_,
// narration_ and waiting_. A press of the record button leads through StartLine to a running take,
// and the last press through FinishTake to encoded Ogg Vorbis, which either becomes the narration
// or waits for KeepTake or DropTake. The owner learns of a new narration by NarrationMade and
// hands page changes back through ShowPage or FollowPage. After a change of state, ShowState sets
// the buttons and the text again from those fields.
constexpr int kMeterMilliseconds = 50;

QPushButton* NewButton(const QString& text, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setAccessibleName(name);
  return button;
}

}  // namespace

VoicePanel::VoicePanel(TMediaPlayer& player, QWidget* parent)
    : QWidget(parent),
      player_(player),
      microphones_(new QComboBox(this)),
      mode_(new QComboBox(this)),
      record_(NewButton(QStringLiteral("● Enregistrer la voix"),
                        QStringLiteral("Enregistrer la voix"), this)),
      level_(new QProgressBar(this)),
      state_(new QLabel(this)),
      listen_(NewButton(QStringLiteral("▶ Écouter"), QStringLiteral("Écouter"), this)),
      keep_(NewButton(QStringLiteral("Garder la nouvelle prise"),
                      QStringLiteral("Garder la nouvelle prise"), this)),
      drop_(NewButton(QStringLiteral("Garder l'ancienne"), QStringLiteral("Garder l'ancienne"),
                      this)),
      choose_(NewButton(QStringLiteral("Choisir un fichier son…"),
                        QStringLiteral("Choisir un fichier son"), this)),
      meter_(new QTimer(this)) {
  microphones_->setAccessibleName(QStringLiteral("Micro"));
  mode_->setAccessibleName(QStringLiteral("Façon d'enregistrer"));
  mode_->addItem(QStringLiteral("Toute la page d'un coup"));
  mode_->addItem(QStringLiteral("Ligne par ligne"));
  level_->setAccessibleName(QStringLiteral("Niveau du micro"));
  level_->setRange(0, 100);
  level_->setTextVisible(false);
  state_->setWordWrap(true);
  state_->setAccessibleName(QStringLiteral("État de l'enregistrement"));

  auto* micLabel = new QLabel(QStringLiteral("&Micro :"), this);
  micLabel->setBuddy(microphones_);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(micLabel, 0, 0);
  layout->addWidget(microphones_, 0, 1);
  layout->addWidget(mode_, 0, 2);
  layout->addWidget(record_, 1, 0);
  layout->addWidget(level_, 1, 1);
  layout->addWidget(listen_, 1, 2);
  auto* choices = new QHBoxLayout;
  choices->addWidget(keep_);
  choices->addWidget(drop_);
  choices->addStretch();
  choices->addWidget(choose_);
  layout->addLayout(choices, 2, 0, 1, 3);
  layout->addWidget(state_, 3, 0, 1, 3);

  // If audio cannot start, the list stays empty, which ShowState takes as having no microphone.
  // Each entry also carries its name as data, which StartLine gives to the recorder.
  std::string error;
  if (atelier::StartAudio(error))
    for (const atelier::Microphone& microphone : atelier::Microphones())
      microphones_->addItem(QString::fromStdString(microphone.name),
                            QString::fromStdString(microphone.name));
  // Ctrl+R starts and stops a take from anywhere in the window, as a press of the button (a
  // shortcut of the button itself would go with its caption, which changes while recording).
  record_->setToolTip(QStringLiteral("Appuyer pour commencer, appuyer encore pour finir (Ctrl+R)"));
  listen_->setToolTip(QStringLiteral("Écouter la voix de la page (Ctrl+E)"));
  for (const auto& [key, button] : {std::pair{Qt::Key_R, record_}, std::pair{Qt::Key_E, listen_}}) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, button, [button] {
      if (button->isEnabled()) button->click();
    });
  }
  connect(record_, &QPushButton::clicked, this, &VoicePanel::RecordPressed);
  connect(listen_, &QPushButton::clicked, this, &VoicePanel::Listen);
  connect(keep_, &QPushButton::clicked, this, &VoicePanel::KeepTake);
  connect(drop_, &QPushButton::clicked, this, &VoicePanel::DropTake);
  connect(choose_, &QPushButton::clicked, this, &VoicePanel::ChooseSoundFile);
  connect(meter_, &QTimer::timeout, this,
          [this] { level_->setValue(static_cast<int>(recorder_.Level() * 100.0f + 0.5f)); });
  meter_->setInterval(kMeterMilliseconds);
  // Comes after the microphones are listed, since their count decides whether recording is
  // enabled.
  ShowState();
}

VoicePanel::~VoicePanel() {
  if (recorder_.Recording()) recorder_.Stop();
}

bool VoicePanel::Recording() const {
  return recorder_.Recording();
}

void VoicePanel::ShowPage(const NarrationSource& narration, int lines) {
  // The take that Stop returns is discarded: it belongs to the page being left.
  if (recorder_.Recording()) recorder_.Stop();
  meter_->stop();
  level_->setValue(0);
  lineTakes_.clear();
  waiting_.reset();
  waitingEnds_.clear();
  narration_ = narration;
  // At least 1, so that a page without text reads « Ligne 1 sur 1 » when recorded line by line.
  lines_ = std::max(1, lines);
  ShowState();
}

void VoicePanel::FollowPage(const NarrationSource& narration, int lines) {
  narration_ = narration;
  // During a take the line count stays as it was, so an edit does not move the point where the
  // take ends.
  if (!recorder_.Recording()) lines_ = std::max(1, lines);
  ShowState();
}

void VoicePanel::RecordPressed() {
  // Playback stops before the microphone is started, so that the page's sound does not run on
  // under the new take.
  player_.Stop();
  if (!recorder_.Recording()) {
    // Read only at the start of a take; ShowState disables the choice until it ends.
    lineByLine_ = mode_->currentIndex() == 1;
    lineTakes_.clear();
    StartLine();
    return;
  }
  Take take = recorder_.Stop();
  if (lineByLine_) {
    lineTakes_.push_back(std::move(take));
    if (static_cast<int>(lineTakes_.size()) < lines_) {
      StartLine();
      return;
    }
  } else {
    lineTakes_ = {std::move(take)};
  }
  meter_->stop();
  level_->setValue(0);
  FinishTake();
}

void VoicePanel::StartLine() {
  std::string error;
  if (!recorder_.Start(microphones_->currentData().toString().toStdString(), error)) {
    // A failure at a later line drops the earlier ones too, so a partial take never reaches
    // FinishTake.
    lineTakes_.clear();
    emit Message(QString::fromStdString(error));
    ShowState();
    return;
  }
  meter_->start();
  ShowState();
}

void VoicePanel::FinishTake() {
  // Stays empty for a take of the whole page, which has no separate line times.
  std::vector<double> ends;
  Take whole;
  if (lineByLine_) {
    whole = atelier::JoinLineTakes(lineTakes_, ends);
  } else {
    // RecordPressed has just stored exactly one take here, so front() is valid.
    whole = lineTakes_.front();
  }
  // Cleared before the checks below: a silent or failed take leaves no lines behind, and
  // narration_ and waiting_ keep what they held.
  lineTakes_.clear();
  NarrationSource narration;
  std::string error;
  if (whole.samples.empty()) {
    emit Message(
        QStringLiteral("Rien n'a été entendu : la voix n'a pas été enregistrée. "
                       "Vérifiez le micro et parlez plus près."));
    ShowState();
    return;
  }
  if (!atelier::EncodeOggVorbis(whole, narration.data, error)) {
    emit Message(QString::fromStdString(error));
    ShowState();
    return;
  }
  narration.extension = "ogg";
  if (narration_.Empty()) {
    // A page's first take is its narration at once.
    narration_ = narration;
    emit NarrationMade(narration, ends);
  } else {
    // Replaces a take that was already waiting, if there is one.
    waiting_ = std::move(narration);
    waitingEnds_ = std::move(ends);
  }
  ShowState();
}

void VoicePanel::KeepTake() {
  if (!waiting_) return;
  narration_ = *waiting_;
  // The end times are copied and the waiting take cleared before the signal, so a slot that calls
  // ShowPage or FollowPage finds nothing waiting, and the times it was given stay intact.
  const std::vector<double> ends = waitingEnds_;
  waiting_.reset();
  waitingEnds_.clear();
  emit NarrationMade(narration_, ends);
  ShowState();
}

void VoicePanel::DropTake() {
  waiting_.reset();
  waitingEnds_.clear();
  ShowState();
}

void VoicePanel::Listen() {
  // A waiting take comes before the page's narration, so that it can be heard before the choice.
  const NarrationSource& sound = waiting_ ? *waiting_ : narration_;
  if (sound.Empty()) return;
  player_.Stop();
  std::string file = sound.file;
  if (file.empty()) {
    // The player opens files by name, so a recording held in memory is written out first.
    // Replacing listening_ deletes the former temporary file, hence the Stop above; as a member,
    // the new one outlives this call.
    listening_ = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                  QStringLiteral("/korinda-atelier-XXXXXX.") +
                                                  QString::fromStdString(sound.extension));
    if (!listening_->open() || listening_->write(sound.data) != sound.data.size()) {
      emit Message(QStringLiteral("La voix n'a pas pu être préparée pour l'écoute."));
      return;
    }
    // Without the flush, the last bytes could still be in the buffer when the player opens the
    // file.
    listening_->flush();
    file = listening_->fileName().toStdString();
  }
  try {
    player_.SetFileName(file);
    player_.Open();
    player_.Play();
  } catch (const MediaError& error) {
    emit Message(QString::fromUtf8(error.what()));
  }
}

void VoicePanel::ChooseSoundFile() {
  const QString file = QFileDialog::getOpenFileName(
      this, QStringLiteral("Choisir le son de la page"), QString(),
      QStringLiteral("Sons (*.ogg *.wav *.mp3 *.flac *.OGG *.WAV *.MP3 *.FLAC)"));
  if (file.isEmpty()) return;
  // A chosen file replaces the narration at once, even when the page already has one, and a
  // waiting take is dropped.
  waiting_.reset();
  // Only the path is set, so Listen plays the chosen file directly, without a temporary copy.
  narration_ = NarrationSource{file.toStdString(), {}, {}};
  emit NarrationMade(narration_, {});
  ShowState();
}

void VoicePanel::ShowState() {
  const bool microphone = microphones_->count() > 0;
  const bool recording = recorder_.Recording();
  microphones_->setEnabled(microphone && !recording);
  mode_->setEnabled(microphone && !recording);
  // Stays enabled while recording, because the same button ends the take.
  record_->setEnabled(microphone);
  record_->setText(recording ? QStringLiteral("■ Arrêter")
                             : QStringLiteral("● Enregistrer la voix"));
  listen_->setEnabled(!recording && (waiting_ || !narration_.Empty()));
  keep_->setVisible(waiting_.has_value());
  drop_->setVisible(waiting_.has_value());
  choose_->setEnabled(!recording);
  QString state;
  if (!microphone) {
    state = QString::fromStdString(atelier::NoMicrophoneMessage());
  } else if (recording && lineByLine_) {
    // The line now being read is one past those stored: with two of three stored, it reads « Ligne
    // 3 sur 3 ».
    state = QStringLiteral("Ligne %1 sur %2 : lisez-la, puis appuyez sur le bouton.")
                .arg(lineTakes_.size() + 1)
                .arg(lines_);
  } else if (recording) {
    state = QStringLiteral("Enregistrement… Lisez la page, puis appuyez sur le bouton.");
  } else if (waiting_) {
    state = QStringLiteral("Nouvelle prise : écoutez-la, puis gardez-la ou gardez l'ancienne.");
  } else if (!narration_.Empty()) {
    state = QStringLiteral("La page a sa voix.");
  } else {
    state = QStringLiteral("La page n'a pas encore de voix.");
  }
  state_->setText(state);
}
