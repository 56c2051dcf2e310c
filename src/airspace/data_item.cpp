/*
 * Turns definition texts into data items: a name, a short name, an expression built by the
 * airspace scope and, for report columns, the bracketed attributes. An item that cannot be built
 * is not thrown away; it is marked invalid with a reason, which LoadReportColumns hands to
 * NoteDroppedItem. Messages pass through the site's noted_messages set, so each distinct text is
 * reported once per site.
 */
#include "airspace/data_item.h"

#include <algorithm>
#include <stdexcept>

#include "core/text.h"

namespace sm {
namespace {

// More decimals than a single-precision value holds only pads with zeros.
constexpr int kMaxDecimals = 12;

double LimitAttribute(const std::vector<std::string>& attributes, size_t index) {
  // A missing or empty attribute gives -1; a text that is not an integer throws, and
  // LoadReportColumns catches that and leaves the column out.
  if (attributes.size() <= index || attributes[index].empty()) return -1;
  long long value;
  if (!TryParseInt(attributes[index], value))
    throw std::runtime_error("'" + attributes[index] + "' is not a valid integer value");
  return static_cast<double>(value);
}

// Empty when every "(" has its ")".
std::string UnbalancedBrackets(const std::string& text) {
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    // Example: "(a))" fails at its last ")", and "((a)" ends with depth 1.
    if (c == ')' && --depth < 0) return "a \")\" closes no \"(\"";
  }
  return depth > 0 ? "a \"(\" is never closed" : "";
}

}  // namespace

void NoteDroppedItem(ExprScope& scope, const std::string& what, const std::string& definition,
                     const std::string& reason) {
  const std::string message = what + " is left out: " + reason + ": " + EscapeControls(definition);
  // insert answers true only for a message not yet noted on this site.
  if (scope.site().noted_messages.insert(message).second) ReportError(scope.site().ctx, message, 100);
}

TDataItem::TDataItem(ExprScope& scope, const std::string& definition, const std::string& item_name) {
  Init(scope, definition, item_name);
}

void TDataItem::Init(ExprScope& scope, const std::string& definition, const std::string& item_name) {
  name = item_name;
  // Example: "T1_avg" gives "T1"; a name without "_" is its own short name.
  short_name = name.substr(0, name.find('_'));
  std::vector<std::string> missing;
  const std::string text = RemoveBracketed(definition, true);
  // The parser would read "@AVE(T1" as "@AVE(T1)": a figure from a text the
  // user did not finish is refused instead.
  invalid_reason = UnbalancedBrackets(text);
  if (invalid_reason.empty()) expression = scope.Build(text, &missing);
  // A null expression marks the item invalid; missing holds the series names the scope could not
  // find.
  invalid = expression == nullptr;
  // Reasons are tried in order: unbalanced brackets, then only unknown series, then a general one.
  if (invalid && invalid_reason.empty() && !missing.empty()) {
    for (std::string& series : missing) series = EscapeControls(series);
    invalid_reason = "it reads only series this site does not log (" + JoinText(missing, ", ") + ")";
  }
  if (invalid && invalid_reason.empty())
    invalid_reason = "it does not read as an expression (a name, a number or an @function, nested 256 deep at most)";
  // Templates serve sites with other sensors, so a missing series is left
  // out; said once per column and site, or a figure changes unexplained.
  if (!invalid)
    for (const std::string& series : missing) {
      std::string message = "Series " + EscapeControls(series) + " not found: left out of " + EscapeControls(name);
      if (scope.site().noted_messages.insert(message).second) ReportError(scope.site().ctx, message, 100);
    }
}

ReportAttributes ParseReportAttributes(const std::string& definition) {
  ReportAttributes a;
  std::string content = BracketContent(definition, true);
  // No bracket at all leaves every attribute at its default.
  if (content.empty() && definition.find('[') == std::string::npos) return a;
  std::vector<std::string> items = SplitText(content, ',');
  long long decimals;
  if (!items.empty() && TryParseInt(items[0], decimals))
    a.decimals = static_cast<int>(std::clamp<long long>(decimals, 0, kMaxDecimals));
  if (items.size() > 1) a.units = items[1];
  if (items.size() > 2) a.description = items[2];
  a.low = LimitAttribute(items, 3);
  a.high = LimitAttribute(items, 4);
  if (items.size() > 5) a.model_name = items[5];
  return a;
}

std::unique_ptr<TReportDI> TReportDI::Create(ExprScope& scope, const std::string& definition,
                                             const std::string& column_name) {
  ReportAttributes a = ParseReportAttributes(definition);
  std::unique_ptr<TReportDI> item(new TReportDI);
  item->decimals = a.decimals;
  item->units = a.units;
  item->description = a.description;
  item->low = a.low;
  item->high = a.high;
  item->model_name = a.model_name;
  // The attributes are set before Init, so an item marked invalid still carries them.
  item->Init(scope, definition, column_name);
  return item;
}

void TReportDI::NoteText(const std::string& text) {
  // Keeps the longest text seen; on equal length the first one stays.
  if (text.size() > widest_text.size()) widest_text = text;
}

}  // namespace sm
