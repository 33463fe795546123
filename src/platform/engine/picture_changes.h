// PictureChanges: the count of changes to what a frame's picture is drawn from: objects made,
// destroyed, shown, hidden, moved, turned, resized or reordered, components added, and the
// texts and fills of the UI kit. The setters note a change only when the value differs, so a
// per-frame call that writes the same value again notes none. A window that finds the count
// unchanged since it last drew need not draw again, and an app whose frames note nothing can
// rest until input or a due time comes. The look settings of a component (colours, styles) are
// the layout's; code that changes one at run time does so beside a change noted here.
#pragma once

#include <cstdint>

class PictureChanges {
 public:
  void Note() { ++count_; }
  std::uint64_t Count() const { return count_; }

 private:
  std::uint64_t count_ = 0;
};
