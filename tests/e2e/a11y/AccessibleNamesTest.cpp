// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology is told of each control of the main window and the viewer, read
// back through Qt's accessibility interfaces as a screen reader's bridge reads them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "controls/OutlookBtn.h"
#include "platform/MediaPlayer.h"
#include "platform/PicShow.h"
#include "platform/Screen.h"
#include "story/CurrentStory.h"
#include "ui/main/Principal.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/ImageControl.h"
#include "ui/viewer/Viewer.h"

namespace {

// One row of the table that feeds MainWindowNames: `control` is the object name looked up in the
// form, and `name` is UTF-8 text, so it must be decoded with fromUtf8 before it is compared.
struct Expected {
  const char* control;
  const char* name;
  QAccessible::Role role;  // NoRole: whatever Qt gives that kind of widget
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Expected. A failing row is then reported by its control instead of as raw bytes.
void PrintTo(const Expected& e, std::ostream* os) {
  *os << e.control;
}

// Qt keeps ownership of the interface, so callers must not delete it. A missing one is only
// recorded as a failure here and null is still returned, because ASSERT_NE cannot be used in a
// function that returns a value; each test therefore asserts again before using the result.
QAccessibleInterface* Accessible(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  EXPECT_NE(face, nullptr) << object->objectName().toStdString();
  return face;
}

// A main window over an empty program folder, with no sound and no real services.
class MainWindow {
 public:
  MainWindow() {
    TForm1Services services;
    services.waveOutDeviceCount = [] { return 0; };
    // The path from QTemporaryDir has no trailing slash, so one is added for the executable's name
    // to be appended directly. The lambdas hold their own copies because they can be called after
    // this constructor has returned.
    const std::string folder = dir_.path().toStdString() + "/";
    services.programFolder = [folder] { return folder; };
    services.executablePath = [folder] { return folder + "korinda"; };
    services.refuseDisplay = [](const QString&) { FAIL() << "display refused"; };
    form_ = std::make_unique<TForm1>(story_, screen_, services);
  }
  TForm1& Form() { return *form_; }

 private:
  // Members are destroyed in reverse order: the form goes first, while the story and screen it was
  // built with still exist, and the temporary folder is removed last.
  QTemporaryDir dir_;
  CurrentStory story_;
  FixedScreen screen_{32, 1024, 768};
  std::unique_ptr<TForm1> form_;
};

class MainWindowNames : public ::testing::TestWithParam<Expected> {};

TEST_P(MainWindowNames, EachControlHasItsFrenchNameAndADescription) {
  MainWindow window;
  // The search is recursive, so a control nested inside another, not just a direct child of the
  // form, is found too.
  auto* control = window.Form().findChild<QWidget*>(QString::fromLatin1(GetParam().control));
  ASSERT_NE(control, nullptr);
  QAccessibleInterface* face = Accessible(control);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(GetParam().name));
  if (GetParam().role != QAccessible::NoRole) {
    EXPECT_EQ(face->role(), GetParam().role);
  }
  // The length alone would let a repeated name through: "Couverture" has exactly 10 characters.
  // The comparison on the next line catches that case.
  EXPECT_GE(face->text(QAccessible::Description).size(), 10);
  EXPECT_NE(face->text(QAccessible::Description), face->text(QAccessible::Name));
}

// A title list with no title is named by its own name; with titles, Qt on Linux names it by
// the chosen title and a screen reader reads its description (see read_names.py).
INSTANTIATE_TEST_SUITE_P(
    Controls, MainWindowNames,
    ::testing::Values(Expected{"ComboBox1", "Liste des histoires", QAccessible::ComboBox},
                      Expected{"Memo1", "Description de l'histoire", QAccessible::NoRole},
                      Expected{"Image1", "Couverture", QAccessible::NoRole},
                      Expected{"Bevel1", "Cadre de la couverture", QAccessible::NoRole},
                      Expected{"BitBtn1", "Lecture", QAccessible::Button},
                      Expected{"Button1", "Quitter", QAccessible::Button},
                      Expected{"Button4", "Aide", QAccessible::Button},
                      Expected{"Button2", "À propos", QAccessible::Button},
                      Expected{"OutlookBtn1", "Site web de l'auteur", QAccessible::Button},
                      Expected{"Panel1", "Boutons", QAccessible::NoRole},
                      Expected{"CheckBox1", "Lecture continue", QAccessible::CheckBox}));

TEST(MainWindowNames, TheLinkButtonSaysWhereItLeads) {
  MainWindow window;
  QAccessibleInterface* face = Accessible(window.Form().OutlookBtn1);
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->text(QAccessible::Description).contains("vostrel.example"));
}

// The press is queued, not run inside doAction: the count is still 0 when the call returns and
// becomes 1 once processEvents delivers it. A direct call to the click handler would fail the
// first check.
TEST(LinkButton, ItsPressActionRunsItsClickFromTheEventLoop) {
  TOutlookBtn button;
  int clicks = 0;
  button.SetOnClick([&clicks](TOutlookBtn&) { ++clicks; });
  QAccessibleInterface* face = Accessible(&button);
  ASSERT_NE(face, nullptr);
  QAccessibleActionInterface* actions = face->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicks, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(clicks, 1);
}

