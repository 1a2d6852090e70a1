// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/window/AtelierWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "atelier/StoryPictures.h"
#include "atelier/StoryText.h"
#include "atelier/StoryWriter.h"
#include "atelier/window/LineFit.h"
#include "atelier/window/PagePreview.h"
#include "atelier/window/PageStrip.h"
#include "atelier/window/StoryLineValidator.h"
#include "atelier/window/VoicePanel.h"

using atelier::DraftPage;
using atelier::PictureSource;
using atelier::StoryEditor;
using atelier::StoryLineBytes;
using atelier::StoryLineText;

namespace {

// Builds the window's controls and menus and keeps them in step with the StoryEditor they act on.
// An edit in a control calls the editor, whose undo stack reports a new index, and that runs
// ShowStory, which refills the controls, the strip and, through ShowPage, the chosen page.
// UseEditor swaps in another story and connects its stack, after LeaveEditor has detached the old
// one. Editing and display share page_, a 0-based index that ShowStory pulls back into range when
// pages go away. The controls must exist before an editor is installed.
QPushButton* NewButton(const QString& text, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setAccessibleName(name);
  return button;
}

// The number of lines to record line by line: up to the last one with text, at least one.
int LinesToRecord(const DraftPage& page) {
  int lines = 1;
  for (int i = 0; i < atelier::kLinesPerPage; ++i)
    if (!page.lines[i].empty()) lines = i + 1;
  return lines;
}

}  // namespace

AtelierWindow::AtelierWindow(TMediaPlayer& player, Screen& screen, QWidget* parent)
    : QMainWindow(parent), player_(player), screen_(screen) {
  setWindowTitle(QStringLiteral("Atelier d'histoires Korinda"));
  CreateControls();
  CreateMenus();
  // Comes last because ShowStory writes into the controls, and because the controls' handlers use
  // editor_ without checking it. It also replaces the plain window title set above.
  NewStory({});
}

// A stack that is cleared as it goes says that its index changed: the window is no longer
// there to show it.
AtelierWindow::~AtelierWindow() {
  LeaveEditor();
}

// The first UseEditor finds no editor yet, hence the early return. The connections and the group's
// entry go before the editor, since both refer to the undo stack that it owns.
void AtelierWindow::LeaveEditor() {
  if (!editor_) return;
  disconnect(&editor_->UndoStack(), nullptr, this, nullptr);
  undoGroup_.removeStack(&editor_->UndoStack());
  editor_.reset();
}

