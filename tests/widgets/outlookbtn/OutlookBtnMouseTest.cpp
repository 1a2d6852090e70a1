// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "ButtonScene.h"

using namespace btntest;

namespace {

// Records the button's events in order, with the state the button was in at each.
struct Journal {
  std::vector<std::string> events;

  void Attach(TOutlookBtn& button) {
    // The handlers hold the address of this journal, so it has to stay in place for as long as the
    // button can raise events.
    button.SetOnClick([this](TOutlookBtn& b) { Note("click", b); });
    button.SetOnMouseDown([this](TOutlookBtn& b, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
      Note("down", b);
    });
    button.SetOnMouseUp(
        [this](TOutlookBtn& b, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { Note("up", b); });
  }
  void Note(const std::string& what, const TOutlookBtn& b) {
    // Pressed() is asked while the handler runs, so the mark tells whether the button drops its
    // pressed state before or after raising the event.
    events.push_back(what + (b.Pressed() ? "(pressed)" : ""));
  }
};

class Clicking : public ButtonTest {
 protected:
  // The journal is attached before the pointer is parked, and each test then starts with the
  // pointer off the button.
  Clicking() {
    scene_.Button().SetStyle(bsNormal);
    journal_.Attach(scene_.Button());
    scene_.PointerAway();
  }
  TOutlookBtn& Button() { return scene_.Button(); }

