/*
 * Builds the URL-encoded form body of a download run's statistics report. UrlEncode
 * percent-escapes every byte outside ASCII letters, digits and "-_.~". StatisticsReportText joins
 * the run's times, transfer counts, byte totals and site texts as name=value pairs.
 */
#include "download/statistics_report.h"

#include <algorithm>

namespace sm {

std::string UrlEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High nibble then low nibble, so a space (0x20) becomes "%20".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string StatisticsReportText(const StatisticsReport& r, const FormatSettings& fs) {
  // A clock that went backwards gives a zero duration, not a negative one.
  const TDateTime duration = std::max(0.0, r.now - r.start);
  // Days become whole seconds, at least 1, so the division below never divides by zero; 0.4 s
  // rounds to 0 and counts as 1.
  const int64_t seconds = std::max<int64_t>(1, RoundHalfEven(duration * kSecondsPerDay));
  const TransferStatistics& t = r.transfers;
  std::string text = "recipient=" + UrlEncode(kReportRecipient);
  text += "&subject=" + UrlEncode("*** SM ***") + "&realname=" + UrlEncode(r.user);
  text += "&user=" + UrlEncode(r.user);
  text += "&env_report=" + UrlEncode("REMOTE_HOST,REMOTE_ADDR,REMOTE_USER,HTTP_USER_AGENT");
  text += "&smver=" + UrlEncode(r.program_version);
  text += "&connect=" + UrlEncode(DateTimeToStr(r.start, fs));
  text += "&local=" + UrlEncode(DateTimeToStr(r.now, fs));
  text += "&online=" + UrlEncode(TimeToStr(duration, fs));
  text += "&ras=" + UrlEncode(std::string("N/A,") + (r.dial_up ? "1" : "0"));
  text += "&httpstats=" + UrlEncode(std::to_string(t.GetCount) + "," + std::to_string(t.RetryCount) + "," +
                                    std::to_string(t.TimeoutCount) + "," + std::to_string(t.ErrorCount));
  // Digits only, so no encoding is needed.
  text += "&bytes=" + std::to_string(t.BytesTotal);
  // Integer division plus one: 5000 bytes over 2 s gives 2501.
  text += "&bytespersec=" + std::to_string(t.BytesTotal / seconds + 1);
  // One pair per site, named by its list position, in vector order.
  for (const auto& [position, site_text] : r.sites)
    text += "&site" + std::to_string(position) + "=" + UrlEncode(site_text);
  return text;
}

}  // namespace sm
