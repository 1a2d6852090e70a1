// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HelpWindow.h"

#include <QApplication>
#include <QPointer>

#include "platform/Application.h"

namespace {

QPointer<HelpWindow>& Instance() {
  static QPointer<HelpWindow> window;
  return window;
}

}  // namespace

HelpWindow::HelpWindow() {
  setObjectName(QStringLiteral("HelpWindow"));
  setAttribute(Qt::WA_QuitOnClose, false);
  setOpenExternalLinks(true);
  resize(520, 560);
}

void HelpWindow::ShowPage(const QString& page) {
  QPointer<HelpWindow>& window = Instance();
  if (!window) window = new HelpWindow;  // lives until the program ends
  window->setWindowTitle(Application::Title());
  window->SetModalOverActiveWindow();
  window->setHtml(page);
  window->show();
  window->raise();
  window->activateWindow();
}

HelpWindow* HelpWindow::Current() {
  return Instance();
}

void HelpWindow::SetModalOverActiveWindow() {
  // Modality can only change while the window is hidden.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == this) return;  // already shown over the modal window
  const Qt::WindowModality wanted = modal ? Qt::ApplicationModal : Qt::NonModal;
  if (windowModality() == wanted) return;
  hide();
  setWindowModality(wanted);
}
