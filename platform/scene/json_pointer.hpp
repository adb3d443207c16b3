/*
 * Extends a pointer by one step, a member name or an array index.
 */
#pragma once
// JSON pointers (RFC 6901) as scene messages print them: "/objects/2/components/0/speed".
#include <cstddef>
#include <string>

// Only names are escaped, as digits need none: "/a" and "b/c" give "/a/b~1c".
inline std::string pointerJoin(const std::string& base, const std::string& key) {
  std::string escaped;
  for (char c : key) {
    if (c == '~')
      escaped += "~0";
    else if (c == '/')
      escaped += "~1";
    else
      escaped += c;
  }
  return base + "/" + escaped;
}
inline std::string pointerJoin(const std::string& base, std::size_t index) {
  return base + "/" + std::to_string(index);
}
