// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QShortcut>
#include <QUrl>

#include "platform/HelpFile.h"
#include "platform/HelpWindow.h"
#include "platform/files/FilePaths.h"

void ShellOpen(const std::string& address) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

void ShowHelpContext(const std::string& helpFile, int context) {
  ShowHelpFileTopic(ExecutableFolder() + helpFile, context);
}

void ShowHelpFileTopic(const std::string& path, int context) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return;  // missing or unreadable: no help, no message
  const QString page = HelpTopicPage(QString::fromUtf8(file.readAll()), context);
  if (!page.isEmpty()) HelpWindow::ShowPage(page);
}

void InstallHelpKey(QWidget* window, const std::string& helpFile, int context) {
  // A window shortcut sees the key whichever of the window's controls has the focus.
  auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, window,
                   [helpFile, context] { ShowHelpContext(helpFile, context); });
}

namespace {

// What a screen shows at `area` (virtual-desktop coordinates), or a null picture.
QImage GrabFromScreen(QScreen* screen, const QRect& area) {
  const QRect geometry = screen->geometry();
  const QRect part = area & geometry;
  if (part.isEmpty()) return {};
  return screen
      ->grabWindow(0, part.x() - geometry.x(), part.y() - geometry.y(), part.width(), part.height())
      .toImage();
}

}  // namespace

QImage CaptureScreenRect(int left, int top, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const QRect area(left, top, width, height);
  const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  // The whole area on one screen: its grab, when it comes whole and opaque, is the capture as
  // it stands, with no background to fill nor copy to paint.
  if (gui) {
    for (QScreen* screen : QGuiApplication::screens()) {
      if (!screen->geometry().contains(area)) continue;
      const QImage part = GrabFromScreen(screen, area);
      if (part.size() == area.size() && part.format() == QImage::Format_RGB32) return part;
      break;
    }
  }
  QImage result(width, height, QImage::Format_RGB32);
  // Where nothing can be captured (off every screen, or a platform that refuses to give
  // out the screen's pixels) the desktop's background colour stands in.
  result.fill(QApplication::palette().color(QPalette::Window));
  if (!gui) return result;
  QPainter painter(&result);
  for (QScreen* screen : QGuiApplication::screens()) {
    const QImage part = GrabFromScreen(screen, area);
    if (part.isNull()) continue;
    const QPoint at = (area & screen->geometry()).topLeft() - area.topLeft();
    painter.drawImage(at, part.convertToFormat(QImage::Format_RGB32));
  }
  return result;
}

namespace {

// The shown top-level window that is kept on top of the others, if any.
QWidget* WindowKeptOnTop() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && (window->windowFlags() & Qt::WindowStaysOnTopHint) &&
        !qobject_cast<QMessageBox*>(window))
      return window;
  return nullptr;
}

}  // namespace

void PlaceMessageBox(QMessageBox& box) {
  QWidget* onTop = WindowKeptOnTop();
  QWidget* owner = onTop ? onTop : QApplication::activeWindow();
  if (owner && owner != box.parentWidget()) box.setParent(owner, box.windowFlags());
  if (onTop) box.setWindowFlag(Qt::WindowStaysOnTopHint);
}
