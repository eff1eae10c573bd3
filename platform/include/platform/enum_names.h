#pragma once
// The names of an enum's values as scene files and the console write them ("OutCirc"). Each
// enum declares its table right beside itself; the registry reads that one table.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace sw {

template <class E>
struct EnumName {
  const char* name;
  E value;
};

// A table in the form a registered enum field takes.
template <class E, std::size_t N>
std::vector<std::pair<std::string, int>> enumNameList(const EnumName<E> (&names)[N]) {
  std::vector<std::pair<std::string, int>> list;
  list.reserve(N);
  for (const EnumName<E>& n : names) list.emplace_back(n.name, static_cast<int>(n.value));
  return list;
}

}  // namespace sw
