#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "logdata/csv_data.h"
#include "logdata/decimal_value.h"

namespace sm {
namespace {

// The shortest decimal as to_chars prints it, taken apart.
std::optional<DecimalForm> PrintedShortest(double value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string text(buf, end);
  if (ec != std::errc() || text.size() > 19) return std::nullopt;  // beyond int64_t
  DecimalForm form;
  size_t point = text.find('.');
  std::string digits = text;
  if (point != std::string::npos) {
    form.exponent = static_cast<int>(text.size() - point - 1);
    digits.erase(point, 1);
  }
  form.mantissa = std::stoll(digits);
  while (form.mantissa != 0 && form.mantissa % 10 == 0) {
    form.mantissa /= 10;
    --form.exponent;
  }
  return form;
}

// Logged values as people write them: up to 15 digits, up to 8 of them
// decimals. Reading one must give what from_chars gives, bit for bit, and
// its shortest decimal must be the one to_chars prints.
TEST(DecimalValueTest, ReadingAndShortestFormAgreeWithTheStandardConversions) {
  std::mt19937_64 random(2010);
  for (int k = 0; k < 200000; ++k) {
    const int digits = 1 + static_cast<int>(random() % 15);
    const int decimals = static_cast<int>(random() % std::min(digits, 9));
    std::string text;
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    if (decimals > 0) text.insert(text.size() - static_cast<size_t>(decimals), ".");
    if (text.front() == '.') text.insert(0, "0");
    if (random() % 2) text.insert(0, "-");

    double ours = 0, theirs = 0;
    ASSERT_TRUE(ParseCsvNumber(text, ours)) << text;
    std::from_chars(text.data(), text.data() + text.size(), theirs);
    ASSERT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << text;

    auto shortest = ShortestDecimal(ours);
    auto printed = PrintedShortest(ours);
    ASSERT_TRUE(shortest && printed) << text;
    EXPECT_EQ(shortest->mantissa, printed->mantissa) << text;
    EXPECT_EQ(shortest->exponent, printed->exponent) << text;
  }
}

// The rule of a plain decimal, a character at a time: the length read and
// the value, from_chars reading the same characters.
size_t PlainDecimalByTheRule(std::string_view text, char decimal, char end, double& value) {
  size_t k = !text.empty() && text[0] == '-' ? 1 : 0;
  std::string number(text.substr(0, k));
  size_t digits = 0, fraction = 0;
  bool in_fraction = false;
  for (; k < text.size() && text[k] != end; ++k) {
    const char c = text[k];
    if (c >= '0' && c <= '9') {
      number += c;
      ++digits;
      fraction += in_fraction;
    } else if (c == decimal && !in_fraction && digits > 0) {
      number += '.';
      in_fraction = true;
    } else {
      return 0;
    }
  }
  if (digits == 0 || digits > 15 || (in_fraction && fraction == 0)) return 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return k;
}

// Numbers as they stand in a line, the rest of the line after them, with
// now and then a stray byte of any value inside: read as by the rule.
TEST(DecimalValueTest, APlainDecimalInALineIsReadAsByTheRule) {
  std::mt19937_64 random(1907);
  for (int k = 0; k < 300000; ++k) {
    std::string text = random() % 4 == 0 ? "-" : "";
    const int integer = static_cast<int>(random() % 12), fraction = static_cast<int>(random() % 12);
    for (int d = 0; d < integer; ++d) text += static_cast<char>('0' + random() % 10);
    if (random() % 3) text += '.';
    for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + random() % 10);
    if (random() % 5 == 0 && !text.empty()) text[random() % text.size()] = static_cast<char>(random() % 256);
    text += ',';
    const size_t rest = random() % 20;
    for (size_t r = 0; r < rest; ++r) text += static_cast<char>(random() % 3 ? '0' + random() % 10 : random() % 256);

    double ours = -1, theirs = -1;
    const size_t n = ReadPlainDecimal(text, '.', ',', ours);
    ASSERT_EQ(n, PlainDecimalByTheRule(text, '.', ',', theirs)) << text;
    if (n > 0) {
      ASSERT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << text;
    }
  }
}

TEST(DecimalValueTest, FormsBeyondTheFewDecimalsStillRoundTrip) {
  for (double v : {1e-9, 123456.123456789, 0.1 + 0.2, 2500.0, -7e12, 1.0 / 3}) {
    auto form = ShortestDecimal(v);
    auto printed = PrintedShortest(v);
    if (!form) continue;  // beyond the exact range: stored raw
    EXPECT_EQ(DecimalToDouble(form->mantissa, form->exponent), v) << v;
    ASSERT_TRUE(printed);
    EXPECT_EQ(form->mantissa, printed->mantissa) << v;
    EXPECT_EQ(form->exponent, printed->exponent) << v;
  }
}

}  // namespace
}  // namespace sm
