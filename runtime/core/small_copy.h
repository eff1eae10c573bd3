#pragma once
// A snapshot of a short list, held on the stack when it fits: the copy a walk takes before it
// calls hooks that may change the list, without a heap allocation for the usual few entries.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace sw::rt {

template <class T, std::size_t N = 16>
class SmallCopy {
 public:
  template <class Range, class Project>
  SmallCopy(const Range& from, Project project) : size_(from.size()) {
    T* out = size_ <= N ? local_ : (heap_.resize(size_), heap_.data());
    std::size_t i = 0;
    for (const auto& e : from) out[i++] = project(e);
  }
  template <class Range>
  explicit SmallCopy(const Range& from) : SmallCopy(from, [](const T& e) { return e; }) {}
  SmallCopy(const SmallCopy&) = delete;
  SmallCopy& operator=(const SmallCopy&) = delete;

  const T* begin() const { return size_ <= N ? local_ : heap_.data(); }
  const T* end() const { return begin() + size_; }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  T local_[N]{};
  std::vector<T> heap_;
};

}  // namespace sw::rt
