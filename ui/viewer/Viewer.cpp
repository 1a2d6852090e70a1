// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/viewer/Viewer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>

#include "platform/Application.h"
#include "platform/Desktop.h"
#include "platform/MediaPlayer.h"
#include "platform/PicShow.h"
#include "platform/Screen.h"
#include "resources/Resources.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/ImageControl.h"
#include "ui/viewer/ViewerAutoTurn.h"
#include "ui/viewer/ViewerReadAlong.h"
#include "ui/viewer/ViewerSwipe.h"

namespace {

constexpr int kPageWidth = 800, kPageHeight = 600;
// What the window's own close command leaves as modal result: the platform's "cancel".
constexpr int kCloseResult = 2;
const char* const kHelpFile = "Korinda.hlp";
constexpr int kHelpContext = 1;

TCaptionLabel* NewLine(QWidget* parent, const QString& caption, int number) {
  auto* label = new TCaptionLabel(parent);
  // The caption itself is the label's accessible text.
  label->setAccessibleName(QStringLiteral("Ligne de texte %1").arg(number));
  label->setAccessibleDescription(QStringLiteral("Cliquer pour réécouter la page"));
  label->setFont(TForm2::LineFont());
  label->setCursor(Qt::PointingHandCursor);
  label->setToolTip(QStringLiteral("Répéter"));
  label->SetCaption(caption);
  return label;
}

TImageControl* NewImage(QWidget* parent, const char* picture, QSize size, const QString& hint,
                        const QString& description) {
  auto* image = new TImageControl(QPixmap(picture), size, parent);
  image->setCursor(Qt::PointingHandCursor);
  image->setToolTip(hint);
  image->setAccessibleName(hint);
  image->setAccessibleDescription(description);
  return image;
}

// A release counts only strictly inside the image: its first row and column are outside.
bool ReleasedInside(const QWidget* image, int x, int y) {
  return 0 < x && x < image->width() && 0 < y && y < image->height();
}

void Shift(QWidget* control, int dx, int dy) {
  control->move(control->pos() + QPoint(dx, dy));
}

}  // namespace

TForm2::RunningScope::RunningScope(TForm2& form) : form_(form) {
  ++form_.running_;
}

TForm2::RunningScope::~RunningScope() {
  if (--form_.running_ == 0 && form_.closePending_) {
    form_.closePending_ = false;
    form_.done(form_.result());
  }
}

TForm2::TForm2(CurrentStory& story, TMediaPlayer& player, Screen& screen, QWidget* parent)
    : QDialog(parent), story_(story), player_(player), screen_(screen) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Form2"));
  setWindowFlag(Qt::FramelessWindowHint);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  setFont(font);
  CreateControls();
  ConnectControls();
  CreateReadAlong();
  CreateAutoTurn();
  CreateSwipe();
  screen_.NotifyChanges(this, [this] { ScreenChanged(); });
}

// Pic is created first so that the overlay controls lie on top of it.
void TForm2::CreateControls() {
  InitKorindaResources();
  Pic = new TPicShow(this);
  Pic->setFocusPolicy(Qt::NoFocus);
  Pic->SetColor(QApplication::palette().color(QPalette::Button));
  Pic->SetBgMode(bmTiled);
  Pic->SetAutoSize(true);
  Pic->SetStep(4);
  Pic->SetDelay(40);
  Pic->SetStyle(6);
  Pic->SetPictureFile(QStringLiteral(":/page-builtin.png"));
  Pic->setAccessibleName(QStringLiteral("Page"));
  Pic->setAccessibleDescription(
      QStringLiteral("L'image de la page ; la glisser de droite à gauche montre la page "
                     "suivante, de gauche à droite la page précédente"));
  Line1 = NewLine(this, QStringLiteral("Line1"), 1);
  Line2 = NewLine(this, QStringLiteral("Line2"), 2);
  Line3 = NewLine(this, QStringLiteral("Line3"), 3);
  Gauche = NewImage(this, ":/gauche.png", {32, 32}, QStringLiteral("Image précédente"),
                    QStringLiteral("Revient à la page précédente (flèche gauche)"));
  Droite = NewImage(this, ":/droite.png", {32, 32}, QStringLiteral("Image suivante"),
                    QStringLiteral("Passe à la page suivante (flèche droite)"));
  Quitter = NewImage(this, ":/quitter.png", {30, 16}, QStringLiteral("Quitter l'histoire"),
                     QStringLiteral("Revient à la liste des histoires (Échap)"));
  setAccessibleName(QStringLiteral("Histoire"));
  setAccessibleDescription(QStringLiteral(
      "Les pages de l'histoire choisie, en plein écran ; avec « Lecture continue », elles "
      "tournent toutes seules"));
}

