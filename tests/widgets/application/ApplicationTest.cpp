// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <stdexcept>

#include "platform/Application.h"

namespace {

// Checks how Application deals with errors thrown in handlers, and a few of its small services.
// Guarded runs a handler, catches what it throws and hands a message to the reporter that is set,
// or shows a message box when there is none. The ErrorReport tests collect the messages in
// reported_; the ErrorBox tests need no reporter set, and queue a timer that inspects and accepts
// the box while Guarded is blocked on it.
class ErrorReport : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::SetErrorReporter([this](const QString& message) { reported_ << message; });
  }
  // The reporter holds a pointer to this fixture, so it must be gone before the fixture is; an
  // empty one also brings back the message box.
  void TearDown() override { Application::SetErrorReporter({}); }
  QStringList reported_;
};

TEST_F(ErrorReport, AnErrorEndsItsHandlerOnlyAndTheLoopGoesOn) {
  bool after = false, later = false;
  QEventLoop loop;
  QTimer::singleShot(0, [&] {
    Application::Guarded([&] {
      throw std::runtime_error("Fichier introuvable : histoire.krn");
      after = true;
    });
  });
  // An int is no std::exception and carries no message, hence the fixed text "Erreur inconnue" in
  // the list below.
  QTimer::singleShot(0, [&] { Application::Guarded([] { throw 42; }); });
  // Due after the two throwing handlers, so running at all shows that the loop outlived both
  // errors.
  QTimer::singleShot(5, [&] {
    later = true;
    loop.quit();
  });
  loop.exec();
  EXPECT_FALSE(after);
  EXPECT_TRUE(later);
  EXPECT_EQ(reported_, QStringList({"Fichier introuvable : histoire.krn", "Erreur inconnue"}));
}

TEST_F(ErrorReport, NestedHandlersHaveTheirOwnGuard) {
  bool outerGoesOn = false;
  Application::Guarded([&] {
    // The inner guard stops the exception, so the outer handler continues and the error is
    // reported once, not twice.
    Application::Guarded([] { throw std::logic_error("dedans"); });
    outerGoesOn = true;
  });
  EXPECT_TRUE(outerGoesOn);
  EXPECT_EQ(reported_, QStringList({"dedans"}));
}

TEST_F(ErrorReport, AHandlerThatSucceedsReportsNothing) {
  int runs = 0;
  Application::Guarded([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(reported_.isEmpty());
}

TEST(ErrorBox, ShowsTheMessageWithTheTitleAsCaption) {
  Application::SetTitle("Korinda");
  QString caption, text;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    text = box->text();
    // Closing the box lets the blocked Guarded call return.
    box->accept();
  });
  Application::Guarded([] { throw std::runtime_error("Image illisible : page1.bmp"); });
  EXPECT_EQ(caption, "Korinda");
  EXPECT_EQ(text, "Image illisible : page1.bmp");
}

// While a window kept on top is shown (the splash screen at start-up), the report belongs to
// it and is kept on top too: a window manager that honours "stay on top" would otherwise
// hide it under that window and the program would look hung.
TEST(ErrorBox, IsKeptAboveAWindowKeptOnTop) {
  struct Case {
    bool onTopShown;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    QWidget splash(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash.resize(200, 100);
    if (c.onTopShown) splash.show();
    // A marker that is neither null nor the splash, never dereferenced: if the timer's checks did
    // not run, the comparison below fails in both cases.
    QWidget* owner = reinterpret_cast<QWidget*>(1);
    bool keptOnTop = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      owner = box->parentWidget();
      keptOnTop = box->windowFlags() & Qt::WindowStaysOnTopHint;
      box->accept();
    });
    Application::Guarded([] { throw std::runtime_error("Erreur au démarrage"); });
    // The window exists in both cases; being shown is what makes it the owner of the box.
    EXPECT_EQ(owner, c.onTopShown ? &splash : nullptr);
    EXPECT_EQ(keptOnTop, c.onTopShown);
  }
}

TEST(Settings, TitleAndHelpFileAreKept) {
  Application::SetTitle("Histoires à écouter");
  Application::SetHelpFile("Korinda.hlp");
  EXPECT_EQ(Application::Title(), QString::fromUtf8("Histoires à écouter"));
  EXPECT_EQ(Application::HelpFile(), "Korinda.hlp");
}

TEST(ProcessMessages, HandlesWhatIsWaiting) {
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  // No event loop is running here, so the timer can fire only within this call.
  Application::ProcessMessages();
  EXPECT_TRUE(ran);
}

}  // namespace
