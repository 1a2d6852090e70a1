// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/StoryEditor.h"

#include <QUndoCommand>
#include <functional>
#include <utility>

namespace atelier {
namespace {

// The ids of the commands that merge with the one before when both change the same value.
enum MergeId { kNoMerge = -1, kMergeText = 1 };

// Sets one value of the draft, found again by `field` at each undo and redo.
template <typename T>
class SetValue : public QUndoCommand {
 public:
  // `where` tells two values apart for merging: commands of the same where merge.
  SetValue(StoryDraft& draft, std::function<T&(StoryDraft&)> field, T after, const QString& text,
           bool merges, std::string where)
      : QUndoCommand(text),
        draft_(draft),
        field_(std::move(field)),
        before_(field_(draft)),
        after_(std::move(after)),
        merges_(merges),
        where_(std::move(where)) {}

  // QUndoStack::push runs redo at once, so this line also makes the edit the first time. The field
  // is looked up again on each call, because inserting or erasing pages can move them in memory
  // and a stored reference would dangle.
  void redo() override { field_(draft_) = after_; }
  void undo() override { field_(draft_) = before_; }
  int id() const override { return merges_ ? kMergeText : kNoMerge; }
  // The stack calls this with the newer command when both ids are equal. Titles, lines and
  // descriptions share one id but not one type, so the cast refuses a description after a title,
  // and `where_` refuses another line.
  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = dynamic_cast<const SetValue<T>*>(other);
    if (next == nullptr || next->where_ != where_) return false;
    // `before_` keeps the value from ahead of the first edit: "" typed to "L", "Le", "Les" ends as
    // one command from "" to "Les".
    after_ = next->after_;
    // A merged edit that comes back to where it started is no edit at all.
    if (after_ == before_) setObsolete(true);
    // The newer command's redo has already run, so the draft holds `after_`; the stack then
    // deletes that command.
    return true;
  }

 private:
  StoryDraft& draft_;
  std::function<T&(StoryDraft&)> field_;
  T before_;
  T after_;
  bool merges_;
  std::string where_;
};

class InsertPage : public QUndoCommand {
 public:
  InsertPage(StoryDraft& draft, size_t at, DraftPage page)
      : QUndoCommand(QStringLiteral("Ajouter une page")),
        draft_(draft),
        at_(at),
        page_(std::move(page)) {}
  // `at_` may equal the page count, which appends. The page is copied in, not moved, so that a
  // redo after an undo still has it.
  void redo() override { draft_.pages.insert(draft_.pages.begin() + Offset(), page_); }
  void undo() override { draft_.pages.erase(draft_.pages.begin() + Offset()); }

 private:
  std::ptrdiff_t Offset() const { return static_cast<std::ptrdiff_t>(at_); }
  StoryDraft& draft_;
  size_t at_;
  DraftPage page_;
};

class ErasePage : public QUndoCommand {
 public:
  ErasePage(StoryDraft& draft, size_t at)
      : QUndoCommand(QStringLiteral("Supprimer la page")),
        draft_(draft),
        at_(at),
        page_(draft.pages[at]) {}
  // The constructor copied the page before this first runs, so undo can put it back with its
  // texts, picture and narration.
  void redo() override { draft_.pages.erase(draft_.pages.begin() + Offset()); }
  void undo() override { draft_.pages.insert(draft_.pages.begin() + Offset(), page_); }

 private:
  std::ptrdiff_t Offset() const { return static_cast<std::ptrdiff_t>(at_); }
  StoryDraft& draft_;
  size_t at_;
  DraftPage page_;
};

class ShiftPage : public QUndoCommand {
 public:
  ShiftPage(StoryDraft& draft, size_t from, size_t to)
      : QUndoCommand(QStringLiteral("Déplacer la page")), draft_(draft), from_(from), to_(to) {}
  void redo() override { Move(from_, to_); }
  void undo() override { Move(to_, from_); }

