// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/Principal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStringDecoder>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <algorithm>

#include "controls/OutlookBtn.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Picture.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/files/Windows1252.h"
#include "resources/Resources.h"
#include "ui/main/PrincipalText.h"

using namespace Principal;

namespace {

QFont PixelFont(const char* family, int pixelHeight) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixelHeight);
  return font;
}

// Every entry of the title list is 13 pixels high. The list's view has uniform item sizes:
// it measures one entry and places every other one by its row, so that opening the list
// costs one screenful of titles, however many there are.
class TitleDelegate : public QStyledItemDelegate {
 public:
  explicit TitleDelegate(QComboBox* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    return QSize(list_->fontMetrics().horizontalAdvance(index.data().toString()) + 8, 13);
  }

 private:
  QComboBox* list_;
};

// The title list opens its drop-down as wide as itself, below it (above it when the screen
// has no room below), as a Windows drop-down list does. QComboBox's own opening measures the
// text of every entry to widen its popup: with millions of titles the list would not open.
class TitleList : public QComboBox {
 public:
  using QComboBox::QComboBox;

  void showPopup() override {
    if (count() <= 0) return;
    QAbstractItemView* list = view();
    QWidget* popup = list->parentWidget();
    const QModelIndex current = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    list->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    // Shown once to learn what the popup's frames and margins take, then sized to show the
    // rows whole.
    const int rows = std::min(count(), maxVisibleItems());
    const int rowsHeight = rows * list->sizeHintForRow(0);
    const QRect screen = this->screen()->availableGeometry();
    popup->setGeometry(QRect(mapToGlobal(QPoint(0, this->height())), QSize(width(), rowsHeight)));
    popup->show();
    const int height = rowsHeight + popup->height() - list->viewport()->height();
    QPoint at = mapToGlobal(QPoint(0, this->height()));
    if (at.y() + height > screen.bottom() && mapToGlobal(QPoint(0, 0)).y() - height >= screen.top())
      at = mapToGlobal(QPoint(0, -height));
    popup->setGeometry(QRect(at, QSize(width(), height)));
    popup->raise();
    list->setFocus();
    list->scrollTo(current, QAbstractItemView::EnsureVisible);
  }
};

// A glyph bitmap shows through wherever it has the colour of its bottom-left pixel.
QPixmap GlyphPixmap(const QImage& bitmap) {
  QImage glyph = bitmap.convertToFormat(QImage::Format_ARGB32);
  if (glyph.isNull()) return {};
  const QRgb seeThrough = glyph.pixel(0, glyph.height() - 1);
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x)
      if (glyph.pixel(x, y) == seeThrough) glyph.setPixel(x, y, qRgba(0, 0, 0, 0));
  return QPixmap::fromImage(glyph);
}

void Describe(QWidget* control, const QString& name, const QString& description) {
  control->setAccessibleName(name);
  control->setAccessibleDescription(description);
}

// What a screen reader says of each control: the captions alone ("Aide...") or a picture
// with a hint say too little to a child's parent listening to the window.
void NameControls(TForm1& form) {
  Describe(&form, QStringLiteral("KORINDA"),
           QStringLiteral("Choisir une histoire et la lire en plein écran"));
  Describe(form.Panel1, QStringLiteral("Boutons"),
           QStringLiteral("Site web, à propos, aide, fin du programme et lecture continue"));
  Describe(form.OutlookBtn1, QStringLiteral("Site web de l'auteur"),
           QStringLiteral("Ouvre le site %1 dans le navigateur")
               .arg(QString::fromLatin1(Settings::kMakerDomainName)));
  Describe(form.Button1, QStringLiteral("Quitter"), QStringLiteral("Ferme Korinda"));
  Describe(form.Button4, QStringLiteral("Aide"), QStringLiteral("Ouvre l'aide de Korinda"));
  Describe(form.Button2, QStringLiteral("À propos"),
           QStringLiteral("Montre la version et l'auteur de Korinda"));
  Describe(form.ComboBox1, QStringLiteral("Liste des histoires"),
           QStringLiteral("Choisir l'histoire à lire"));
  Describe(form.Memo1, QStringLiteral("Description de l'histoire"),
           QStringLiteral("Le résumé de l'histoire choisie"));
  Describe(form.Bevel1, QStringLiteral("Cadre de la couverture"),
           QStringLiteral("Entoure la couverture de l'histoire choisie"));
  Describe(form.Image1, QStringLiteral("Couverture"),
           QStringLiteral("La couverture de l'histoire choisie"));
  Describe(form.BitBtn1, QStringLiteral("Lecture"),
           QStringLiteral("Lit l'histoire choisie en plein écran"));
}

// Enter presses the button that has the keyboard focus, as Space does: Qt gives a push button
// that behaviour only in dialogs unless asked. No button is the window's default, so Enter
// elsewhere (the title list, the description) still does nothing.
void PressedByEnter(QPushButton* button) {
  button->setAutoDefault(true);
}

}  // namespace

TForm1::TForm1(CurrentStory& story, Screen& screen, TForm1Services services, QWidget* parent)
    : QWidget(parent), story_(story), screen_(screen), services_(std::move(services)) {
  InitKorindaResources();
  SetUpWindow();
  CreatePanel();
  CreateTitleList();
  CreateDescription();
  CreateCover();
  CreateReadButton();
  CreateLectureBox();
  MediaPlayer1 = std::make_unique<TMediaPlayer>();
  SetTabOrder();
  ConnectHandlers();
  NameControls(*this);
  Application::Guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::SetUpWindow() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromLatin1(Settings::kApplicationTitle));
  // A fixed dialog frame: the close button only, no resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(442, 215);
  UseProgramFonts();
  setFont(PixelFont("MS Sans Serif", 11));
  SetColour(this, QPalette::Window, QColor(192, 192, 192));
  setAutoFillBackground(true);
}

