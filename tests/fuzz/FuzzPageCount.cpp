// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the value line of "[PAGECOUNT]": a ConvertError or a number, never a crash; a
// plain decimal number is read back as itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "story/StoryErrors.h"
#include "story/StoryReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int32_t value = 0;
  try {
    value = StrToInt(text);
  } catch (const ConvertError&) {
    return 0;
  }
  if (text.find_first_not_of(" +-$xX0123456789abcdefABCDEF") != std::string::npos) abort();
  const bool plainDecimal = !text.empty() &&
                            text.find_first_not_of("0123456789") == std::string::npos &&
                            (text[0] != '0' || text.size() == 1);
  if (plainDecimal && std::to_string(value) != text) abort();
  return 0;
}
