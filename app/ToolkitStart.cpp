// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ToolkitStart.h"

#include <QMessageLogContext>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

// Prepares the toolkit's start: ChosenPlatform decides from the session's variables which platform
// to ask for, and ToolkitStartMessages diverts the toolkit's messages for as long as it lives. The
// message handler is a plain function with no object of its own, so the held messages sit in
// file-level variables guarded by heldLock, which allows one ToolkitStartMessages at a time.
const char* const kNoDisplayLine =
    "korinda : aucun affichage n'a pu être ouvert : korinda se lance dans une session "
    "graphique (ni DISPLAY ni WAYLAND_DISPLAY ne mène à un écran)";

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool ListsGnome(const std::string& desktops) {
  size_t start = 0;
  for (;;) {
    const size_t end = desktops.find(':', start);
    // For "ubuntu:GNOME" the first pass takes "ubuntu" and start becomes 7; the second finds no
    // colon, and substr cuts the huge length down to the end, giving "GNOME".
    const QString name = QString::fromStdString(desktops.substr(start, end - start));
    if (name.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

struct HeldMessage {
  QtMsgType type;
  QString text;
};

std::mutex heldLock;
bool holding = false;
std::vector<HeldMessage> heldMessages;

void HoldMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", kNoDisplayLine);
    std::fflush(stderr);
    // Ends the process inside the handler, because the toolkit aborts once a fatal message's
    // handler returns. _Exit runs no destructors, so the messages held so far are never printed.
    std::_Exit(1);
  }
  const std::lock_guard<std::mutex> lock(heldLock);
  if (holding) heldMessages.push_back({type, text});
}

}  // namespace

DesktopSession DesktopSessionFromEnvironment() {
  return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
          Variable("XDG_CURRENT_DESKTOP")};
}

std::string ChosenPlatform(const DesktopSession& session, bool platformNamed) {
  if (platformNamed || !session.qpaPlatform.empty()) return {};
  if (session.waylandDisplay.empty() || session.display.empty()) return {};
  return ListsGnome(session.currentDesktop) ? "xcb;wayland" : "";
}

ToolkitStartMessages::ToolkitStartMessages() {
  {
    const std::lock_guard<std::mutex> lock(heldLock);
    holding = true;
  }
  previous_ = qInstallMessageHandler(HoldMessage);
}

ToolkitStartMessages::~ToolkitStartMessages() {
  // The former handler comes back before the messages are replayed, so none returns to
  // HoldMessage. They are swapped out under the lock and said after it is released.
  qInstallMessageHandler(previous_);
  std::vector<HeldMessage> messages;
  {
    const std::lock_guard<std::mutex> lock(heldLock);
    holding = false;
    messages.swap(heldMessages);
  }
  const QMessageLogContext context;
  for (const HeldMessage& message : messages) {
    if (previous_)
      previous_(message.type, context, message.text);
    else
      std::fprintf(stderr, "%s\n", qPrintable(message.text));
  }
}
