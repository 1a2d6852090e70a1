// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

// Story text is kept as the bytes read (Windows-1252); it is decoded only to be shown, whole,
// with no state carried from one text to the next.
QString FromStoryText(const std::string& bytes);
