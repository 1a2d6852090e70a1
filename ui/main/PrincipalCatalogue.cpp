// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/Application.h"
#include "platform/Picture.h"
#include "ui/main/Principal.h"
#include "ui/main/PrincipalText.h"

using namespace Principal;

// The main window as the catalogue's host: the title list, the description and the cover.

void TForm1::ProcessMessages() {
  EndDescriptionEdit();
  Application::ProcessMessages();
}

void TForm1::AppendTitle(const std::string& title) {
  ComboBox1->addItem(FromStoryText(title),
                     QByteArray(title.data(), static_cast<qsizetype>(title.size())));
}

std::string TForm1::CurrentTitle() {
  const int index = ComboBox1->currentIndex();
  if (index < 0) return {};
  return ComboBox1->itemData(index).toByteArray().toStdString();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1 || watched == Memo1->viewport()) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint || type == QEvent::Resize || type == QEvent::Show)
      EndDescriptionEdit();
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::ClearDescription() {
  EndDescriptionEdit();
  descriptionLineCount_ = 0;
  Memo1->clear();
  descriptionEnd_ = QTextCursor(Memo1->document());
}

// Each line goes at the end of the memo's text, at a cost that does not grow with the lines
// before it. Not appendPlainText: it adds no line break to a memo whose text is still empty,
// which would merge leading empty lines. The insertion cursor is kept at the end (text
// inserted where it stands carries it along). The lines of one description go into one edit
// block, left open until the user interface next runs (messages handled, the memo painted)
// or the memo is cleared: the memo's text holds every line at once, but its layout is told
// of the new lines once, not laid out again for each.
void TForm1::AppendDescriptionLine(const std::string& line) {
  if (descriptionEnd_.isNull()) descriptionEnd_ = QTextCursor(Memo1->document());
  if (!descriptionEditOpen_) {
    descriptionEnd_.beginEditBlock();
    descriptionEditOpen_ = true;
    QMetaObject::invokeMethod(this, &TForm1::EndDescriptionEdit, Qt::QueuedConnection);
  }
  if (descriptionLineCount_++ > 0) descriptionEnd_.insertBlock();
  descriptionEnd_.insertText(FromStoryText(line));
  if (Memo1->textCursor().position() != 0) Memo1->moveCursor(QTextCursor::Start);
}

// Closes the edit block of the description lines, if open, so that the memo lays out and
// shows them. The memo's own cursor stays at the start, so the first lines stay in view; it
// is carried along by text inserted into an empty memo, hence the check.
void TForm1::EndDescriptionEdit() {
  if (!descriptionEditOpen_) return;
  descriptionEditOpen_ = false;
  descriptionEnd_.endEditBlock();
  if (Memo1->textCursor().position() != 0) Memo1->moveCursor(QTextCursor::Start);
}

void TForm1::LoadCover(const std::string& path) {
  Image1->setPixmap(QPixmap::fromImage(LoadWindowsBitmap(path)));
}