void TForm1::CreatePanel() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 163, 442, 52);
  Panel1->setFrameShape(QFrame::NoFrame);
  SetColour(Panel1, QPalette::Window, QColor(128, 128, 128));
  Panel1->setAutoFillBackground(true);
  CreateLinkButton();
  const auto makeButton = [this](const char* name, const QString& caption, int left) {
    auto* button = new QPushButton(caption, Panel1);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 13, 80, 25);
    PressedByEnter(button);
    return button;
  };
  Button1 = makeButton("Button1", QStringLiteral("Quitter"), 272);
  Button4 = makeButton("Button4", QStringLiteral("Aide..."), 181);
  Button2 = makeButton("Button2", QStringLiteral("A propos de..."), 89);
}

void TForm1::CreateLinkButton() {
  OutlookBtn1 = new TOutlookBtn(Panel1);
  OutlookBtn1->setObjectName(QStringLiteral("OutlookBtn1"));
  OutlookBtn1->setGeometry(2, 1, 50, 50);
  OutlookBtn1->setCursor(Qt::PointingHandCursor);
  OutlookBtn1->SetHint(QString::fromLatin1(Settings::kMakerDomainName));
  OutlookBtn1->SetShowHint(true);
  OutlookBtn1->SetBitmap(QImage(QStringLiteral(":/outlookbtn.bmp")));
  OutlookBtn1->SetChecked(false);
  OutlookBtn1->SetStyle(bsNone);
}

void TForm1::CreateTitleList() {
  ComboBox1 = new TitleList(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setGeometry(10, 10, 325, 21);
  ComboBox1->setEditable(false);
  ComboBox1->setFont(PixelFont("MS Sans Serif", 11));
  for (auto role : {QPalette::Base, QPalette::Button}) SetColour(ComboBox1, role, Qt::white);
  for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
    SetColour(ComboBox1, role, Qt::black);
  ComboBox1->setItemDelegate(new TitleDelegate(ComboBox1));
  if (auto* list = qobject_cast<QListView*>(ComboBox1->view())) list->setUniformItemSizes(true);
}

void TForm1::CreateDescription() {
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(10, 38, 325, 117);
  Memo1->setReadOnly(true);
  Memo1->viewport()->setCursor(Qt::ArrowCursor);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setFont(PixelFont("Arial", 11));
  SetColour(Memo1, QPalette::Text, QColor(192, 192, 192));
  // Description lines appended in one go are shown once the memo is painted or resized.
  Memo1->installEventFilter(this);
  Memo1->viewport()->installEventFilter(this);
}

void TForm1::CreateCover() {
  // The bevel comes first so that the picture lies above it.
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setGeometry(348, 10, 84, 84);
  Bevel1->setFrameShape(QFrame::Panel);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setLineWidth(1);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(350, 12, 80, 80);
  // Unscaled from the top-left corner; QLabel clips what goes past its size.
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setScaledContents(false);
}

void TForm1::CreateReadButton() {
  BitBtn1 = new QPushButton(QStringLiteral("Lecture"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(348, 100, 85, 55);
  const QPixmap glyph = GlyphPixmap(QImage(QStringLiteral(":/lecture.bmp")));
  BitBtn1->setIcon(QIcon(glyph));
  BitBtn1->setIconSize(glyph.size());
  PressedByEnter(BitBtn1);
}

void TForm1::SetTabOrder() {
  setTabOrder(Button1, Button4);
  setTabOrder(Button4, Button2);
  setTabOrder(Button2, ComboBox1);
  setTabOrder(ComboBox1, Memo1);
  setTabOrder(Memo1, BitBtn1);
}

void TForm1::ConnectClick(QPushButton* button, void (TForm1::*handler)()) {
  connect(button, &QPushButton::clicked, this,
          [this, handler] { Application::Guarded([this, handler] { (this->*handler)(); }); });
}

void TForm1::ConnectHandlers() {
  ConnectClick(Button1, &TForm1::Button1Click);
  ConnectClick(Button4, &TForm1::Button4Click);
  ConnectClick(Button2, &TForm1::Button2Click);
  ConnectClick(BitBtn1, &TForm1::BitBtn1Click);
  OutlookBtn1->SetOnClick(
      [this](TOutlookBtn&) { Application::Guarded([this] { OutlookBtn1Click(); }); });
  // Only the user's choice counts: a selection made from code raises nothing.
  connect(ComboBox1, &QComboBox::activated, this, [this] {
    Application::Guarded([this] { ComboBox1Change(); });
    emit StoryChosen();
  });
  // The window's help context: the help key anywhere in it opens topic 1.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this,
          [this] { Application::Guarded([this] { ShowWindowHelp(); }); });
}

void TForm1::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    // The whole window, its frame included, is centred on the primary screen, wherever that
    // lies on the desktop; move() places the frame's corner. Where windows cannot place
    // themselves (Wayland) the compositor chooses and the move is ignored.
    const QSize frame = frameGeometry().size();
    move(screen_.Left() + (screen_.Width() - frame.width()) / 2,
         screen_.Top() + (screen_.Height() - frame.height()) / 2);
  }
  QWidget::showEvent(event);
}

// ---- Catalogue host ----
