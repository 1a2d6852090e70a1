// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// When each text line of a page is heard in its recorded narration, as the page's reserved
// line may say: exactly "lignes=" followed by one to three end times in seconds, each
// digits optionally followed by a point and digits, none smaller than the one before,
// separated by ";" ("lignes=2.4;5.1;7.9": the first line is heard until 2.4 s, the second
// until 5.1 s, the third until 7.9 s). The line is read byte for byte, as every line of a
// story file: no blank anywhere, no comma for the point, lower case. A reserved line that
// does not start with "lignes=" means nothing, as it always has.
struct LineTimes {
  enum class Form {
    Other,      // not "lignes=": ignored
    Valid,      // the end times are in `ends`
    Malformed,  // starts with "lignes=" but is not as above: ignored, the checker warns
  };
  // Why a line that starts with "lignes=" is malformed; the first fault met from left to right
  // among the times, once the whole line has been looked at for blanks.
  enum class Fault {
    None,
    Blank,              // a blank (space, tab…) anywhere in the line
    Empty,              // nothing after "lignes="
    MissingTime,        // a ";" at the start, or two in a row
    TrailingSeparator,  // a ";" at the end
    DecimalComma,       // a comma written for the point ("2,4")
    NotANumber,         // any other time that is not digits[.digits]
    TooMany,            // more than three times
    Decreasing,         // a time smaller than the one before
  };

  Form form = Form::Other;
  std::vector<double> ends;  // Valid: one to three end times in seconds, never decreasing
  Fault fault = Fault::None;
  // Malformed by any fault but Blank and Empty: the 0-based rank of the time at fault (the
  // empty one after the last ";" for TrailingSeparator, the fourth for TooMany); otherwise 0.
  size_t faultAt = 0;
  // The times as written, split at ";" (empty when the line is Other, or malformed by
  // Blank or Empty).
  std::vector<std::string> written;

  // The index (0 to 2) of the text line being narrated `seconds` into the narration: the
  // first whose end time is greater; none past the last end time, or when not Valid.
  std::optional<int> LineAt(double seconds) const;
};

// The prefix that makes a reserved line a statement of line times.
inline constexpr std::string_view kLineTimesPrefix = "lignes=";

// What the reserved line `line` (the bytes of the page record's third line) says.
LineTimes ParseLineTimes(std::string_view line);