 private:
  // `to` is the place after the page is taken out. With pages A B C D, Move(0, 2) leaves B C D,
  // then gives B C A D; Move(2, 0) restores the first order, which is why undo only swaps the two
  // indexes.
  void Move(size_t from, size_t to) {
    DraftPage page = std::move(draft_.pages[from]);
    draft_.pages.erase(draft_.pages.begin() + static_cast<std::ptrdiff_t>(from));
    draft_.pages.insert(draft_.pages.begin() + static_cast<std::ptrdiff_t>(to), std::move(page));
  }
  StoryDraft& draft_;
  size_t from_;
  size_t to_;
};

template <typename T>
bool Push(QUndoStack& stack, StoryDraft& draft, std::function<T&(StoryDraft&)> field, T after,
          const QString& text, bool merges, std::string where) {
  // Setting the current value again must not add an undo step that does nothing or drop the
  // commands waiting for redo, as a push would.
  if (field(draft) == after) return false;
  stack.push(
      new SetValue<T>(draft, std::move(field), std::move(after), text, merges, std::move(where)));
  return true;
}

}  // namespace

bool StoryEditor::SetTitle(const std::string& title) {
  return Push<std::string>(
      stack_, draft_, [](StoryDraft& d) -> std::string& { return d.title; }, title,
      QStringLiteral("Modifier le titre"), true, "title");
}

bool StoryEditor::SetDescription(const std::vector<std::string>& lines) {
  return Push<std::vector<std::string>>(
      stack_, draft_, [](StoryDraft& d) -> std::vector<std::string>& { return d.description; },
      lines, QStringLiteral("Modifier la description"), true, "description");
}

bool StoryEditor::SetCover(const PictureSource& cover) {
  return Push<PictureSource>(
      stack_, draft_, [](StoryDraft& d) -> PictureSource& { return d.cover; }, cover,
      QStringLiteral("Changer la couverture"), false, "cover");
}

// The bound is `>` and not `>=`, since the page count itself is a valid place to insert.
bool StoryEditor::AddPage(size_t at, const DraftPage& page) {
  if (at > draft_.pages.size()) return false;
  stack_.push(new InsertPage(draft_, at, page));
  return true;
}

bool StoryEditor::RemovePage(size_t at) {
  if (at >= draft_.pages.size()) return false;
  stack_.push(new ErasePage(draft_, at));
  return true;
}

// Equal indexes are refused here because ShiftPage does not compare them and would push a command
// without effect.
bool StoryEditor::MovePage(size_t from, size_t to) {
  if (from >= draft_.pages.size() || to >= draft_.pages.size() || from == to) return false;
  stack_.push(new ShiftPage(draft_, from, to));
  return true;
}

bool StoryEditor::SetLine(size_t page, int line, const std::string& text) {
  if (page >= draft_.pages.size() || line < 0 || line >= kLinesPerPage) return false;
  return Push<std::string>(
      stack_, draft_,
      [page, line](StoryDraft& d) -> std::string& {
        return d.pages[page].lines[static_cast<size_t>(line)];
      },
      text, QStringLiteral("Modifier le texte"), true,
      "line " + std::to_string(page) + " " + std::to_string(line));
}

// With merging off the id is -1 and the key is not compared. It leaves out the page, so turning
// merging on would need the page added, as in SetLine.
bool StoryEditor::SetPicture(size_t page, const PictureSource& picture) {
  if (page >= draft_.pages.size()) return false;
  return Push<PictureSource>(
      stack_, draft_, [page](StoryDraft& d) -> PictureSource& { return d.pages[page].picture; },
      picture, QStringLiteral("Changer l'image"), false, "picture");
}

bool StoryEditor::SetNarration(size_t page, const NarrationSource& narration) {
  if (page >= draft_.pages.size()) return false;
  return Push<NarrationSource>(
      stack_, draft_, [page](StoryDraft& d) -> NarrationSource& { return d.pages[page].narration; },
      narration, QStringLiteral("Changer la narration"), false, "narration");
}

bool StoryEditor::SetLineEnds(size_t page, const std::vector<double>& ends) {
  if (page >= draft_.pages.size()) return false;
  return Push<std::vector<double>>(
      stack_, draft_,
      [page](StoryDraft& d) -> std::vector<double>& { return d.pages[page].lineEnds; }, ends,
      QStringLiteral("Changer les temps des lignes"), false, "times");
}

}  // namespace atelier