void AtelierWindow::CreateControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* layout = new QVBoxLayout(central);

  title_ = new QLineEdit(central);
  title_->setAccessibleName(QStringLiteral("Titre"));
  title_->setPlaceholderText(QStringLiteral("Le titre de l'histoire"));
  description_ = new QPlainTextEdit(central);
  description_->setAccessibleName(QStringLiteral("Description"));
  description_->setPlaceholderText(
      QStringLiteral("Quelques lignes qui disent de quoi parle l'histoire"));
  // Tab moves to the next control instead of typing a tab into the description.
  description_->setTabChangesFocus(true);
  description_->setMaximumHeight(70);
  cover_ = NewButton(QStringLiteral("Couverture…"), QStringLiteral("Couverture"), central);
  cover_->setToolTip(
      QStringLiteral("Choisir l'image de la couverture (sinon, celle de la première page)"));
  auto* titleValidator = new StoryLineValidator(title_);
  title_->setValidator(titleValidator);
  connect(titleValidator, &StoryLineValidator::Refused, this, &AtelierWindow::Say);
  // textEdited comes only from the user's typing, not from setText, so ShowStory can refill the
  // title without sending it back to the editor. A text that StoryLineBytes cannot turn into bytes
  // leaves the story's title as it was.
  connect(title_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (const auto bytes = StoryLineBytes(text)) editor_->SetTitle(*bytes);
  });
  connect(description_, &QPlainTextEdit::textChanged, this, &AtelierWindow::DescriptionEdited);
  connect(cover_, &QPushButton::clicked, this, &AtelierWindow::ChooseCover);

  auto* story = new QFormLayout;
  auto* titleLabel = new QLabel(QStringLiteral("&Titre :"), central);
  titleLabel->setBuddy(title_);
  auto* descriptionLabel = new QLabel(QStringLiteral("&Description :"), central);
  descriptionLabel->setBuddy(description_);
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(title_);
  titleRow->addWidget(cover_);
  story->addRow(titleLabel, titleRow);
  story->addRow(descriptionLabel, description_);
  layout->addLayout(story);

  strip_ = new PageStrip(central);
  newPage_ = NewButton(QStringLiteral("+ Nouvelle page"), QStringLiteral("Nouvelle page"), central);
  removePage_ =
      NewButton(QStringLiteral("Supprimer la page"), QStringLiteral("Supprimer la page"), central);
  auto* pages = new QHBoxLayout;
  pages->addWidget(strip_, 1);
  auto* pageButtons = new QVBoxLayout;
  pageButtons->addWidget(newPage_);
  pageButtons->addWidget(removePage_);
  pageButtons->addStretch();
  pages->addLayout(pageButtons);
  layout->addLayout(pages);
  // The row is -1 when the strip has no current page. A row equal to page_ is already chosen, so
  // it is passed over and ChoosePage does not run twice.
  connect(strip_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row != page_) ChoosePage(row);
  });
  // The choice follows the moved page to its new place; a move the editor turns down leaves it
  // alone.
  connect(strip_, &PageStrip::PageMoveAsked, this, [this](int from, int to) {
    if (editor_->MovePage(from, to)) ChoosePage(to);
  });
  connect(strip_, &PageStrip::PicturesDropped, this, &AtelierWindow::AddPictures);
  connect(newPage_, &QPushButton::clicked, this, &AtelierWindow::AddPage);
  connect(removePage_, &QPushButton::clicked, this, &AtelierWindow::RemovePage);

  auto* page = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  preview_ = new PagePreview(central);
  picture_ =
      NewButton(QStringLiteral("Image de la page…"), QStringLiteral("Image de la page"), central);
  left->addWidget(preview_, 1);
  left->addWidget(picture_);
  page->addLayout(left, 3);
  // The dropped picture is named by its file, with the data part left empty; PictureOf tells the
  // two kinds of source apart by this.
  connect(preview_, &PagePreview::PictureDropped, this, [this](const QString& file) {
    editor_->SetPicture(page_, PictureSource{file.toStdString(), {}});
  });
  connect(picture_, &QPushButton::clicked, this, &AtelierWindow::ChoosePicture);

  auto* right = new QVBoxLayout;
  auto* text = new QGroupBox(QStringLiteral("Le texte de la page"), central);
  auto* textLayout = new QFormLayout(text);
  for (int i = 0; i < 3; ++i) {
    lines_[i] = new QLineEdit(text);
    lines_[i]->setAccessibleName(QStringLiteral("Ligne %1").arg(i + 1));
    faults_[i] = new QLabel(text);
    faults_[i]->setWordWrap(true);
    faults_[i]->setStyleSheet(QStringLiteral("color: #b00000"));
    faults_[i]->setAccessibleName(QStringLiteral("Ligne %1 coupée").arg(i + 1));
    faults_[i]->hide();
    auto* validator = new StoryLineValidator(lines_[i]);
    lines_[i]->setValidator(validator);
    connect(validator, &StoryLineValidator::Refused, this, &AtelierWindow::Say);
    connect(lines_[i], &QLineEdit::textEdited, this,
            [this, i](const QString& line) { LineEdited(i, line); });
    // The digit becomes the mnemonic: Alt+1 to Alt+3 go to the three lines through the label's
    // buddy.
    auto* label = new QLabel(QStringLiteral("Ligne &%1 :").arg(i + 1), text);
    label->setBuddy(lines_[i]);
    textLayout->addRow(label, lines_[i]);
    textLayout->addRow(QString(), faults_[i]);
  }
  right->addWidget(text);
  auto* voiceBox = new QGroupBox(QStringLiteral("La voix de la page"), central);
  auto* voiceLayout = new QVBoxLayout(voiceBox);
  voice_ = new VoicePanel(player_, voiceBox);
  voiceLayout->addWidget(voice_);
  right->addWidget(voiceBox);
  connect(voice_, &VoicePanel::NarrationMade, this,
          [this](const atelier::NarrationSource& narration, const std::vector<double>& ends) {
            // The narration and its line ends form one undo step, so a single Ctrl+Z takes back
            // both. The stack reports its new index only when the macro ends, so the story is not
            // shown with one changed and the other not.
            editor_->UndoStack().beginMacro(QStringLiteral("Enregistrer la voix"));
            editor_->SetNarration(page_, narration);
            editor_->SetLineEnds(page_, ends);
            editor_->UndoStack().endMacro();
          });
  connect(voice_, &VoicePanel::Message, this, &AtelierWindow::Say);
  right->addStretch();
  childView_ = NewButton(QStringLiteral("Voir comme l'enfant"),
                         QStringLiteral("Voir comme l'enfant"), central);
  save_ = NewButton(QStringLiteral("Enregistrer l'histoire"),
                    QStringLiteral("Enregistrer l'histoire"), central);
  right->addWidget(childView_);
  right->addWidget(save_);
  page->addLayout(right, 2);
  layout->addLayout(page, 1);
  connect(childView_, &QPushButton::clicked, this, &AtelierWindow::Preview);
  connect(save_, &QPushButton::clicked, this, [this] { SaveStory(); });
}

