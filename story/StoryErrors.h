// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// A story file that cannot be opened or read (missing, not a regular file, no access,
// empty path, read failure).
class InOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value that is not a valid integer (the page count).
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
