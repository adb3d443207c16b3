#pragma once
// A vector that keeps its first few elements inside itself and goes to the heap only beyond
// them. For lists that nearly always hold one or two entries but exist by the thousand (the
// pieces of a collider, the colliders below one root): no allocation, and none to free.
// Elements are trivially copyable; the storage moves when the list outgrows the inline room.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>

template <class T, std::size_t N>
class SmallVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>);

 public:
  SmallVector() = default;
  SmallVector(const SmallVector& other) { *this = other; }
  SmallVector(SmallVector&& other) noexcept { *this = std::move(other); }
  SmallVector& operator=(SmallVector&& other) noexcept {
    if (this == &other) return *this;
    std::copy(other.inline_, other.inline_ + N, inline_);
    heap_ = std::move(other.heap_);
    heap_capacity_ = other.heap_capacity_;
    size_ = other.size_;
    other.heap_capacity_ = 0;
    other.size_ = 0;
    return *this;
  }
  SmallVector& operator=(const SmallVector& other) {
    if (this == &other) return *this;
    clear();
    reserve(other.size_);
    std::copy(other.begin(), other.end(), data());
    size_ = other.size_;
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return heap_ ? heap_.get() : inline_; }
  const T* data() const { return heap_ ? heap_.get() : inline_; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T& back() { return data()[size_ - 1]; }

  void reserve(std::size_t wanted) {
    if (wanted <= capacity()) return;
    const std::size_t room = std::max(wanted, capacity() * 2);
    auto grown = std::make_unique<T[]>(room);
    std::copy(begin(), end(), grown.get());
    heap_ = std::move(grown);
    heap_capacity_ = room;
  }
  void push_back(const T& value) {
    const T copy = value;  // `value` may be an element, and growing frees the old room
    reserve(size_ + 1);
    data()[size_++] = copy;
  }
  void pop_back() { --size_; }
  // Keeps any heap room, as std::vector does.
  void clear() { size_ = 0; }

 private:
  std::size_t capacity() const { return heap_ ? heap_capacity_ : N; }

  T inline_[N]{};
  std::unique_ptr<T[]> heap_;
  std::size_t heap_capacity_ = 0;
  std::size_t size_ = 0;
};
