// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QUndoGroup>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "atelier/StoryEditor.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class PagePreview;
class PageStrip;
class Screen;
class TMediaPlayer;
class VoicePanel;

// The story maker's window: the story's title and description, the strip of its pages, and
// the chosen page (its picture, its three lines shown as the viewer will, its voice). Every
// change goes through the StoryEditor, so that Ctrl+Z and Ctrl+Y undo and redo it; the window
// shows the story again after each.
class AtelierWindow : public QMainWindow {
  Q_OBJECT
 public:
  AtelierWindow(TMediaPlayer& player, Screen& screen, QWidget* parent = nullptr);
  ~AtelierWindow() override;

  // A new story with one page a picture, in their order; none: one empty page.
  void NewStory(const std::vector<std::string>& pictures);
  // Opens the story at `path` (story file, folder or pack); false when it cannot be read,
  // which the window has said.
  bool OpenStory(const std::string& path);
  // « Enregistrer l'histoire »: where it came from, or a new story in the user's story folder.
  bool SaveStory();
  // « Enregistrer sous »: as a folder in `parent`.
  bool SaveStoryAsFolder(const std::string& parent);

  atelier::StoryEditor& Editor() { return *editor_; }
  int ChosenPage() const { return page_; }
  void ChoosePage(int page);
  // Where the story was saved last; empty when it never was.
  const std::string& SavedAt() const { return savedAt_; }

  // The controls, for tests and the keyboard.
  QLineEdit* TitleEdit() const { return title_; }
  QLineEdit* LineEdit(int line) const { return lines_[line]; }
  QLabel* LineFault(int line) const { return faults_[line]; }
  PageStrip* Strip() const { return strip_; }
  VoicePanel* Voice() const { return voice_; }
  // The last message the window gave in its status bar.
  const QString& LastMessage() const { return lastMessage_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void CreateMenus();
  void UseEditor(std::unique_ptr<atelier::StoryEditor> editor);
  void LeaveEditor();
  // Shows the whole story as the editor holds it.
  void ShowStory();
  void ShowPage();
  void Say(const QString& message);
  // A warning in a box of its own, the window going on.
  void Warn(const QString& text);

  void AddPage();
  void RemovePage();
  void ChoosePicture();
  void ChooseCover();
  void AddPictures(const QStringList& files, int at);
  void LineEdited(int line, const QString& text);
  void DescriptionEdited();
  void Preview();
  void AskOpen();
  void AskSaveAsFolder();
  void AskNew();
  // Whether the changes not saved may be left: saved, or dropped on the user's word.
  bool MayLeaveChanges();
  void SaveDone(const std::string& path, bool folder);

  // A page's picture, read once and kept while it is used.
  QImage PictureOf(const atelier::PictureSource& source);

  TMediaPlayer& player_;
  Screen& screen_;
  QUndoGroup undoGroup_;
  std::unique_ptr<atelier::StoryEditor> editor_;
  int page_ = 0;
  std::string savedAt_;
  bool savedAsFolder_ = false;
  QString lastMessage_;
  std::map<std::string, QImage> pictures_;

  QLineEdit* title_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  QPushButton* cover_ = nullptr;
  PageStrip* strip_ = nullptr;
  QPushButton* newPage_ = nullptr;
  QPushButton* removePage_ = nullptr;
  PagePreview* preview_ = nullptr;
  QPushButton* picture_ = nullptr;
  std::array<QLineEdit*, 3> lines_{};
  std::array<QLabel*, 3> faults_{};
  VoicePanel* voice_ = nullptr;
  QPushButton* childView_ = nullptr;
  QPushButton* save_ = nullptr;
  QString goodDescription_;
};