void TForm2::ConnectControls() {
  connect(Line1, &TCaptionLabel::clicked, this, [this] { HandleInput([this] { Line1Click(); }); });
  connect(Line2, &TCaptionLabel::clicked, this, [this] { HandleInput([this] { Line2Click(); }); });
  connect(Line3, &TCaptionLabel::clicked, this, [this] { HandleInput([this] { Line3Click(); }); });
  const auto mouse = [this](void (TForm2::*handler)(int, int)) {
    return [this, handler](int x, int y) { HandleInput([=, this] { (this->*handler)(x, y); }); };
  };
  connect(Gauche, &TImageControl::mouseDown, this, mouse(&TForm2::GaucheMouseDown));
  connect(Gauche, &TImageControl::mouseUp, this, mouse(&TForm2::GaucheMouseUp));
  connect(Droite, &TImageControl::mouseDown, this, mouse(&TForm2::DroiteMouseDown));
  connect(Droite, &TImageControl::mouseUp, this, mouse(&TForm2::DroiteMouseUp));
  connect(Quitter, &TImageControl::mouseDown, this, mouse(&TForm2::QuitterMouseDown));
  connect(Quitter, &TImageControl::mouseUp, this, mouse(&TForm2::QuitterMouseUp));
}

// ---- The helpers: each knows the viewer only through its own Viewer, filled in here.

// « Lecture continue ». Its own turn runs as a handler of the window, as a key's does.
void TForm2::CreateAutoTurn() {
  TAutoTurn::Viewer viewer;
  viewer.canTurn = [this] { return CanTurnByItself(); };
  viewer.narrationPlaying = [this] {
    return readAlong_->Speaking() || (NarrationEnabled() && player_.IsPlaying());
  };
  viewer.turn = [this] { Dispatch([this] { TurnPage(TDirection::Forward); }); };
  viewer.boxShown = [this]() -> QWidget* {
    QWidget* modal = QApplication::activeModalWidget();
    return modal == this ? nullptr : modal;
  };
  autoTurn_ = new TAutoTurn(std::move(viewer), this);
  player_.SetOnEnded([this] {
    Dispatch([this] {
      readAlong_->Stop();
      autoTurn_->NarrationEnded();
    });
  });
  // The player belongs to the main window and outlives this window.
  connect(autoTurn_, &QObject::destroyed, [player = &player_] { player->SetOnEnded({}); });
}

bool TForm2::CanTurnByItself() const {
  const int progress = Pic->TransitionProgress();
  return isVisible() && !closePending_ && !activationPending_ &&
         story_.PageNumber < story_.PageCount && (progress == 0 || progress == 100);
}

void TForm2::SetAutoTurn(bool on) {
  autoTurn_->SetEnabled(on);
}

TAutoTurn& TForm2::AutoTurn() {
  return *autoTurn_;
}

// A swipe across the picture is the reader's input, as an arrow is.
void TForm2::CreateSwipe() {
  new TSwipe(Pic, {.turn = [this](TDirection direction) {
               HandleInput([this, direction] { TurnPage(direction); });
             }});
}

void TForm2::PlaceControls() {
  // C++ integer division truncates toward zero, also for screens smaller than the page.
  Pic->move((screen_.Width() - kPageWidth) / 2, Pic->y());
  Pic->move(Pic->x(), (screen_.Height() - kPageHeight) / 2);
  Pic->resize(kPageWidth, kPageHeight);
  const QPoint origin = Pic->pos();
  Gauche->move(origin + QPoint(4, 556));
  Droite->move(origin + NextArrowPlace().topLeft());
  Quitter->move(origin + QPoint(5, 533));
  Line1->move(origin + LineOrigin(1));
  Line2->move(origin + LineOrigin(2));
  Line3->move(origin + LineOrigin(3));
}

QFont TForm2::LineFont() {
  QFont font("Arial");
  font.setPixelSize(16);
  font.setWeight(QFont::Normal);
  return font;
}

QPoint TForm2::LineOrigin(int line) {
  return QPoint(44, 533 + 20 * (line - 1));
}

QRect TForm2::NextArrowPlace() {
  return QRect(762, 556, 32, 32);
}

