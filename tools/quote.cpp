// Quoting text for diagnostics, so that a line with control characters or
// quotes cannot forge or garble a message.  No shared state.
#include "quote.h"

#include <string>

#include "cli.h"

namespace temprix_cli {

std::size_t quote_into(char *out, const char *text, std::size_t length) noexcept {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t k = 0;
  out[k++] = '"';
  for (std::size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out[k++] = '\\';
      out[k++] = static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      out[k++] = '\\';
      out[k++] = 'x';
      out[k++] = kHex[c >> 4];
      out[k++] = kHex[c & 0xf];
    } else {
      out[k++] = static_cast<char>(c);  // bytes of 128 and up: UTF-8 text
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

}  // namespace temprix_cli
