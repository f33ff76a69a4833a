// Quoting text for diagnostics (quote.cpp).
#pragma once

#include <cstddef>

namespace temprix_cli {

// The most bytes quote_into writes for `length` bytes of text: every byte
// as \xNN, and the two quotes.
constexpr std::size_t quoted_capacity(std::size_t length) noexcept { return 4 * length + 2; }

// Writes the text in double quotes with '"' and '\\' escaped by a
// backslash and control bytes as \xNN; returns the bytes written.
std::size_t quote_into(char *out, const char *text, std::size_t length) noexcept;

}  // namespace temprix_cli
