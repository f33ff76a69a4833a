// Quoting text for diagnostics (quote.cpp).
#pragma once

#include <cstddef>

namespace temprix_cli {

// The most bytes quote_into writes for `length` bytes of text: every byte
// as \xNN, and the two quotes.
constexpr std::size_t quoted_capacity(std::size_t length) noexcept { return 4 * length + 2; }

// Writes the text in double quotes with '"' and '\\' escaped by a
// backslash, C0 controls, DEL and bytes that are no part of a well-formed
// UTF-8 character as \xNN, and the C1 controls and bidirectional
// formatting characters (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066
// to U+2069) as \uXXXX; other UTF-8 text is copied.  Returns the bytes
// written.
std::size_t quote_into(char *out, const char *text, std::size_t length) noexcept;

// How many of the first `most` bytes of text[0, length) to show so that
// the cut falls between UTF-8 characters: `length` when it is at most
// `most`, else `most` moved back to the start of the character it would
// split (by at most 3 bytes).
std::size_t utf8_prefix(const char *text, std::size_t length, std::size_t most) noexcept;

}  // namespace temprix_cli
