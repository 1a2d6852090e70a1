// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "verifier/FileReport.h"

// Checks the reserved line `bytes` of page `page` (reader line `index`): a line that starts
// with "lignes=" but does not give the end times of the text lines is a warning, since
// Korinda then ignores it. Any other text there is what the format has always allowed.
void CheckLineTimes(FileReport& report, size_t index, int32_t page, const std::string& bytes);
