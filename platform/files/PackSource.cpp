// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/PackSource.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

#include "platform/archive/EntryNames.h"
#include "platform/archive/StoryPack.h"
#include "platform/files/PackedFiles.h"

namespace {

// Presents the flat list of entries of one story pack as folders and files; folders are deduced
// from the '/' in entry names. List and ForEachFile both start from SearchedEntries, so the same
// walk rule governs them, while Open and Kind look the cleaned path up in the pack directly. Open
// wraps the pack's own entry reader, which applies the bound and reports errors. The pack is
// shared, so it lives at least as long as the source.
class PackReader : public SourceReader {
 public:
  explicit PackReader(std::unique_ptr<PackEntryReader> entry) : entry_(std::move(entry)) {}
  long Read(char* buffer, size_t size, FileError& error) override {
    return entry_->Read(buffer, size, error);
  }
  // What an entry declares is not to be trusted: the buffer grows with what is really read.
  uint64_t SizeHint() const override { return 0; }

 private:
  std::unique_ptr<PackEntryReader> entry_;
};

// The entry's name without its folder.
std::string_view BaseName(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string_view(name)
                                    : std::string_view(name).substr(slash + 1);
}

// The record of a file of the pack, as a search reports it.
TSearchRec FileRecord(const PackEntry& entry) {
  TSearchRec rec;
  rec.Name = std::string(BaseName(entry.name));
  if (rec.Name[0] == '.') rec.Attr |= faHidden;
  rec.Attr |= faReadOnly;
  // The declared size is unsigned; clipping it keeps a huge value from turning negative in the
  // signed field.
  rec.Size = int64_t(std::min<uint64_t>(entry.declaredSize, INT64_MAX));
  rec.Time = entry.time;
  return rec;
}

// Gives List its order. Bytes are compared as unsigned, so those of 0x80 and above come after the
// ASCII ones.
bool CaseBlindBefore(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    return fold(x) < fold(y);
  });
}

}  // namespace

PackSource::PackSource(std::shared_ptr<const StoryPack> pack) : pack_(std::move(pack)) {}

PackSource::~PackSource() = default;

std::vector<TSearchRec> PackSource::List(const std::string& folder, const std::string& mask,
                                         EntryDetail) const {
  // The '/' put back after cleaning makes the prefix end at a component: "sub/" takes in
  // "sub/a.KRN" but not "subway/a.KRN".
  const std::string start = ClampedPath(folder).empty() ? "" : ClampedPath(folder) + '/';
  std::map<std::string, TSearchRec, decltype(&CaseBlindBefore)> listed(&CaseBlindBefore);
  // Every file is gone through, with `mask` applied further down to direct children only, because
  // a folder must be listed even when nothing in it matches.
  for (const size_t i : SearchedEntries(*pack_, "*")) {
    const PackEntry& entry = pack_->Entries()[i];
    if (entry.name.compare(0, start.size(), start) != 0) continue;
    const std::string rest = entry.name.substr(start.size());
    const size_t slash = rest.find('/');
    // Below "sub/", the entry "sub/deep/a.KRN" leaves "deep/a.KRN", so the folder "deep" is
    // reported. Its other files come here with the same name, and emplace keeps the first record.
    if (slash != std::string::npos) {
      TSearchRec rec;
      rec.Name = rest.substr(0, slash);
      rec.Attr = faDirectory | faReadOnly;
      listed.emplace(rec.Name, rec);
    } else if (MatchesMask(rest, mask)) {
      listed.emplace(rest, FileRecord(entry));
    }
  }
  std::vector<TSearchRec> entries;
  for (auto& [name, rec] : listed) entries.push_back(std::move(rec));
  return entries;
}

std::unique_ptr<SourceReader> PackSource::Open(const std::string& inner, uint64_t bound,
                                               FileError& error) const {
  const long index = pack_->Find(ClampedPath(inner));
  if (index < 0) {
    error = MissingFile();
    return nullptr;
  }
  std::unique_ptr<PackEntryReader> entry = pack_->OpenEntry(size_t(index), bound, error);
  if (!entry) return nullptr;
  return std::make_unique<PackReader>(std::move(entry));
}

std::string PackSource::Resolve(const std::string& inner) const {
  std::string native = inner;
  // This must come before ResolveInPack, which splits the path into components at '/' alone.
  for (char& c : native)
    if (c == '\\') c = '/';
  return ResolveInPack(*pack_, native);
}

EntryKind PackSource::Kind(const std::string& inner) const {
  const std::string name = ClampedPath(inner);
  if (pack_->Find(name) >= 0) return EntryKind::File;
  const std::string folder = name + '/';
  // A folder needs no entry of its own: "sub" is one as soon as some name starts with "sub/".
  for (const PackEntry& entry : pack_->Entries())
    if (!entry.name.empty() && entry.name.compare(0, folder.size(), folder) == 0)
      return EntryKind::Folder;
  return EntryKind::None;
}

bool PackSource::ForEachFile(const std::string& mask, const SourceFileCallback& found) const {
  const std::string& packPath = pack_->Path();
  const std::vector<size_t> entries = SearchedEntries(*pack_, mask);
  // `within` is both the count reported and the index of the first story left out. With stories of
  // 40, 30 and 1 MB against 64, the second brings the total to 70, so `within` is 1 and two are
  // left out, the small last one included.
  const size_t within = EntriesWithinBound(*pack_, entries);
  if (within < entries.size()) {
    const size_t left = entries.size() - within;
    std::fprintf(stderr,
                 "Archive d'histoires lue en partie : %s (plus de %d Mo d'histoires en tout : "
                 "%zu %s de côté, %s %s)\n",
                 packPath.c_str(), int(kMaxPackStoriesBytes >> 20), left,
                 left == 1 ? "histoire laissée" : "histoires laissées",
                 left == 1 ? "soit" : "à partir de",
                 pack_->Entries()[entries[within]].name.c_str());
  }
  for (size_t k = 0; k < within; ++k) {
    const PackEntry& entry = pack_->Entries()[entries[k]];
    const size_t slash = entry.name.rfind('/');
    // The pack's path serves as a folder: "sub/a.KRN" in "/x/contes.zip" is reported in
    // "/x/contes.zip/sub/", a form that SourceOf can split again.
    const std::string folder =
        packPath + '/' + (slash == std::string::npos ? "" : entry.name.substr(0, slash + 1));
    if (!found(folder, FileRecord(entry))) return false;
  }
  return true;
}
