// SPDX-License-Identifier: GPL-3.0-or-later
#include "story/LineTimes.h"

#include <charconv>
#include <cmath>

namespace {

using Fault = LineTimes::Fault;

constexpr size_t kMostTimes = 3;  // a page has three text lines

bool IsBlank(unsigned char c) {
  return c <= ' ' || c == 0x7F || c == 0xA0;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether `time` is digits, optionally followed by `point` and digits.
bool IsTime(std::string_view time, char point) {
  size_t i = 0;
  while (i < time.size() && IsDigit(time[i])) ++i;
  if (i == 0) return false;
  if (i == time.size()) return true;
  if (time[i] != point || ++i == time.size()) return false;
  while (i < time.size() && IsDigit(time[i])) ++i;
  return i == time.size();
}

// The seconds of a time that IsTime accepts with a point. A value too large for a double
// is infinite, one too small is 0: neither can be told from its neighbours in a narration.
double Seconds(std::string_view time) {
  double value = 0;
  const auto [end, error] =
      std::from_chars(time.data(), time.data() + time.size(), value, std::chars_format::fixed);
  if (error == std::errc::result_out_of_range)
    return time.find_first_not_of("0.") < time.find('.') ? HUGE_VAL : 0.0;
  return value;
}

std::vector<std::string> Split(std::string_view times) {
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    const size_t to = times.find(';', from);
    parts.emplace_back(times.substr(from, to - from));
    if (to == std::string_view::npos) return parts;
    from = to + 1;
  }
}

// The fault of time `k` of `parts`, given the value of the one before it.
Fault FaultOf(const std::vector<std::string>& parts, size_t k, double before, double& value) {
  const std::string& time = parts[k];
  if (time.empty()) return k + 1 == parts.size() ? Fault::TrailingSeparator : Fault::MissingTime;
  if (k >= kMostTimes) return Fault::TooMany;
  if (!IsTime(time, '.')) return IsTime(time, ',') ? Fault::DecimalComma : Fault::NotANumber;
  value = Seconds(time);
  return value < before ? Fault::Decreasing : Fault::None;
}

}  // namespace

LineTimes ParseLineTimes(std::string_view line) {
  LineTimes result;
  if (line.substr(0, kLineTimesPrefix.size()) != kLineTimesPrefix) return result;
  result.form = LineTimes::Form::Malformed;
  const std::string_view times = line.substr(kLineTimesPrefix.size());
  for (char c : times)
    if (IsBlank(static_cast<unsigned char>(c))) {
      result.fault = Fault::Blank;
      return result;
    }
  if (times.empty()) {
    result.fault = Fault::Empty;
    return result;
  }
  result.written = Split(times);
  double before = 0;
  for (size_t k = 0; k < result.written.size(); ++k) {
    double value = 0;
    result.fault = FaultOf(result.written, k, before, value);
    if (result.fault != Fault::None) {
      result.faultAt = k;
      result.ends.clear();
      return result;
    }
    result.ends.push_back(value);
    before = value;
  }
  result.form = LineTimes::Form::Valid;
  return result;
}

std::optional<int> LineTimes::LineAt(double seconds) const {
  if (form != Form::Valid) return std::nullopt;
  for (size_t k = 0; k < ends.size(); ++k)
    if (ends[k] > seconds) return static_cast<int>(k);
  return std::nullopt;
}
