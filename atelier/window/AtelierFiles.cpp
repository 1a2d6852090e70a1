// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "atelier/PackSave.h"
#include "atelier/StoryOpen.h"
#include "atelier/window/AtelierWindow.h"
#include "atelier/window/ChildView.h"
#include "atelier/window/VoicePanel.h"
#include "verifier/CheckStory.h"
#include "verifier/Findings.h"

// The story maker's files: opening a story, saving it (checked first by the checker's own
// rules), « Voir comme l'enfant », and the changes not saved when the story is left.

using atelier::SaveOptions;
using atelier::SaveResult;
using atelier::SaveStatus;

namespace {

std::string ParentOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

// The names the story keeps for files the maker could not show (a picture or narration
// missing when the story was opened): the story names them as it did, and the checker's
// finding that they are missing is no news.
std::vector<std::string> KeptNames(const atelier::StoryDraft& draft) {
  std::vector<std::string> names;
  if (!draft.cover.keptName.empty()) names.push_back(draft.cover.keptName);
  for (const atelier::DraftPage& page : draft.pages) {
    if (!page.picture.keptName.empty()) names.push_back(page.picture.keptName);
    if (!page.narration.keptName.empty()) names.push_back(page.narration.keptName);
  }
  return names;
}

bool AboutAKeptName(const Finding& finding, const std::vector<std::string>& kept) {
  static const std::set<std::string> missing{
      finding::kCoverMissing,      finding::kCoverUnreadable,  finding::kPictureMissing,
      finding::kPictureUnreadable, finding::kNarrationMissing, finding::kNarrationUnreadable};
  if (missing.count(finding.code) == 0) return false;
  return std::any_of(kept.begin(), kept.end(), [&](const std::string& name) {
    return finding.message.find(name) != std::string::npos;
  });
}

// The errors the checker finds in the story as it would be saved, in French, one a line;
// empty when there is none.
QString CheckedErrors(const atelier::StoryDraft& draft) {
  QTemporaryDir folder;
  if (!folder.isValid()) return {};
  SaveOptions options;
  options.folder = folder.path().toStdString();
  const SaveResult trial = atelier::SaveAsPack(draft, options);
  if (trial.status != SaveStatus::Saved) return QString::fromStdString(trial.error);
  const std::vector<std::string> kept = KeptNames(draft);
  QStringList errors;
  // The checker names the files of the trial save; the user knows the story by its pages.
  for (const Finding& finding : CheckStoryAt(trial.path))
    if (finding.severity == Severity::Error && !AboutAKeptName(finding, kept))
      errors << QString::fromStdString(finding.message + " [" + finding.code + "]");
  return errors.join(u'\n');
}

}  // namespace

