// OwnedList: the owning list of an object's children or components. Most objects hold one
// component and no child, or one child, so a list of one keeps its item in place and only a
// longer one takes memory of its own: a diary line's two objects need no list memory at all
// but for the card's two components. It reads like a vector of unique_ptr (indexing,
// iteration, size), and grows like one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

template <class T>
class OwnedList {
 public:
  using value_type = std::unique_ptr<T>;
  using iterator = std::unique_ptr<T>*;
  using const_iterator = const std::unique_ptr<T>*;

  OwnedList() { new (&one_) std::unique_ptr<T>(); }
  ~OwnedList() {
    if (Inline()) {
      one_.~unique_ptr();
    } else {
      delete[] many_;
    }
  }
  OwnedList(const OwnedList&) = delete;
  OwnedList& operator=(const OwnedList&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  iterator begin() { return Data(); }
  iterator end() { return Data() + size_; }
  const_iterator begin() const { return Data(); }
  const_iterator end() const { return Data() + size_; }
  std::unique_ptr<T>& operator[](std::size_t index) { return Data()[index]; }
  const std::unique_ptr<T>& operator[](std::size_t index) const { return Data()[index]; }
  const std::unique_ptr<T>& at(std::size_t index) const {
    if (index >= size_) {
      throw std::out_of_range("OwnedList::at");
    }
    return Data()[index];
  }
  std::unique_ptr<T>& back() { return Data()[size_ - 1]; }

  void push_back(std::unique_ptr<T> item) {
    if (size_ == capacity_) {
      reserve(capacity_ * 2);
    }
    Data()[size_++] = std::move(item);
  }
  void reserve(std::size_t count) {
    if (count <= capacity_) {
      return;
    }
    auto* grown = new std::unique_ptr<T>[count];
    for (std::uint32_t i = 0; i < size_; ++i) {
      grown[i] = std::move(Data()[i]);
    }
    if (Inline()) {
      one_.~unique_ptr();
    } else {
      delete[] many_;
    }
    many_ = grown;
    capacity_ = static_cast<std::uint32_t>(count);
  }
  // Keeps the first `count` items (no more than there are) and destroys the rest.
  void resize(std::size_t count) {
    while (size_ > count) {
      Data()[--size_].reset();
    }
  }

 private:
  bool Inline() const { return capacity_ == 1; }
  std::unique_ptr<T>* Data() { return Inline() ? &one_ : many_; }
  const std::unique_ptr<T>* Data() const { return Inline() ? &one_ : many_; }

  union {
    std::unique_ptr<T> one_;
    std::unique_ptr<T>* many_;
  };
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 1;
};
