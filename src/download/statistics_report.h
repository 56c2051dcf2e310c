// The statistics report a download run posts to the report address: who
// downloaded, when, how long, how the transfers went, how far each site
// came. Field values are URL-encoded.
#pragma once

#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/formats.h"
#include "download/ftp_by_http.h"

namespace sm {

inline constexpr const char* kReportRecipient = "stallminder-reports";

struct StatisticsReport {
  std::string user;
  std::string program_version;
  TDateTime start = 0, now = 0;
  bool dial_up = false;
  TransferStatistics transfers;
  // (position in the site list, ReportText) of the sites that have a text.
  std::vector<std::pair<int, std::string>> sites;
};

// "recipient=...&subject=*** SM ***&realname=...": the form body. A run of
// under half a second counts as one second for the bytes per second.
std::string StatisticsReportText(const StatisticsReport& report, const FormatSettings& formats);
std::string UrlEncode(std::string_view text);

}  // namespace sm
