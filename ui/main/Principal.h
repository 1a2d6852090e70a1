// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QTextCursor>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/MediaPlayer.h"
#include "story/Catalogue.h"
#include "story/CurrentStory.h"
#include "story/StoryIndex.h"
#include "ui/main/CatalogueRefresh.h"
#include "ui/main/Form1Services.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class Screen;
class TOutlookBtn;

// The main window: the list of story titles, the chosen story's description and cover, and
// the buttons that open the viewer, the help, the About box and the maker's web site. Its
// creation checks the display, sets the sound flags and the program folder, and fills the
// catalogue. It is the application's main window: closing it ends the program.
class TForm1 : public QWidget, public CatalogueHost {
  Q_OBJECT

 public:
  TForm1(CurrentStory& story, Screen& screen, TForm1Services services = {},
         QWidget* parent = nullptr);
  ~TForm1() override;

  // The window that "Lecture" shows modally.
  void SetViewer(QDialog* viewer) { viewer_ = viewer; }
  // The narration player, owned here and used by the viewer.
  TMediaPlayer& Player() { return *MediaPlayer1; }

  // CatalogueHost
  void ProcessMessages() override;
  void AppendTitle(const std::string& title) override;
  std::string CurrentTitle() override;
  void ClearDescription() override;
  void AppendDescriptionLine(const std::string& line) override;
  void LoadCover(const std::string& path) override;

  // Controls, children of the window (the first four buttons on Panel1).
  QFrame* Panel1 = nullptr;
  TOutlookBtn* OutlookBtn1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button4 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QFrame* Bevel1 = nullptr;
  QLabel* Image1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* Button2 = nullptr;
  std::unique_ptr<TMediaPlayer> MediaPlayer1;
  // « Lecture continue », on Panel1 right of "Quitter": the viewer then turns the pages by
  // itself (PrincipalLecture.cpp).
  QCheckBox* CheckBox1 = nullptr;

  // Event handlers; the window enters each through Application::Guarded.
  void Button1Click();
  void FormCreate();
  void OutlookBtn1Click();
  void BitBtn1Click();
  void ComboBox1Change();
  void Button2Click();
  void Button4Click();
  // The user changed « Lecture continue »: the choice is remembered.
  void CheckBox1Click();
  // `korinda --lecture-continue`: the box is checked for this run, nothing is remembered.
  void CheckLectureContinueForThisRun();
  bool LectureContinueChecked() const;

  // Builds the title list again from the story folders as they stand, in the background of the
  // event loop, keeping the chosen title when it is still there. Waits while the viewer is
  // shown: it runs once the viewer has closed.
  void RefreshCatalogue();

 signals:
  // « Lecture continue » was checked or unchecked: by the user, from the settings or for this
  // run.
  void LectureContinueChanged(bool on);
  // The user chose a title, and the window has loaded its story (summary, current story).
  void StoryChosen();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetUpWindow();
  void CreatePanel();
  void CreateLinkButton();
  void CreateTitleList();
  void CreateDescription();
  void CreateCover();
  void EndDescriptionEdit();
  void CreateReadButton();
  void CreateLectureBox();
  void SetTabOrder();
  void ConnectHandlers();
  void ConnectClick(QPushButton* button, void (TForm1::*handler)());
  bool DisplayIsGoodEnough() const;
  void ShowWindowHelp();

  CurrentStory& story_;
  Screen& screen_;
  TForm1Services services_;
  QDialog* viewer_ = nullptr;
  // The folders that the catalogue passes search, the program folder first; fixed at creation.
  std::vector<std::string> storyRoots_;
  // Lines in Memo1 since it was last cleared: every line after the first starts a new one.
  int descriptionLineCount_ = 0;
  // Where the next description line goes: the end of Memo1's text.
  QTextCursor descriptionEnd_;
  // Whether descriptionEnd_ holds an edit block open over the lines appended since.
  bool descriptionEditOpen_ = false;

  // Following the story folders (PrincipalWatch.cpp): the window's side of its CatalogueRefresh.
  std::unique_ptr<CatalogueRefresh> MakeRefresh();
  void WatchStoryFolders();
  void ViewerClosed();
  void ShowTitles(const std::vector<std::string>& titles);
  std::unique_ptr<CatalogueRefresh> refresh_ = MakeRefresh();
  // What the last pass over the folders learned (kept by refresh_): a title change reads that
  // story alone.
  StoryIndex& learned_ = refresh_->Learned();
};
