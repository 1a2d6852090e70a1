// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Zip archives written byte by byte, so that a test can make what archivers make (Windows'
// code-page names without the UTF-8 flag, '\' separators, Unicode Path fields) and what they
// never make (lying sizes, encrypted flags on plain data, cut central directories).
struct ZipEntry {
  std::string name{};  // the name's bytes as stored
  std::string data{};  // the content, unless `zeros` is set
  uint64_t zeros = 0;  // the content is this many zero bytes, made as it is compressed
  bool deflate = false;
  uint16_t flags = 0;         // general-purpose bits: 0 encrypted, 11 UTF-8 name
  std::string extra{};        // extra fields, in the local and central headers both
  int64_t declaredSize = -1;  // the unpacked size the headers give (-1: the true one)
};

// The archive holding `entries`, in that order.
std::string ZipArchive(const std::vector<ZipEntry>& entries);

// The Info-ZIP Unicode Path extra field that names `storedName` as `utf8Name`.
std::string UnicodePathField(const std::string& storedName, const std::string& utf8Name);

inline constexpr uint16_t kUtf8Flag = 1 << 11;
inline constexpr uint16_t kEncryptedFlag = 1;
