// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

// What became of reading a file, on disk or in a story pack.
enum class FileRead { Done, Missing, TooBig, Unreadable };

// Why a file, or an entry of a story pack, could not be opened or read: the kind of failure,
// which is what callers tell apart, and the reason shown to the user, in French.
struct FileError {
  FileRead kind = FileRead::Done;
  std::string reason;
  int errnum = 0;  // the system's error number, when the system refused
};

// Why a file could not be opened or read, in French, for the system's error number: the
// cases the program meets have a sentence of their own ("fichier introuvable", "accès
// refusé", "c'est un dossier", "fichier trop grand"); any other gives "erreur du système"
// followed by the system's own text in parentheses. The only place these words are made.
inline std::string FileErrorReason(int errnum) {
  switch (errnum) {
    case ENOENT:
    case ENOTDIR:       // a folder of the path is a file
    case ENAMETOOLONG:  // no file has such a name
      return "fichier introuvable";
    case EACCES:
    case EPERM:
      return "accès refusé";
    case EISDIR:
      return "c'est un dossier";
    case EFBIG:
    case EOVERFLOW:
      return "fichier trop grand";
    default:
      return std::string("erreur du système (") + std::strerror(errnum) + ")";
  }
}

// The reason given for an existing entry that is no regular file (a pipe, device or socket).
inline constexpr const char* kNotARegularFile = "ce n'est pas un fichier ordinaire";

// A file that nothing is at: missing, with the system's reason for `errnum`.
inline FileError MissingFile(int errnum = ENOENT) {
  return {FileRead::Missing, FileErrorReason(errnum), errnum};
}

// A file that holds more than its reader's bound.
inline FileError FileTooBig() {
  return {FileRead::TooBig, FileErrorReason(EFBIG), 0};
}

// A file that is there and cannot be read, for `reason` (in French).
inline FileError UnreadableFile(std::string reason) {
  return {FileRead::Unreadable, std::move(reason), 0};
}

// A file that is there and cannot be read, for the system's error number.
inline FileError UnreadableFile(int errnum) {
  return {FileRead::Unreadable, FileErrorReason(errnum), errnum};
}