// The window asks the platform to be full screen: a window manager then keeps its panels
// and docks off the page, and where a window cannot place itself (Wayland) the compositor
// gives it a whole screen. Where no window manager runs (a bare X server) nobody else would
// make it fill the screen, so it also takes the primary screen's rectangle itself.
void TForm2::setVisible(bool visible) {
  if (visible) {
    FillScreen();
    setWindowState(windowState() | Qt::WindowFullScreen);
  }
  QDialog::setVisible(visible);
  if (!visible && autoTurn_) autoTurn_->Stop();
  // Hidden otherwise than by leaving (which stops it first), the voice stops too.
  if (!visible && readAlong_ && readAlong_->Speaking()) Dispatch([this] { StopNarration(); });
}

void TForm2::FillScreen() {
  setGeometry(screen_.Left(), screen_.Top(), screen_.Width(), screen_.Height());
}

// A new resolution, a monitor unplugged or another one made primary while the story is shown:
// the window follows the screen and the page is laid out again, also where the window's size
// stays the same. A hidden window is laid out when it is next shown.
void TForm2::ScreenChanged() {
  if (!isVisible()) return;
  FillScreen();
  Dispatch([this] { FormResize(); });
}

// The activation runs once the window is on screen, from the event loop; input that
// arrives before it gets there runs it first.
void TForm2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  activationPending_ = true;
  QMetaObject::invokeMethod(
      this, [this] { RunPendingActivation(); }, Qt::QueuedConnection);
}

void TForm2::RunPendingActivation() {
  if (!activationPending_) return;
  activationPending_ = false;
  Dispatch([this] { FormActivate(); });
}

// Every key goes to FormKeyDown, Escape included: the dialog's own key handling is not used.
void TForm2::keyPressEvent(QKeyEvent* event) {
  const int key = KeyCode(event->key());
  HandleInput([this, key] { FormKeyDown(key); });
  event->accept();
}

void TForm2::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Dispatch([this] { FormResize(); });
}

// The system's close command: the narration stops as when the reader leaves.
void TForm2::closeEvent(QCloseEvent* event) {
  Dispatch([this] { StopNarration(); });
  RequestClose(kCloseResult);
  event->setAccepted(!isVisible());
}

// The reader's action wins over the automatic page turn, whose wait starts again after it.
void TForm2::HandleInput(const std::function<void()>& handler) {
  RunPendingActivation();
  autoTurn_->Stop();
  Dispatch(handler);
  autoTurn_->Restart();
}

void TForm2::Dispatch(const std::function<void()>& handler) {
  RunningScope running(*this);
  Application::Guarded(handler);
}

// The result is set at once; the window closes when no handler is running any more, so a
// page turn that is under way runs to its end first.
void TForm2::RequestClose(int result) {
  setResult(result);
  closePending_ = true;
  RunningScope settle(*this);
}

int TForm2::KeyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left:
      return kKeyLeft;
    case Qt::Key_Right:
      return kKeyRight;
    case Qt::Key_Space:
      return kKeySpace;
    case Qt::Key_Escape:
      return kKeyEscape;
    case Qt::Key_F1:
      return kKeyF1;
    default:
      return 0;
  }
}

void TForm2::FormKeyDown(int key) {
  switch (key) {
    case kKeyLeft:
      TurnPage(TDirection::Back);
      break;
    case kKeyRight:
      TurnPage(TDirection::Forward);
      break;
    case kKeySpace:
      PlayNarration();
      break;
    case kKeyEscape:
      LeaveViewer();
      break;
    case kKeyF1:
      ShowHelpContext(kHelpFile, kHelpContext);
      break;
    default:
      break;
  }
}

void TForm2::FormResize() {
  PlaceControls();
}

void TForm2::GaucheMouseDown(int, int) {
  Shift(Gauche, -2, 2);
}

void TForm2::GaucheMouseUp(int x, int y) {
  Shift(Gauche, 2, -2);
  if (ReleasedInside(Gauche, x, y)) TurnPage(TDirection::Back);
}

void TForm2::DroiteMouseDown(int, int) {
  Shift(Droite, 2, 2);
}

void TForm2::DroiteMouseUp(int x, int y) {
  Shift(Droite, -2, -2);
  if (ReleasedInside(Droite, x, y)) TurnPage(TDirection::Forward);
}

void TForm2::QuitterMouseDown(int, int) {
  Shift(Quitter, -2, 2);
}

void TForm2::QuitterMouseUp(int x, int y) {
  Shift(Quitter, 2, -2);
  if (ReleasedInside(Quitter, x, y)) LeaveViewer();
}

void TForm2::Line1Click() {
  PlayNarration();
}
void TForm2::Line2Click() {
  PlayNarration();
}
void TForm2::Line3Click() {
  PlayNarration();
}
