/*
 * Byte-level text helpers: ASCII-only case folding and comparison, text detection, trimming,
 * splitting, bracket handling, path and file-name shaping, and strict number parsing. Bytes at
 * 0x80 and above are never folded and pass through unchanged, except where a function checks for
 * UTF-8.
 */
#include "core/text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace sm {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
// Every byte up to the blank (0x20) counts, so Trim removes tabs, CR and LF; bytes above 0x7F are
// kept.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::pair<char, char> Brackets(bool square) { return square ? std::pair{'[', ']'} : std::pair{'(', ')'}; }

}  // namespace

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
  return out;
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), UpperAscii);
  return out;
}

bool IEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool ILess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Comparing as unsigned bytes sorts bytes above 0x7F after ASCII rather than before it.
    return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
  });
}

bool IStartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && IEquals(text.substr(0, prefix.size()), prefix);
}

bool IEndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && IEquals(text.substr(text.size() - suffix.size()), suffix);
}

bool IContains(std::string_view text, std::string_view part) {
  // Both sides are folded into full copies. An empty part is found at position 0, so it is
  // contained in any text.
  return ToLowerAscii(text).find(ToLowerAscii(part)) != std::string::npos;
}

namespace {

bool IsUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    size_t extra;
    // A stray continuation byte (0x80 to 0xBF) and the lead bytes C0, C1 and F5 and above never
    // start a sequence, so these give false.
    if (c < 0x80) extra = 0;
    else if (c >= 0xC2 && c <= 0xDF) extra = 1;
    else if (c >= 0xE0 && c <= 0xEF) extra = 2;
    else if (c >= 0xF0 && c <= 0xF4) extra = 3;
    else return false;
    // The lead byte plus its extra bytes must fit: with 2 bytes left and extra 2, 2 >= 2 refuses.
    if (extra >= bytes.size() - i) return false;  // cut short
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

bool LooksLikeText(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) return false;
  // Valid UTF-8 is accepted here as it is, control characters included; only bytes that are not
  // UTF-8 go through the control-character check below.
  if (IsUtf8(bytes)) return true;
  for (unsigned char c : bytes)
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f) return false;
  return true;
}

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlankOrControl(text[begin])) ++begin;
  while (end > begin && IsBlankOrControl(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  // The search resumes after the inserted text, so that text is never searched again: "aaaa" with
  // "aa" to "a" gives "aa".
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

std::string ProperCase(std::string_view text) {
  std::string out = ToLowerAscii(text);
  if (!out.empty()) out[0] = UpperAscii(out[0]);
  return out;
}

std::string QuoteIfNeeded(std::string_view text) {
  if (text.find_first_of(" ,") == std::string_view::npos) return std::string(text);
  std::string out(text);
  // A quote already at either end is kept: a b" becomes "a b".
  if (out.front() != '"') out.insert(out.begin(), '"');
  if (out.size() < 2 || out.back() != '"') out.push_back('"');
  return out;
}

std::vector<std::string> SplitText(std::string_view text, char separator) {
  std::vector<std::string> items;
  // ",a,,b" gives a, an empty item and b; an empty text gives one empty item.
  if (!text.empty() && text.front() == separator) text.remove_prefix(1);
  for (;;) {
    size_t pos = text.find(separator);
    items.emplace_back(text.substr(0, pos));
    if (pos == std::string_view::npos) break;
    text.remove_prefix(pos + 1);
  }
  return items;
}

std::string JoinText(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

std::string BracketContent(std::string_view text, bool square) {
  auto [open, close] = Brackets(square);
  size_t a = text.find(open), b = text.find(close);
  // Only the first opening and first closing bracket count: "x(a(b)c)" gives "a(b", and ")(" gives
  // nothing.
  if (a == std::string_view::npos || b == std::string_view::npos || b < a) return {};
  return std::string(text.substr(a + 1, b - a - 1));
}

std::string RemoveBracketed(std::string_view text, bool square) {
  auto [open, close] = Brackets(square);
  size_t a = text.find(open), b = text.find(close);
  if (a == std::string_view::npos || b == std::string_view::npos || b < a) return std::string(text);
  std::string out(text);
  out.erase(a, b - a + 1);
  return out;
}

std::string WithTrailingSlash(std::string_view text) {
  std::string out(text);
  // An empty text becomes "/".
  if (out.empty() || out.back() != '/') out.push_back('/');
  return out;
}

std::string WithTrailingBackslash(std::string_view text) {
  std::string out(text);
  if (out.empty() || out.back() != '\\') out.push_back('\\');
  return out;
}

std::string ToNativePath(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

bool TryParseInt(std::string_view text, long long& value) {
  std::string t = Trim(text);
  std::string_view s = t;
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  // "0x" alone stays decimal and fails at the x. "$" also marks hex, so "-$1F" gives -31.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  } else if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  unsigned long long magnitude = 0;
  // from_chars into an unsigned value takes no sign, so a second sign, as in "--5", fails.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  // The magnitude is capped at INT64_MAX, so results lie within plus or minus INT64_MAX.
  if (magnitude > static_cast<unsigned long long>(INT64_MAX)) return false;
  value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  return true;
}

std::string SafeFileName(std::string_view name) {
  std::string safe(name);
  for (char& c : safe)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
  // ".." becomes "_..", ".profile" becomes "_.profile" and an empty name becomes "_".
  if (safe.empty() || safe.front() == '.') safe.insert(safe.begin(), '_');
  return safe;
}

bool TryParseDouble(std::string_view text, double& value) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  const char* begin = t.c_str();
  // from_chars does not accept a leading plus, so it is skipped here: "+1.5" parses as 1.5.
  if (*begin == '+') ++begin;
  double parsed;
  auto [end, ec] = std::from_chars(begin, t.c_str() + t.size(), parsed);
  // "nan", "inf" and amounts beyond single precision are no readings: a
  // stored one would poison every sum.
  if (ec != std::errc() || end != t.c_str() + t.size() || !IsSingleRange(parsed)) return false;
  value = parsed;
  return true;
}

bool IsSingleRange(double value) {
  // The largest float is about 3.4e38, so 1e39 is refused while -3e38 passes.
  return std::isfinite(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

std::string EscapeControls(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    // Bytes 0x80 and above are copied as they are; the escape byte 0x1B becomes the four
    // characters \x1B.
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace sm