bool AtelierWindow::OpenStory(const std::string& path) {
  atelier::OpenResult opened = atelier::OpenStory(path);
  if (!opened.opened) {
    Say(QString::fromStdString(opened.error));
    Warn(QString::fromStdString(opened.error));
    return false;
  }
  // A story whose save would replace more than itself (a pack of several stories, a folder
  // whose story file has another name) is saved as a new pack in the user's story folder.
  savedAt_ = opened.savesInPlace ? opened.origin : std::string();
  savedAsFolder_ = opened.savesInPlace && !opened.pack;
  UseEditor(std::make_unique<atelier::StoryEditor>(std::move(opened.draft)));
  setWindowTitle(QStringLiteral("%1[*] — Atelier d'histoires Korinda")
                     .arg(QFileInfo(QString::fromStdString(opened.origin)).fileName()));
  if (!opened.problems.empty()) {
    QStringList problems;
    for (const std::string& problem : opened.problems) problems << QString::fromStdString(problem);
    // Said without stopping the window: the story is open.
    auto* box = new QMessageBox(
        QMessageBox::Information, QStringLiteral("Ouvrir une histoire"),
        QStringLiteral("L'histoire est ouverte, mais l'atelier ne peut pas tout montrer. Ce qui "
                       "manque est gardé tel quel à l'enregistrement :\n\n") +
            problems.join(u'\n'),
        QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    Say(QString::fromStdString(opened.problems.front()));
  }
  return true;
}

bool AtelierWindow::SaveStory() {
  const atelier::StoryDraft& draft = editor_->Draft();
  const QString errors = CheckedErrors(draft);
  if (!errors.isEmpty()) {
    Say(errors.section(u'\n', 0, 0));
    Warn(QStringLiteral("L'histoire n'est pas enregistrée :\n\n") + errors);
    return false;
  }
  SaveOptions options;
  options.previous = savedAt_;
  if (!savedAt_.empty()) options.folder = ParentOf(savedAt_);
  for (;;) {
    const SaveResult result = savedAsFolder_ ? atelier::SaveAsFolder(draft, options)
                                             : atelier::SaveAsPack(draft, options);
    if (result.status == SaveStatus::Saved) {
      SaveDone(result.path, savedAsFolder_);
      return true;
    }
    if (result.status == SaveStatus::Failed) {
      Say(QString::fromStdString(result.error));
      Warn(QString::fromStdString(result.error));
      return false;
    }
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Enregistrer l'histoire"),
        QStringLiteral("« %1 » existe déjà et contient une autre histoire. La remplacer par "
                       "celle-ci ?")
            .arg(QString::fromStdString(result.path)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
      Say(
          QStringLiteral("L'histoire n'est pas enregistrée : changez son titre pour lui donner "
                         "un autre nom."));
      return false;
    }
    options.replaceOther = true;
  }
}

void AtelierWindow::Warn(const QString& text) {
  // Said without stopping the window, which stays as it was.
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Atelier d'histoires Korinda"),
                              text, QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

bool AtelierWindow::SaveStoryAsFolder(const std::string& parent) {
  const atelier::StoryDraft& draft = editor_->Draft();
  const QString errors = CheckedErrors(draft);
  if (!errors.isEmpty()) {
    Say(errors.section(u'\n', 0, 0));
    return false;
  }
  SaveOptions options;
  options.folder = parent;
  if (savedAsFolder_) options.previous = savedAt_;
  SaveResult result = atelier::SaveAsFolder(draft, options);
  if (result.status == SaveStatus::OtherStoryThere &&
      QMessageBox::question(this, QStringLiteral("Enregistrer sous"),
                            QStringLiteral("« %1 » existe déjà et contient une autre histoire. "
                                           "Le remplacer par celle-ci ?")
                                .arg(QString::fromStdString(result.path)),
                            QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) == QMessageBox::Yes) {
    options.replaceOther = true;
    result = atelier::SaveAsFolder(draft, options);
  }
  if (result.status != SaveStatus::Saved) {
    if (!result.error.empty()) Say(QString::fromStdString(result.error));
    return false;
  }
  SaveDone(result.path, true);
  return true;
}

void AtelierWindow::SaveDone(const std::string& path, bool folder) {
  savedAt_ = path;
  savedAsFolder_ = folder;
  editor_->UndoStack().setClean();
  setWindowTitle(QStringLiteral("%1[*] — Atelier d'histoires Korinda")
                     .arg(QFileInfo(QString::fromStdString(path)).fileName()));
  Say(QStringLiteral("Histoire enregistrée : %1").arg(QString::fromStdString(path)));
}

void AtelierWindow::Preview() {
  if (voice_->Recording()) return;
  std::string error;
  if (!atelier::ShowAsTheChildSeesIt(editor_->Draft(), page_, player_, screen_, this, error))
    Say(QString::fromStdString(error));
}

void AtelierWindow::AskOpen() {
  if (!MayLeaveChanges()) return;
  const QString file =
      QFileDialog::getOpenFileName(this, QStringLiteral("Ouvrir une histoire"),
                                   QString::fromStdString(atelier::UserStoryFolderForSaving()),
                                   QStringLiteral("Histoires (*.zip *.KRN *.krn)"));
  if (!file.isEmpty()) OpenStory(file.toStdString());
}

void AtelierWindow::AskSaveAsFolder() {
  const QString parent = QFileDialog::getExistingDirectory(
      this, QStringLiteral("Enregistrer l'histoire comme un dossier dans…"),
      QString::fromStdString(atelier::UserStoryFolderForSaving()));
  if (!parent.isEmpty()) SaveStoryAsFolder(parent.toStdString());
}

void AtelierWindow::AskNew() {
  if (MayLeaveChanges()) NewStory({});
}

bool AtelierWindow::MayLeaveChanges() {
  if (!editor_ || editor_->UndoStack().isClean()) return true;
  const auto answer = QMessageBox::question(
      this, QStringLiteral("Atelier d'histoires Korinda"),
      QStringLiteral("L'histoire a changé depuis son dernier enregistrement. L'enregistrer ?"),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return SaveStory();
  return answer == QMessageBox::Discard;
}
