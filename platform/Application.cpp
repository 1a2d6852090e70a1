// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <stdexcept>

#include "platform/Desktop.h"

namespace Application {

namespace {

struct State {
  QString title;
  std::string helpFile;
  ErrorReporter reporter;
};

State& Settings() {
  static State state;
  return state;
}

}  // namespace

QString Title() {
  const QString& title = Settings().title;
  // Until the program names itself, the executable's name, as window captions show it.
  return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

void SetTitle(const QString& title) {
  Settings().title = title;
}

std::string HelpFile() {
  return Settings().helpFile;
}

void SetHelpFile(const std::string& name) {
  Settings().helpFile = name;
}

void ProcessMessages() {
  QCoreApplication::processEvents();
}

void ShowException(const std::exception& error) {
  const QString message = QString::fromUtf8(error.what());
  if (Settings().reporter) {
    Settings().reporter(message);
    return;
  }
  QMessageBox box(QMessageBox::Critical, Title(), message, QMessageBox::Ok);
  PlaceMessageBox(box);
  box.exec();
}

void SetErrorReporter(ErrorReporter reporter) {
  Settings().reporter = std::move(reporter);
}

void Guarded(const std::function<void()>& handler) {
  // Nothing may leave an event handler for Qt's frames; a report that fails in turn has
  // nowhere left to go and is dropped.
  try {
    try {
      handler();
    } catch (const std::exception& error) {
      ShowException(error);
    } catch (...) {
      ShowException(std::runtime_error("Erreur inconnue"));
    }
  } catch (...) {
  }
}

}  // namespace Application
