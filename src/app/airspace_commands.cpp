/*
 * Reads dates typed by the user and writes dates for display. A date is tried first in the user's
 * display formats, then in the fixed ones, and its text is rewritten in the display format.
 */
#include "app/airspace_commands.h"

#include "core/text.h"

namespace sm {

FormatSettings UserFormats(const AppContext& ctx) {
  return ctx.DisplayFormats();
}

std::optional<TypedDate> ReadTypedDate(std::string_view text, const AppContext& ctx) {
  const FormatSettings user = UserFormats(ctx);
  std::string trimmed = Trim(text);
  std::optional<TDateTime> date = TryStrToDate(trimmed, user, ctx.CurrentYear());
  // Text that is not in the user's formats may still be in the fixed formats.
  if (!date) date = TryStrToDate(trimmed, FixedFormats(), ctx.CurrentYear());
  if (!date) return std::nullopt;
  // The text returned is the parsed date rewritten in the user's format, not the text as typed.
  return TypedDate{*date, DateToStr(*date, user)};
}

std::string UserDateText(TDateTime date, const AppContext& ctx) { return DateToStr(date, UserFormats(ctx)); }

}  // namespace sm
