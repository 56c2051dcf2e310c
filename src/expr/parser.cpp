/*
 * Turns an expression text into a tree of TExpr nodes by recursive descent. NextToken cuts the
 * text into tokens on demand, and ParseItem builds one node from them. For a "@" function word
 * ParseItem calls ParseArguments, which calls ParseItem again for each argument. Names go through
 * ResolveName, which picks the node type from their leading sign and checks them against the
 * catalogue. SetText must run before the first token, because it resets the position, depth, error
 * flags and missing-name list that these methods share, so one parser can take many texts in turn.
 */
#include "expr/parser.h"

#include <stdexcept>

#include "core/text.h"
#include "expr/functions.h"

namespace sm {
namespace {

// ReadChar returns this past the end of the text. NextToken also reads a literal '$' as End, while
// the '@' loop tells the two apart by the position.
constexpr char kEndOfText = '$';

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return IsLetter(c) || c == '#' || c == '%' || c == '^' || c == '~'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '_'; }
bool IsNumberChar(char c) { return IsDigit(c) || c == '.'; }

}  // namespace

void TParser::SetText(const std::string& text, const std::string& airspace_code) {
  text_ = text;
  position_ = 0;
  code_ = ToUpperAscii(airspace_code);
  bad_token_ = false;
  depth_ = 0;
  too_deep_ = false;
  missing_.clear();
}

// position_ keeps growing past the end, so StepBack after an end read lands back on text_.size()
// and the next read gives the end again.
char TParser::ReadChar() {
  char c = position_ < text_.size() ? text_[position_] : kEndOfText;
  ++position_;
  return c;
}

TokenKind TParser::NextToken() {
  token_.clear();
  char c = ReadChar();
  while (c == ' ') c = ReadChar();
  if (c == kEndOfText) return TokenKind::End;
  if (c == '(') return TokenKind::Open;
  if (c == ')') return TokenKind::Close;
  if (c == ',') return TokenKind::Comma;
  // Takes c and the run of class characters after it, then steps back so the character that ended
  // the run is read next: for "ab)" the token is "ab" and ")" comes next. A number run takes every
  // digit and dot, so "1.2.3" is one token.
  auto take_run = [&](bool (*in_class)(char)) {
    token_.push_back(c);
    for (char n = ReadChar(); in_class(n) && n != kEndOfText; n = ReadChar()) token_.push_back(n);
    StepBack();
  };
  if (IsNameStart(c)) {
    take_run(IsNameChar);
    return TokenKind::Name;
  }
  if (IsNumberChar(c)) {
    take_run(IsNumberChar);
    return TokenKind::Number;
  }
  if (c == '@') {
    token_.push_back('@');
    // Blanks and any other characters up to "(" become part of the function word. The "(" itself
    // is stepped back over so that ParseArguments reads it.
    for (char n = ReadChar(); n != '('; n = ReadChar()) {
      if (n == kEndOfText && position_ > text_.size()) {
        bad_token_ = true;  // a function word that never opens its arguments
        return TokenKind::Invalid;
      }
      token_.push_back(n);
    }
    StepBack();
    return TokenKind::Function;
  }
  bad_token_ = true;
  return TokenKind::Invalid;
}

std::unique_ptr<TExpr> TParser::ParseItem() {
  std::unique_ptr<TExpr> node;
  switch (NextToken()) {
    case TokenKind::Close:
      // Stepped back so that the caller's separator read sees the ")" and ends the argument list;
      // "@F()" thus gets an empty list.
      StepBack();
      return nullptr;
    case TokenKind::Function: {
      std::unique_ptr<TExprAtFunc> f = CreateFunction(ToUpperAscii(token_));
      if (!f) return nullptr;
      if (depth_ >= kMaxNesting) {
        // The caller's loop reads on through the rest of the text, one
        // level at a time, so nothing recurses past the bound.
        too_deep_ = true;
        return nullptr;
      }
      ++depth_;
      ParseArguments(*f);
      --depth_;
      node = std::move(f);
      break;
    }
    case TokenKind::Name:
      node = ResolveName(token_);
      break;
    case TokenKind::Number: {
      double value;
      // A number run that TryParseDouble rejects becomes the constant 1.
      node = std::make_unique<TExprConst>(TryParseDouble(token_, value) ? static_cast<float>(value) : 1.0f);
      break;
    }
    default:
      return nullptr;
  }
  // A node that fails its own check is dropped, just like an unresolved name.
  if (node && !node->IsValid()) return nullptr;
  return node;
}

void TParser::ParseArguments(TExpr& node) {
  // This token is not checked: the function word's read stopped before "(", so this read consumes
  // it.
  NextToken();  // normally the "(" after the function name
  for (;;) {
    // A null item (a missing name, an unknown function or a ")") adds no argument, so a missing
    // series shortens the list instead of failing the parse.
    if (auto item = ParseItem()) node.args.push_back(std::move(item));
    TokenKind separator = NextToken();
    // A comma goes on to the next argument. Any other token kind in separator place is consumed
    // and the loop reads on.
    if (separator == TokenKind::Close || separator == TokenKind::End || separator == TokenKind::Invalid) break;
  }
}

bool TParser::Analog(const std::string& name) const {
  auto kind = catalogue_.KindOf(name);
  if (!kind) throw std::runtime_error("Series \"" + name + "\" is not in the catalogue");
  // A kind that starts with 'A' is analog; an empty kind is not.
  return !kind->empty() && (*kind)[0] == 'A';
}

std::unique_ptr<TExpr> TParser::ResolveName(std::string name) {
  if (name == "NumDays" || name == "Interval") return std::make_unique<TExprGlob>(name);
  if (name[0] == '~') return std::make_unique<TExprFixed>(name.substr(1));
  // Only a leading '#' is replaced, by the upper-cased airspace code: with code "N1", "#FLOW"
  // becomes "N1FLOW".
  auto with_code = [&](std::string n) { return !n.empty() && n[0] == '#' ? code_ + n.substr(1) : n; };
  // A '%' name must be catalogued, since Analog throws for it; an unprefixed name is only recorded
  // as missing.
  if (name[0] == '%') {
    if (name.size() == 1) throw std::runtime_error("\"%\" names no series");
    std::string resolved = with_code(name.substr(1));
    return std::make_unique<TExprTableSeries>(resolved, Analog(resolved));
  }
  bool counter = false, wide = false;
  // One '^' marks a counter series and a second one makes it wide: "^^#F" with code "N1" gives a
  // wide counter on "N1F".
  if (name[0] == '^') {
    if (name.size() == 1) throw std::runtime_error("\"^\" names no series");
    counter = true;
    name.erase(0, 1);
    if (name[0] == '^') {
      wide = true;
      name.erase(0, 1);
    }
  }
  name = with_code(name);
  if (!catalogue_.KindOf(name)) {
    missing_.push_back(name);
    return nullptr;
  }
  if (counter) return std::make_unique<TExprRSeries>(name, Analog(name), wide);
  return std::make_unique<TExprSeries>(name, Analog(name));
}

std::unique_ptr<TExpr> TParser::Parse(const std::string& text, const std::string& airspace_code) {
  SetText(text, airspace_code);
  std::unique_ptr<TExpr> tree = ParseItem();
  // The tree is dropped whenever either flag is set, even when ParseItem built one. Missing names
  // alone do not fail the parse.
  return bad_token_ || too_deep_ ? nullptr : std::move(tree);
}

}  // namespace sm
