// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

#include "atelier/StoryPictures.h"
#include "atelier/StoryText.h"
#include "atelier/window/AtelierWindow.h"
#include "atelier/window/StoryLineValidator.h"

// The story maker's edits of the story and its pages, each one through the StoryEditor.

using atelier::DraftPage;
using atelier::PictureSource;
using atelier::StoryLineBytes;

namespace {

// Turns the window's buttons, file dialogs and text fields into calls on the StoryEditor, mostly
// for the page shown. When pages are added or removed, the page to show is chosen again so that
// the index follows the draft. Typed text reaches the editor only when it can be turned into story
// bytes, and a refused description is put back as it last was.
const char* const kPictureFilter = "Images (*.png *.jpg *.jpeg *.bmp *.PNG *.JPG *.JPEG *.BMP)";

}  // namespace

void AtelierWindow::AddPage() {
  // Right after the page shown: with page_ at 2 the new one goes in at 3.
  const size_t at = editor_->Draft().pages.size() == 0 ? 0 : size_t(page_) + 1;
  if (editor_->AddPage(at, DraftPage{})) ChoosePage(static_cast<int>(at));
  lines_[0]->setFocus();
}

void AtelierWindow::RemovePage() {
  if (editor_->Draft().pages.size() <= 1) {
    Say(
        QStringLiteral("Une histoire a au moins une page : la dernière ne peut pas être "
                       "supprimée."));
    return;
  }
  // The same index then shows the page that followed; removing index 4 of 5 steps back to 3.
  if (editor_->RemovePage(page_))
    ChoosePage(std::min(page_, int(editor_->Draft().pages.size()) - 1));
}

void AtelierWindow::ChoosePicture() {
  const QString file =
      QFileDialog::getOpenFileName(this, QStringLiteral("Choisir l'image de la page"), QString(),
                                   QString::fromUtf8(kPictureFilter));
  if (file.isEmpty()) return;
  std::string error;
  // Read only to learn whether it can be used: the editor is given the path, not the decoded
  // image.
  if (atelier::ReadPicture(PictureSource{file.toStdString(), {}}, error).isNull()) {
    Say(QString::fromStdString(error));
    return;
  }
  editor_->SetPicture(page_, PictureSource{file.toStdString(), {}});
}

void AtelierWindow::ChooseCover() {
  const QString file =
      QFileDialog::getOpenFileName(this, QStringLiteral("Choisir l'image de la couverture"),
                                   QString(), QString::fromUtf8(kPictureFilter));
  if (file.isEmpty()) return;
  editor_->SetCover(PictureSource{file.toStdString(), {}});
}

void AtelierWindow::AddPictures(const QStringList& files, int at) {
  // What is pushed on the undo stack until endMacro is undone as one step.
  editor_->UndoStack().beginMacro(QStringLiteral("Ajouter des pages"));
  int place = at;
  for (const QString& file : files) {
    DraftPage page;
    page.picture.file = file.toStdString();
    // Moves on only for a page that went in, so the pages stay together in the order of the files.
    if (editor_->AddPage(size_t(place), page)) ++place;
  }
  editor_->UndoStack().endMacro();
  ChoosePage(at);
}

void AtelierWindow::LineEdited(int line, const QString& text) {
  if (const auto bytes = StoryLineBytes(text)) editor_->SetLine(page_, line, *bytes);
}

void AtelierWindow::DescriptionEdited() {
  const QString text = description_->toPlainText();
  std::vector<std::string> lines;
  for (const QString& line : text.split(u'\n')) {
    const QString why = RefusalOf(line);
    if (!why.isEmpty()) {
      // Refused as typed: the text goes back to what it was.
      Say(why);
      // Keeps setPlainText from announcing the restored text as a new edit.
      const QSignalBlocker blocker(description_);
      // Read before setPlainText, which sends the cursor back to the start.
      const int position = description_->textCursor().position();
      description_->setPlainText(goodDescription_);
      QTextCursor cursor = description_->textCursor();
      // One place back, where the cursor stood before a single refused character (7 becomes 6),
      // and held within the restored text, which may be shorter.
      cursor.setPosition(std::min<int>(std::max(0, position - 1), goodDescription_.size()));
      description_->setTextCursor(cursor);
      return;
    }
    // Dereferenced without a test, so RefusalOf must give a reason for each line StoryLineBytes
    // cannot convert.
    lines.push_back(*StoryLineBytes(line));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Kept as typed, with the blank last lines the editor does not get.
  goodDescription_ = text;
  editor_->SetDescription(lines);
}
