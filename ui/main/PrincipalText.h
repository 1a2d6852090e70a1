// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <string>

#include "ui/viewer/StoryText.h"

class QWidget;

// What the main window's files share: its fixed texts and two small helpers.
namespace Principal {

inline constexpr const char* kStoryMask = "*.KRN";
inline constexpr const char* kProductName = "KORINDA";

// Lines separated by a lone carriage return, as the message has always been written; Qt
// breaks the line there like a line feed.
inline constexpr const char* kDisplayRefusal =
    "Attention ! Ce programme ne s'exécute\r"
    "qu'en mode 24 BIT ( 16M couleurs ) et dans\r"
    "une résolution écran de 800 X 600 minimum.";

// Story text is decoded as the viewer decodes it.
using ::FromStoryText;

void SetColour(QWidget* widget, QPalette::ColorRole role, QColor colour);

}  // namespace Principal
