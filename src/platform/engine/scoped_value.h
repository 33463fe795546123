// ScopedValue: sets a variable for the length of a scope and puts its old value back on every
// way out, an exception included, so engine state changed for one call (the creation order
// the next part takes, what is being built) cannot stay changed.
#pragma once

#include <utility>

template <class T>
class ScopedValue {
 public:
  ScopedValue(T& variable, T value) : variable_(variable), old_(std::exchange(variable, value)) {}
  ~ScopedValue() { variable_ = std::move(old_); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& variable_;
  T old_;
};
