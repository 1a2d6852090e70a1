// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Attribute bits of a directory entry, as story folders made on Windows know them.
enum : uint32_t {
  faReadOnly = 1,
  faHidden = 2,
  faSysFile = 4,
  faVolumeID = 8,
  faDirectory = 16,
  faArchive = 32,
};

// One directory entry: its name without folder, attribute bits, size in bytes and
// last-write time (seconds since 1970). Hidden = the name starts with '.', folder = a
// directory or a link to one, read-only = no write permission; system and volume label
// never occur.
struct TSearchRec {
  std::string Name;
  uint32_t Attr = 0;
  int64_t Size = 0;
  int64_t Time = 0;
  // Which file or folder this is on this system (links followed): two entries with the same
  // device and inode are the same folder, however they were reached.
  uint64_t Device = 0;
  uint64_t Inode = 0;
};

// How much of each entry a listing describes. `Full`: every field of TSearchRec. `Kind`: the
// name, the hidden and folder bits, and a folder's device and inode; a plain file's size, time,
// device and inode stay 0, and no entry gets the read-only bit. `Kind` is for searches that only
// need the names of the files: a plain file the listing already knows as one is then never
// looked at, and no entry's write permission is checked.
enum class EntryDetail { Full, Kind };

// One listing of `folder` (ending in '/') for a search below it: every folder, every story
// pack (see IsSourceFileName in StorySource.h) and every other entry whose name matches
// `mask` (see MatchesMask), "." and ".." and AppleDouble companions left out, each
// described once, hidden ones included, in name order compared case-blind byte by byte. What
// a file pass and a folder pass of the same folder both need, read at once and closed before
// it returns; plain files that do not match are never looked at. A folder that cannot be
// listed, or whose path is too long, yields nothing.
std::vector<TSearchRec> ListFolder(const std::string& folder, const std::string& mask,
                                   EntryDetail detail = EntryDetail::Full);

// The pieces of a listing, for listings made otherwise (on several threads, see
// story/SharedListing.h) that must give what ListFolder gives:
// the order of a Windows directory (names compared by their upper-case form, byte by byte);
bool NameBefore(const TSearchRec& a, const TSearchRec& b);
// the entry `name` of the open folder `folderFd` described with what `detail` asks, `type`
// being the one the listing gives; false when it vanished between the listing and its look;
bool DescribeEntry(int folderFd, const char* name, unsigned char type, EntryDetail detail,
                   TSearchRec& rec);
// whether that entry is an AppleDouble companion (only "._" names are opened, without blocking).
bool IsAppleDoubleEntry(int folderFd, const std::string& name);

// Whether a file is an AppleDouble companion, the metadata a Mac writes beside each file on a
// disk of another kind or into a zip: its name starts with "._" and its content (`head`, its
// first `length` bytes) with the bytes 00 05 16 07. Such a file is no story, picture or sound.
bool IsAppleDouble(const std::string& name, const char* head, size_t length);

// Whether `name` matches the wildcard `mask` ('*', '?'), case-blind over the whole name;
// "*.*" and "*" match every name.
bool MatchesMask(const std::string& name, const std::string& mask);

// Sets `device` and `inode` to those of the folder at `folder` (links followed); false when
// it is not a folder that can be looked at.
bool FolderIdentity(const std::string& folder, uint64_t& device, uint64_t& inode);

// The process's current directory, ending in '/'; empty when it cannot be read.
std::string CurrentDirectory();
