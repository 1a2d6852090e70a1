// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>

#include <functional>

#include "aboutbox/VostrelWindows.h"

namespace {

// Opens the About box through the library's entry Fenetre_Apropos and looks at it from within,
// since that call blocks until the box is closed. WhileShown queues an inspection before the call,
// and the box's own event loop runs it: FindAboutBox finds the visible dialog, LabelText reads its
// labels by object name, and the box is closed. The tests copy what they need into locals and
// mostly compare it after the call has returned. One test instead loads the library by hand to
// check which symbols it exports.
QDialog* FindAboutBox() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "AboutBox" && widget->isVisible())
      return qobject_cast<QDialog*>(widget);
  return nullptr;
}

// A missing label gives a text of its own instead of an empty one, so a test that expects ""
// cannot pass because the label is not there.
QString LabelText(QDialog* box, const char* name) {
  auto* label = box->findChild<QLabel*>(name);
  return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

// Runs `inspect` on the About box once it is up, then closes it with its OK button, so the
// blocking call returns. Answers whether a box was found.
bool WhileShown(const std::function<void(QDialog*)>& inspect, const char* product,
                const char* version, const char* years, const char* helpFile, const char* exePath) {
  bool found = false;
  // Must be queued before the blocking call: the timer fires only once events are handled, which
  // happens inside Fenetre_Apropos.
  QTimer::singleShot(0, [&] {
    QDialog* box = FindAboutBox();
    if (!box) return;
    found = true;
    inspect(box);
    if (auto* ok = box->findChild<QPushButton*>("OkButton")) QTest::mouseClick(ok, Qt::LeftButton);
    // Reached with the box still up if the OK button is missing or does not close it.
    if (box->isVisible()) box->reject();  // never leave the test blocked
  });
  Fenetre_Apropos(product, version, years, helpFile, exePath);
  return found;
}

}  // namespace

TEST(AboutBox, ShowsTheFiveTextsDecodedFromWindows1252) {
  QString product, version, years, helpFile, path;
  const bool shown = WhileShown(
      [&](QDialog* box) {
        product = LabelText(box, "Product");
        version = LabelText(box, "Version");
        years = LabelText(box, "Years");
        helpFile = LabelText(box, "HelpFile");
        path = LabelText(box, "ExePath");
      },
      "KORINDA \xE9t\xE9", "4.0", "2024-2026 \x80", "Korinda.hlp",
      "/opt/Histoires d'\xE9t\xE9/korinda");
  ASSERT_TRUE(shown);
  EXPECT_EQ(product, QString::fromUtf8("KORINDA été"));
  // The word "Version" comes from the box; the caller passed only "4.0".
  EXPECT_EQ(version, "Version 4.0");
  EXPECT_EQ(years, QString::fromUtf8("2024-2026 €"));  // 0x80 is the euro sign, not a control
  // Only the end is compared, which leaves the label free to put words before the file name.
  EXPECT_TRUE(helpFile.endsWith("Korinda.hlp")) << helpFile.toStdString();
  EXPECT_EQ(path, QString::fromUtf8("/opt/Histoires d'été/korinda"));
}

TEST(AboutBox, IsModalAndOkClosesIt) {
  bool modal = false, closed = false;
  // A QPointer turns null when its object is destroyed, so the last check tells a deleted box from
  // one that is merely hidden.
  QPointer<QDialog> seen;
  ASSERT_TRUE(WhileShown(
      [&](QDialog* box) {
        modal = QApplication::activeModalWidget() == box;
        seen = box;
        auto* ok = box->findChild<QPushButton*>("OkButton");
        // A failed ASSERT leaves only this lambda; WhileShown still goes on to close the box.
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->text(), "OK");
        QTest::mouseClick(ok, Qt::LeftButton);
        // The result is checked too, because a rejected box would be hidden just the same.
        closed = !box->isVisible() && box->result() == QDialog::Accepted;
      },
      "KORINDA", "4.0", "2024-2026", "Korinda.hlp", "/opt/korinda"));
  EXPECT_TRUE(modal);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(seen) << "the box is gone once the call returns";
}

TEST(AboutBox, NullTextsShowAsEmpty) {
  QString product, years, path;
  ASSERT_TRUE(WhileShown(
      [&](QDialog* box) {
        product = LabelText(box, "Product");
        years = LabelText(box, "Years");
        path = LabelText(box, "ExePath");
      },
      nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(product, "");
  EXPECT_EQ(years, "");
  EXPECT_EQ(path, "");
}

TEST(AboutBox, LibraryExportsTheEntryByItsPlainName) {
  // RTLD_NOW resolves every undefined function at load, so a library with a missing dependency
  // fails here and not at a later call.
  void* library = dlopen(VOSTREL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(library) << dlerror();
  EXPECT_TRUE(dlsym(library, "Fenetre_Apropos"));
  // The mangled name is tied to the constructor's exact parameter types. If they change, this
  // string must change with them, or the lookup finds nothing and the check passes without proving
  // anything.
  EXPECT_FALSE(dlsym(library, "_ZN8AboutBoxC1ERK7QStringS2_S2_S2_S2_P7QWidget"))
      << "the dialog class stays inside the library";
  dlclose(library);
}

// The box names the program's licence, whatever the texts it is given.
TEST(AboutBox, NamesTheLicence) {
  QString licence;
  ASSERT_TRUE(WhileShown([&](QDialog* box) { licence = LabelText(box, "Licence"); }, "KORINDA",
                         "4.0", "2024-2026", "Korinda.hlp", "/opt/korinda"));
  EXPECT_EQ(licence.toStdString(), "Logiciel libre : GNU GPL version 3 ou ultérieure");
}
