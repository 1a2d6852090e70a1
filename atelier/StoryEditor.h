// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUndoStack>
#include <cstddef>
#include <string>
#include <vector>

#include "atelier/StoryDraft.h"

// The story being made and the edits made to it, each one an undoable command on a
// QUndoStack: the window's Ctrl+Z and Ctrl+Y are the stack's undo and redo actions, and its
// Edit menu shows each command's text. Consecutive changes of the same text line, title or
// description merge into one command, so that typing a line is undone as a whole.
namespace atelier {

class StoryEditor {
 public:
  StoryEditor() = default;
  explicit StoryEditor(StoryDraft draft) : draft_(std::move(draft)) {}
  StoryEditor(const StoryEditor&) = delete;
  StoryEditor& operator=(const StoryEditor&) = delete;

  const StoryDraft& Draft() const { return draft_; }
  QUndoStack& UndoStack() { return stack_; }

  // Each edit below pushes one command, unless it would change nothing or names a page or
  // line that does not exist: it then returns false and the stack is left as it was.
  bool SetTitle(const std::string& title);
  bool SetDescription(const std::vector<std::string>& lines);
  bool SetCover(const PictureSource& cover);

  // Inserts `page` before page `at` (0-based; the page count appends it).
  bool AddPage(size_t at, const DraftPage& page);
  bool RemovePage(size_t at);
  // Moves page `from` so that it becomes page `to` (both 0-based).
  bool MovePage(size_t from, size_t to);

  bool SetLine(size_t page, int line, const std::string& text);
  bool SetPicture(size_t page, const PictureSource& picture);
  bool SetNarration(size_t page, const NarrationSource& narration);
  bool SetLineEnds(size_t page, const std::vector<double>& ends);

  void Undo() { stack_.undo(); }
  void Redo() { stack_.redo(); }

 private:
  StoryDraft draft_;
  QUndoStack stack_;
};

}  // namespace atelier