// Each step adds a source that outranks those already set: hint, then caption, then accessible
// name. Nothing is cleared in between, so setting them in another order would no longer prove the
// precedence. The same interface is read each time, so the name must be worked out on every
// request.
TEST(LinkButton, WithoutANameItIsNamedByItsCaptionElseItsHint) {
  TOutlookBtn button;
  button.SetHint(QStringLiteral("vostrel.example"));
  QAccessibleInterface* face = Accessible(&button);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("vostrel.example"));
  button.SetCaption(QStringLiteral("Site"));
  EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Site"));
  button.setAccessibleName(QStringLiteral("Site web de l'auteur"));
  EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Site web de l'auteur"));
}

TEST(MainWindowNames, NoControlOfTheWindowIsLeftUnnamed) {
  MainWindow window;
  // Only direct children are visited, which leaves out widgets nested inside a control, such as
  // the viewport of a scrolling text box.
  for (QWidget* control : window.Form().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    QAccessibleInterface* face = Accessible(control);
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->text(QAccessible::Name).isEmpty()) << control->objectName().toStdString();
  }
}

// The viewer, laid out on a 1024 x 768 screen.
class Viewer {
 public:
  Viewer() : form_(story_, player_, screen_) {}
  TForm2& Form() { return form_; }

 private:
  // The form's constructor takes the story, player and screen, so these must stay declared before
  // it: members are initialised in declaration order, whatever the initialiser list says.
  CurrentStory story_;
  TMediaPlayer player_;
  FixedScreen screen_{32, 1024, 768};
  TForm2 form_;
};

TEST(ViewerNames, ArrowsKeyAndPageHaveTheirFrenchNames) {
  Viewer viewer;
  const std::pair<QWidget*, const char*> expected[] = {
      {viewer.Form().Gauche, "Image précédente"},
      {viewer.Form().Droite, "Image suivante"},
      {viewer.Form().Quitter, "Quitter l'histoire"},
      {viewer.Form().Pic, "Page"}};
  for (const auto& [control, name] : expected) {
    QAccessibleInterface* face = Accessible(control);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(name));
    EXPECT_GE(face->text(QAccessible::Description).size(), 10) << name;
  }
}

TEST(ViewerNames, TextLinesAreNamedByNumberAndReadTheirCaption) {
  Viewer viewer;
  TCaptionLabel* lines[] = {viewer.Form().Line1, viewer.Form().Line2, viewer.Form().Line3};
  for (int i = 0; i < 3; ++i) {
    QAccessibleInterface* face = Accessible(lines[i]);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::StaticText);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Ligne de texte %1").arg(i + 1));
    // Until a caption is set, the value is the line's initial one: for i = 0 the name ends in 1
    // and the value is "Line1".
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("Line%1").arg(i + 1));
  }
}

TEST(ViewerNames, ALineReadsItsNewCaptionAsShown) {
  Viewer viewer;
  TCaptionLabel* line = viewer.Form().Line2;
  line->SetCaption(QStringLiteral("Le &chat && la lune"));
  QAccessibleInterface* face = Accessible(line);
  ASSERT_NE(face, nullptr);
  const QString shown = QStringLiteral("Le chat & la lune");
  EXPECT_EQ(face->text(QAccessible::Value), shown);
  QAccessibleTextInterface* text = face->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), shown.size());
  EXPECT_EQ(text->text(0, text->characterCount()), shown);
  // Offsets count characters of the shown text and the end is exclusive: 3 to 7 covers indexes 3
  // to 6, "chat". Counted in the raw caption, the same range would give "&cha".
  EXPECT_EQ(text->text(3, 7), QStringLiteral("chat"));
  line->SetCaption(QString());
  // The text interface was obtained before the caption was emptied, so it must follow the label
  // instead of keeping a copy.
  EXPECT_EQ(text->characterCount(), 0);
  EXPECT_EQ(face->text(QAccessible::Value), QString());
}

struct Shown {
  const char* caption;
  const char* shown;
};

// The quotes keep the empty caption visible in a failure report.
void PrintTo(const Shown& s, std::ostream* os) {
  *os << '"' << s.caption << '"';
}

class CaptionShownText : public ::testing::TestWithParam<Shown> {};

TEST_P(CaptionShownText, MarkersAreLeftOutAsWhenDrawn) {
  TCaptionLabel label;
  label.SetCaption(QString::fromUtf8(GetParam().caption));
  EXPECT_EQ(label.ShownText(), QString::fromUtf8(GetParam().shown));
}

// A single marker is dropped and a pair gives one ampersand, read from left to right: in "&&&x"
// the first two give "&" and the third only marks the x, hence "&x". A marker with nothing after
// it, as in "fin&", vanishes.
INSTANTIATE_TEST_SUITE_P(Cases, CaptionShownText,
                         ::testing::Values(Shown{"", ""}, Shown{"Il était", "Il était"},
                                           Shown{"&Minou", "Minou"}, Shown{"a && b", "a & b"},
                                           Shown{"&&&x", "&x"}, Shown{"fin&", "fin"},
                                           Shown{"&&", "&"}));

}  // namespace