  Scene scene_;
  Journal journal_;
  // The middle of the 30 x 30 button that Scene makes by default.
  const QPoint centre_{15, 15};
};

using Events = std::vector<std::string>;

// The release at (28, 2) is far from the press but still within 30 x 30, so it clicks. The click
// comes before the mouse-up, and the pressed state is cleared only after both handlers have run.
TEST_F(Clicking, PressAndReleaseInsideClicksOnceWhileStillPressed) {
  QTest::mouseMove(&Button(), centre_);
  QTest::mousePress(&Button(), Qt::LeftButton, {}, centre_);
  EXPECT_TRUE(Button().Pressed());
  QTest::mouseRelease(&Button(), Qt::LeftButton, {}, QPoint(28, 2));
  EXPECT_EQ(journal_.events, (Events{"down", "click(pressed)", "up(pressed)"}));
  EXPECT_FALSE(Button().Pressed());
  EXPECT_TRUE(Button().Hovered());
}

// x = 45 is past the button's width of 30. The mouse-up still finds the button pressed, so leaving
// it does not end the press, it only costs the click.
TEST_F(Clicking, PressThenMoveOutAndReleaseGivesNoClick) {
  QTest::mouseMove(&Button(), centre_);
  QTest::mousePress(&Button(), Qt::LeftButton, {}, centre_);
  // Outside the button, over the parent: the grab still sends these to the button.
  QTest::mouseMove(&Button(), QPoint(45, 15));
  QTest::mouseRelease(&Button(), Qt::LeftButton, {}, QPoint(45, 15));
  EXPECT_EQ(journal_.events, (Events{"down", "up(pressed)"}));
  EXPECT_FALSE(Button().Pressed());
  EXPECT_FALSE(Button().Hovered());
}

// The second press is reported as a plain "down" without pressing the button. Its release
// therefore has no press to complete and gives "up" without a click.
TEST_F(Clicking, DoubleClickClicksOnceAndItsSecondPressDoesNotPress) {
  QTest::mouseMove(&Button(), centre_);
  QTest::mouseDClick(&Button(), Qt::LeftButton, {}, centre_);
  EXPECT_EQ(journal_.events, (Events{"down", "click(pressed)", "up(pressed)", "down", "up"}));
  EXPECT_FALSE(Button().Pressed());
}

// The events carry no "(pressed)" mark: the right button is reported to the handlers but leaves
// the state alone.
TEST_F(Clicking, OtherButtonsRaiseTheirEventsButNeitherPressNorClick) {
  QTest::mouseMove(&Button(), centre_);
  QTest::mousePress(&Button(), Qt::RightButton, {}, centre_);
  EXPECT_FALSE(Button().Pressed());
  QTest::mouseRelease(&Button(), Qt::RightButton, {}, centre_);
  EXPECT_EQ(journal_.events, (Events{"down", "up"}));
}

TEST_F(Clicking, PressOnAnotherWidgetAndReleaseOverTheButtonDoesNothingToIt) {
  // A child on the stack: it is destroyed before the scene's parent and takes itself off the
  // parent's list, so it is not deleted twice.
  QWidget other(&scene_.Parent());
  other.setGeometry(100, 20, 30, 30);
  other.show();
  Button().SetBitmap(KeyedPicture(6, 6, {{1, 1}, {4, 4}}));
  const QImage rest = scene_.Shot();
  // The press gives the mouse grab to `other`, so the move and the release over the button go
  // there as well. The journal stays empty, and the look is the one taken before.
  QTest::mouseMove(&other, QPoint(10, 10));
  QTest::mousePress(&other, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(&Button(), centre_);
  EXPECT_FALSE(Button().Pressed());
  QTest::mouseRelease(&Button(), Qt::LeftButton, {}, centre_);
  EXPECT_TRUE(journal_.events.empty());
  EXPECT_FALSE(Button().Pressed());
  EXPECT_EQ(scene_.Shot(), rest);
}

// ---- Hover of bsNone follows the picture's pixels ---------------------------------------

class HitTest : public ButtonTest {};

// Ink (1, 1) of the picture lands at 12 + 1 = 13 in both directions, and ink (4, 2) at (16, 14).
// Those are the two points where the button counts as hovered.
TEST_F(HitTest, NoneStyleIsOverTheButtonOnlyOnDrawnPixels) {
  Scene scene;  // 30 x 30; a 6 x 6 picture lands at (12, 12)
  TOutlookBtn& button = scene.Button();
  button.SetStyle(bsNone);
  button.SetBitmap(KeyedPicture(6, 6, {{1, 1}, {4, 2}}));
  const QImage rest = scene.Shot();  // the paint places the picture
  std::vector<bool> seenByMoveHandler;
  // Hovered() is read inside the handler, so the four noted values also show that the state is
  // brought up to date before the handler is called.
  button.SetOnMouseMove([&](TOutlookBtn& b, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {
    seenByMoveHandler.push_back(b.Hovered());
  });
  scene.PointerAway();
  QTest::mouseMove(&button, QPoint(13, 13));  // ink
  EXPECT_TRUE(button.Hovered());
  QTest::mouseMove(&button, QPoint(14, 13));  // see-through pixel of the picture
  EXPECT_FALSE(button.Hovered());
  QTest::mouseMove(&button, QPoint(16, 14));  // ink
  EXPECT_TRUE(button.Hovered());
  QTest::mouseMove(&button, QPoint(5, 5));  // on the button, off the picture
  EXPECT_FALSE(button.Hovered());
  EXPECT_EQ(seenByMoveHandler, (std::vector<bool>{true, false, true, false}));
  // Hovering shows nothing.
  QTest::mouseMove(&button, QPoint(13, 13));
  EXPECT_EQ(scene.Shot(), rest);
}

TEST_F(HitTest, OtherStylesAreOverTheButtonAnywhereOnIt) {
  for (BStyle style : {bsNormal, bsMSOffice, bsOutlook}) {
    // A new scene for each style, so that no hover state is carried over from the style before.
    Scene scene;
    scene.Button().SetStyle(style);
    scene.Button().SetBitmap(KeyedPicture(6, 6, {{1, 1}}));
    // Taken for the paint it causes; the picture itself is not used. With the picture placed, the
    // point below is known to be see-through and not merely unplaced.
    scene.Shot();
    scene.PointerAway();
    // Picture pixel (14 - 12, 13 - 12) = (2, 1), which is not ink. Under bsNone it would not count
    // as being over the button.
    QTest::mouseMove(&scene.Button(), QPoint(14, 13));  // see-through pixel
    EXPECT_TRUE(scene.Button().Hovered()) << "style " << style;
    scene.PointerAway();
    EXPECT_FALSE(scene.Button().Hovered()) << "style " << style;
  }
}

}  // namespace