void AtelierWindow::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
  file->addAction(QStringLiteral("&Nouvelle histoire"), QKeySequence::New, this,
                  &AtelierWindow::AskNew);
  file->addAction(QStringLiteral("&Ouvrir une histoire…"), QKeySequence::Open, this,
                  &AtelierWindow::AskOpen);
  file->addAction(QStringLiteral("&Enregistrer l'histoire"), QKeySequence::Save, this,
                  [this] { SaveStory(); });
  file->addAction(QStringLiteral("Enregistrer &sous (un dossier)…"), QKeySequence::SaveAs, this,
                  &AtelierWindow::AskSaveAsFolder);
  file->addSeparator();
  file->addAction(QStringLiteral("&Quitter"), QKeySequence::Quit, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("É&dition"));
  // Both actions belong to the group, not to one stack: they follow whichever stack is active, so
  // they outlive a change of story. The step's own text is added after the prefix, as in "Annuler
  // Enregistrer la voix".
  QAction* undo = undoGroup_.createUndoAction(this, QStringLiteral("Annuler"));
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QAction* redo = undoGroup_.createRedoAction(this, QStringLiteral("Rétablir"));
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  edit->addAction(undo);
  edit->addAction(redo);
  // Ctrl+Z and Ctrl+Y work wherever the keyboard is in the window, menu shown or not.
  addAction(undo);
  addAction(redo);

  QMenu* page = menuBar()->addMenu(QStringLiteral("&Page"));
  page->addAction(QStringLiteral("&Nouvelle page"), QKeySequence(Qt::CTRL | Qt::Key_Return), this,
                  &AtelierWindow::AddPage);
  page->addAction(QStringLiteral("&Supprimer la page"), this, &AtelierWindow::RemovePage);
  page->addAction(QStringLiteral("&Image de la page…"), QKeySequence(Qt::CTRL | Qt::Key_I), this,
                  &AtelierWindow::ChoosePicture);
  page->addAction(QStringLiteral("&Voir comme l'enfant"), QKeySequence(Qt::Key_F5), this,
                  &AtelierWindow::Preview);
}

// Takes ownership of the editor and makes its story the one shown, on its first page.
void AtelierWindow::UseEditor(std::unique_ptr<StoryEditor> editor) {
  LeaveEditor();
  editor_ = std::move(editor);
  undoGroup_.addStack(&editor_->UndoStack());
  // Adding a stack does not make it the active one; without this the undo and redo actions would
  // stay disabled.
  undoGroup_.setActiveStack(&editor_->UndoStack());
  // Each edit, undo and redo shows the story again.
  connect(&editor_->UndoStack(), &QUndoStack::indexChanged, this, &AtelierWindow::ShowStory);
  connect(&editor_->UndoStack(), &QUndoStack::cleanChanged, this,
          [this](bool clean) { setWindowModified(!clean); });
  // Pictures kept for the former story are dropped before ShowStory fills the map again, so a file
  // used by both stories is read afresh.
  pictures_.clear();
  page_ = 0;
  ShowStory();
  const std::vector<DraftPage>& pages = editor_->Draft().pages;
  // ShowStory has only called FollowPage on the voice panel; a newly chosen page is announced with
  // ShowPage, as in ChoosePage.
  if (pages.empty())
    voice_->ShowPage({}, 1);
  else
    voice_->ShowPage(pages.front().narration, LinesToRecord(pages.front()));
}

void AtelierWindow::NewStory(const std::vector<std::string>& pictures) {
  atelier::StoryDraft draft;
  for (const std::string& file : pictures) {
    DraftPage page;
    page.picture.file = file;
    draft.pages.push_back(page);
  }
  if (draft.pages.empty()) draft.pages.emplace_back();
  // The new story must not inherit the place where the former one was saved.
  savedAt_.clear();
  savedAsFolder_ = false;
  UseEditor(std::make_unique<StoryEditor>(std::move(draft)));
  // Qt puts an asterisk in place of [*] while the window is marked modified, which the
  // cleanChanged handler in UseEditor does.
  setWindowTitle(QStringLiteral("Nouvelle histoire[*] — Atelier d'histoires Korinda"));
  // A new story starts with its title.
  title_->setFocus();
}

