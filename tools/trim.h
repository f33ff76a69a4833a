// --trim: the value without the blanks and tabs around it (fixed-width
// exports pad their fields, and some locales print the day space-padded).
// No shared state.
#pragma once

#include <cstddef>

namespace temprix_cli {

// Narrows [text, text + length) to the part between leading and trailing
// blanks and tabs; an all-blank value becomes empty.
template <class Char>
inline void trim_blanks(Char *&text, std::size_t &length) noexcept {
  while (length > 0 && (text[0] == ' ' || text[0] == '\t')) {
    ++text;
    --length;
  }
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) --length;
}

}  // namespace temprix_cli
