// Copying a list of fields between two structures that hold the same values
// under other names: the list is written once and serves both directions.
#pragma once

#include <cstddef>
#include <utility>

template <typename A, typename B, typename T>
using FieldPair = std::pair<T A::*, T B::*>;

// b's fields from a's.
template <typename A, typename B, typename T, size_t N>
void copyFieldsTo(const FieldPair<A, B, T> (&fields)[N], const A& a, B& b) {
  for (const auto& f : fields) b.*(f.second) = a.*(f.first);
}

// a's fields from b's.
template <typename A, typename B, typename T, size_t N>
void copyFieldsFrom(const FieldPair<A, B, T> (&fields)[N], A& a, const B& b) {
  for (const auto& f : fields) a.*(f.first) = b.*(f.second);
}