QImage AtelierWindow::PictureOf(const PictureSource& source) {
  if (source.Empty()) return {};
  // The prefixes keep files and data in memory apart in one map: a file gives "file:" and its
  // path, while 1200 bytes of data give "data:", their hash and ":1200".
  const std::string key = source.file.empty() ? "data:" + std::to_string(qHash(source.data)) + ":" +
                                                    std::to_string(source.data.size())
                                              : "file:" + source.file;
  const auto known = pictures_.find(key);
  if (known != pictures_.end()) return known->second;
  std::string error;
  // Paletted and one-bit pictures (a drawing of few colours) are shown and scaled in full colour.
  QImage picture = atelier::ReadPicture(source, error).convertToFormat(QImage::Format_RGB32);
  // Only larger pictures are scaled, never enlarged, which bounds what the map holds. One twice as
  // wide as the page and just as high ends at the page's width and half its height.
  if (!picture.isNull() &&
      (picture.width() > atelier::kPageWidth || picture.height() > atelier::kPageHeight))
    picture = picture.scaled(atelier::kPageWidth, atelier::kPageHeight, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
  // A picture that cannot be read is kept too, as a null image, so it is not tried again at each
  // redisplay. The reason in `error` goes no further.
  pictures_[key] = picture;
  return picture;
}

void AtelierWindow::ShowStory() {
  const atelier::StoryDraft& draft = editor_->Draft();
  const QString title = StoryLineText(draft.title);
  // Setting an equal text would still move the cursor to the end at each keystroke, so only a real
  // difference, such as after an undo, is written.
  if (title_->text() != title) title_->setText(title);
  QStringList description;
  for (const std::string& line : draft.description) description << StoryLineText(line);
  const QString text = description.join(u'\n');
  // Blank lines typed at the end are not part of the story, but stay while the user types.
  QString shown = description_->toPlainText();
  while (shown.endsWith(u'\n')) shown.chop(1);
  // With "a" and two line breaks in the box, `shown` is "a"; if the story also holds "a", the box
  // and its cursor are left alone. The blocker is needed because textChanged, unlike textEdited,
  // also fires for setPlainText and would call DescriptionEdited.
  if (shown != text) {
    const QSignalBlocker blocker(description_);
    description_->setPlainText(text);
  }
  goodDescription_ = description_->toPlainText();
  // Undoing an added page can leave page_ past the end: index 2 with two pages left becomes 1.
  // With no pages it becomes -1, then 0 below. This must come before the strip and ShowPage use
  // it.
  if (page_ >= static_cast<int>(draft.pages.size()))
    page_ = static_cast<int>(draft.pages.size()) - 1;
  if (page_ < 0) page_ = 0;
  std::vector<QImage> thumbnails;
  for (const DraftPage& page : draft.pages) thumbnails.push_back(PictureOf(page.picture));
  strip_->ShowPages(thumbnails, page_);
  // The button cannot take away the last page.
  removePage_->setEnabled(draft.pages.size() > 1);
  ShowPage();
}

void AtelierWindow::ShowPage() {
  const atelier::StoryDraft& draft = editor_->Draft();
  const bool any = !draft.pages.empty();
  for (QWidget* control : {static_cast<QWidget*>(picture_), static_cast<QWidget*>(voice_)})
    control->setEnabled(any);
  std::array<QString, 3> texts;
  if (any) {
    const DraftPage& page = draft.pages[page_];
    for (int i = 0; i < 3; ++i) {
      texts[i] = StoryLineText(page.lines[i]);
      if (lines_[i]->text() != texts[i]) lines_[i]->setText(texts[i]);
      // FitOfLine counts lines from 1, the arrays here from 0.
      const atelier::LineFit fit = atelier::FitOfLine(texts[i], i + 1);
      faults_[i]->setText(fit.reason);
      faults_[i]->setVisible(fit.Cut());
      // Screen readers get the same reason as the label shows; for a line that fits it is empty,
      // which clears the former one.
      lines_[i]->setAccessibleDescription(fit.reason);
    }
    preview_->ShowPage(PictureOf(page.picture), texts);
    voice_->FollowPage(page.narration, LinesToRecord(page));
  }
}

// A page outside the story is ignored and the choice stays.
void AtelierWindow::ChoosePage(int page) {
  const int count = static_cast<int>(editor_->Draft().pages.size());
  if (page < 0 || page >= count) return;
  page_ = page;
  // When the choice comes from the strip its row already matches. Otherwise the row is moved with
  // signals blocked, so that the strip does not report it back as a user's choice.
  if (strip_->currentRow() != page) {
    const QSignalBlocker blocker(strip_);
    strip_->setCurrentRow(page);
  }
  const DraftPage& shown = editor_->Draft().pages[page_];
  voice_->ShowPage(shown.narration, LinesToRecord(shown));
  ShowPage();
}

// The status bar drops the message after 10000 ms, ten seconds; lastMessage_ keeps it until the
// next one.
void AtelierWindow::Say(const QString& message) {
  lastMessage_ = message;
  statusBar()->showMessage(message, 10000);
}

// Quitting from the menu calls close() and so comes here as well. An ignored event keeps the
// window open.
void AtelierWindow::closeEvent(QCloseEvent* event) {
  if (MayLeaveChanges())
    event->accept();
  else
    event->ignore();
}
