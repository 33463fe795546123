// DiaryObserver: what other parts of the app hear from the diary controller, at the moments
// its own steps leave the day. They act around those steps and never change them: the
// controller calls them after a step is whole (or, for the clear, also just before it
// starts, while the day is still there). An observer that fails is reported on the error log
// and the diary goes on.
#pragma once

class calculator;

class DiaryObserver {
 public:
  virtual ~DiaryObserver() = default;

  // LoadList has restored the stored lines.
  virtual void ListLoaded(calculator& /*diary*/) {}
  // SaveList has written the list (also within a clear and a new line).
  virtual void ListSaved(calculator& /*diary*/) {}
  // The fixed tick is about to clear the day: its lines, stored total and entries are there.
  virtual void DayClearing(calculator& /*diary*/) {}
  // The clear's steps are done.
  virtual void DayCleared(calculator& /*diary*/) {}
  // A new line's entry is made, the total recomputed and the list saved.
  virtual void LineAdded(calculator& /*diary*/) {}
};
