// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <string>

// The application object's services that the windows rely on.
namespace Application {

// The application's title, the caption of its error reports; the executable's name until set.
QString Title();
void SetTitle(const QString& title);

// The application's help file: a bare name, looked for beside the executable.
std::string HelpFile();
void SetHelpFile(const std::string& name);

// Handles every event waiting in the queue, then returns.
void ProcessMessages();

// The standard error report: a message box with the error's message, the application title
// as caption. Tests replace the reporter to read the message instead.
void ShowException(const std::exception& error);
using ErrorReporter = std::function<void(const QString& message)>;
void SetErrorReporter(ErrorReporter reporter);  // empty: the message box again

// Runs `handler`; an exception escaping it ends the handler only and is shown by
// ShowException ("Erreur inconnue" for one that is not a std::exception); nothing escapes. Every
// event handler of the program is entered through it.
void Guarded(const std::function<void()>& handler);

}  // namespace Application
