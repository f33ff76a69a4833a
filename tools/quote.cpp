// Quoting text for diagnostics, so that a line with control characters or
// quotes cannot forge or garble a message, nor drive the terminal that
// shows it.  No shared state.
#include "quote.h"

#include <cstdint>
#include <string>

#include "cli.h"

namespace temprix_cli {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// The length (2 to 4) of the well-formed UTF-8 sequence at text[0, n), as
// RFC 3629 defines it (no overlong forms, no surrogates, nothing above
// U+10FFFF), with its code point; 0 when the bytes there are not one.
std::size_t utf8_sequence(const unsigned char *p, std::size_t n, std::uint32_t &code) noexcept {
  const unsigned lead = p[0];
  std::size_t length;
  std::uint32_t min;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, min = 0x80, code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, min = 0x800, code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, min = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  if (n < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xc0) != 0x80) return 0;
    code = code << 6 | (p[i] & 0x3fu);
  }
  if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return length;
}

// Code points a terminal acts on rather than shows: the C1 controls and
// the bidirectional formatting characters, which can make a message read
// in another order than its bytes (U+202E RIGHT-TO-LEFT OVERRIDE).
bool is_invisible_control(std::uint32_t code) noexcept {
  return (code >= 0x80 && code <= 0x9f) || code == 0x061c || code == 0x200e || code == 0x200f ||
         (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::size_t quote_into(char *out, const char *text, std::size_t length) noexcept {
  const auto *p = reinterpret_cast<const unsigned char *>(text);
  std::size_t k = 0;
  out[k++] = '"';
  for (std::size_t i = 0; i < length;) {
    const unsigned c = p[i];
    if (c == '"' || c == '\\') {
      out[k++] = '\\';
      out[k++] = static_cast<char>(c);
      ++i;
    } else if (c >= 0x20 && c < 0x7f) {
      out[k++] = static_cast<char>(c);
      ++i;
    } else if (std::uint32_t code = 0; c >= 0x80) {
      const std::size_t n = utf8_sequence(p + i, length - i, code);
      if (n != 0 && !is_invisible_control(code)) {  // UTF-8 text: copied
        for (std::size_t j = 0; j < n; ++j) out[k++] = static_cast<char>(p[i + j]);
        i += n;
      } else if (n != 0) {  // \uXXXX: 6 bytes for 2 or 3 of input
        out[k++] = '\\';
        out[k++] = 'u';
        for (int shift = 12; shift >= 0; shift -= 4) out[k++] = kHex[code >> shift & 0xf];
        i += n;
      } else {  // a byte of no UTF-8 character
        out[k++] = '\\';
        out[k++] = 'x';
        out[k++] = kHex[c >> 4];
        out[k++] = kHex[c & 0xf];
        ++i;
      }
    } else {  // C0 controls and DEL
      out[k++] = '\\';
      out[k++] = 'x';
      out[k++] = kHex[c >> 4];
      out[k++] = kHex[c & 0xf];
      ++i;
    }
  }
  out[k++] = '"';
  return k;
}

std::string quoted(const char *text, std::size_t length) {
  std::string out(quoted_capacity(length), '\0');
  out.resize(quote_into(out.data(), text, length));
  return out;
}

std::string display_name(const std::string &name) {
  std::string q = quoted(name.data(), name.size());
  if (q.size() == name.size() + 2) return name;  // nothing was escaped
  return q;
}

std::size_t utf8_prefix(const char *text, std::size_t length, std::size_t most) noexcept {
  if (length <= most) return length;
  // Back over at most three continuation bytes to the start of the
  // character that crosses the cut; a longer run is no UTF-8 and is cut
  // anywhere.
  std::size_t cut = most;
  for (std::size_t back = 0; back < 3 && cut > 0; ++back) {
    if ((static_cast<unsigned char>(text[cut]) & 0xc0) != 0x80) return cut;
    --cut;
  }
  return (static_cast<unsigned char>(text[cut]) & 0xc0) != 0x80 ? cut : most;
}

}  // namespace temprix_cli
