/*
 * Describes each named setting the store knows, with its type and its default as text, and
 * converts between text and the typed values TIniReg reads and writes. ReadSettingText and
 * WriteSettingText look a name up through FindSetting, reject unknown names, then apply the type's
 * parsing and any per-setting rule. StartupSettings::Read loads the values the program keeps from
 * startup, using its own literal defaults.
 */
#include "core/settings.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "core/files.h"
#include "core/text.h"

namespace sm {

const std::vector<SettingInfo>& SettingsTable() {
  using T = SettingType;
  // Built on the first call and kept for the program's life, so pointers returned by FindSetting
  // stay valid. Defaults are text and are parsed per type when read; an empty Float default means
  // there is none.
  static const std::vector<SettingInfo> table = {
      {"MainLogDir", T::Text, ""},
      {"ProgDir", T::Text, ""},
      {"Diag", T::Integer, "0"},
      {"OldLogExt", T::Flag, "false"},
      {"AddLogSrc", T::Flag, "false"},
      {"NodaxExe", T::Text, "\\Nodax\\NodaxXP.exe"},
      {"AutoPrinter", T::Text, "No AutoPrinter Set"},
      {"ISOFormatting", T::Flag, "false"},
      {"Smr", T::Flag, "true"},
      {"UseLogTime", T::Flag, "false"},
      {"GMTOffset", T::Integer, "0"},
      {"PrintLandscape", T::Flag, "true"},
      {"ReportInterval", T::Integer, "900"},
      {"Version", T::Text, ""},
      {"RasService", T::Text, ""},
      {"UseRAS", T::Flag, "false"},
      {"CrossHairOn", T::Flag, "true"},
      {"TopMargin", T::Text, "0"},
      {"LeftMargin", T::Text, "0"},
      {"BottomMargin", T::Text, "0"},
      {"RightMargin", T::Text, "0"},
      {"MenuStyle", T::Integer, "0"},
      {"HTTPTimeOut", T::Integer, "20"},
      {"HTTPGetRetries", T::Integer, "5"},
      {"DownloadSiteMinutes", T::Integer, "30"},
      {"DownloadRunMinutes", T::Integer, "120"},
      {"ProxyServer", T::Text, ""},
      {"ProxyPort", T::Integer, "8080"},
      {"ProxyAuth", T::Flag, "false"},
      {"ProxyUser", T::Text, ""},
      {"ProxyPwd", T::Text, ""},
      {"SiteName", T::Text, ""},
      {"Airspace", T::Text, ""},
      {"ShowReport", T::Flag, "true"},
      {"ShowRangeStats", T::Flag, "false"},
      {"ViewEnd", T::Float, ""},
      {"ViewDays", T::Integer, "7"},
      {"IsBatch", T::Flag, "false"},
      {"ChartList", T::Text, ""},
      {"ShowDLWarning", T::Flag, "true"},
      {"SMServerVersion", T::Integer, "0"},
      {"LastDownloadedSMVersion", T::Integer, "0"},
      {"SitesFolder", T::Text, ""},
      {"UserN", T::Text, "YoegNzls"},
      {"UserP", T::Text, "guestpass"},
      // The download servers and the statistics report's address: empty until
      // the user names a server, so no request leaves the machine by default.
      {"DownloadHosts", T::Text, ""},
      {"ReportURL", T::Text, ""},
      // The fleet database: a libpq connection string without its password,
      // and whether each download run is followed by a sync of its sites.
      {"DatabaseURL", T::Text, ""},
      {"SyncAfterDownload", T::Flag, "false"},
  };
  return table;
}

const SettingInfo* FindSetting(std::string_view name) {
  // A linear scan using IEquals where the first matching entry wins; nullptr means the name is
  // unknown.
  for (const auto& setting : SettingsTable())
    if (IEquals(setting.name, name)) return &setting;
  return nullptr;
}

const char* SettingTypeName(SettingType type) {
  switch (type) {
    case SettingType::Text: return "text";
    case SettingType::Integer: return "integer";
    case SettingType::Flag: return "flag";
    case SettingType::Float: return "float";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

namespace {

const SettingInfo& RequireSetting(std::string_view name) {
  const SettingInfo* setting = FindSetting(name);
  if (!setting) throw std::invalid_argument("unknown setting \"" + std::string(name) + "\"");
  return *setting;
}

}  // namespace

std::string ReadSettingText(const TIniReg& settings, std::string_view name, const std::string& main_log_dir_default) {
  const SettingInfo& setting = RequireSetting(name);
  switch (setting.type) {
    case SettingType::Text: {
      // MainLogDir has no fixed default, so the caller supplies one.
      std::string fallback = IEquals(setting.name, "MainLogDir") ? main_log_dir_default : setting.default_text;
      return settings.ReadString(setting.name, fallback);
    }
    case SettingType::Integer: {
      long long fallback = 0;
      // If the default text does not parse, the fallback stays 0.
      TryParseInt(setting.default_text, fallback);
      return std::to_string(settings.ReadInteger(setting.name, static_cast<int>(fallback)));
    }
    case SettingType::Flag:
      // Only the exact text "true" makes the default true.
      return settings.ReadBool(setting.name, std::string_view(setting.default_text) == "true") ? "true" : "false";
    case SettingType::Float: {
      // An absent Float answers its default text, which may be empty and so cannot serve as
      // ReadFloat's numeric fallback. A value stored under another type reads as 0.
      if (!settings.ValueExists(setting.name)) return setting.default_text;
      char buf[40];
      // %.17g gives enough digits for the text to parse back to the same double: 1.5 prints as
      // 1.5, and 0.1 as 0.10000000000000001.
      std::snprintf(buf, sizeof buf, "%.17g", settings.ReadFloat(setting.name, 0));
      return buf;
    }
  }
  return {};
}

void WriteSettingText(TIniReg& settings, std::string_view name, std::string_view text) {
  const SettingInfo& setting = RequireSetting(name);
  auto wrong = [&] {
    return std::invalid_argument("setting " + std::string(setting.name) + " takes " + SettingTypeName(setting.type) +
                                 " values, not \"" + std::string(text) + "\"");
  };
  switch (setting.type) {
    case SettingType::Text:
      if (IEquals(setting.name, "MainLogDir")) {
        // An empty folder would lock every later command out; a relative one
        // would name another folder as soon as the program runs elsewhere.
        std::string folder = Trim(text);
        // The value is trimmed for this check and stored as an absolute folder. Other text
        // settings are stored untrimmed.
        if (folder.empty()) throw std::invalid_argument("setting MainLogDir cannot be empty");
        settings.WriteString(setting.name, AbsoluteFolder(folder));
        return;
      }
      settings.WriteString(setting.name, text);
      return;
    case SettingType::Integer: {
      long long value;
      // The value must fit in 32 bits before the cast, so "3000000000" is rejected rather than
      // wrapped.
      if (!TryParseInt(text, value) || value < INT32_MIN || value > INT32_MAX) throw wrong();
      // GMTOffset gets the same -23..23 range that SavePreferences enforces.
      if (IEquals(setting.name, "GMTOffset") && (value < -23 || value > 23))
        throw std::invalid_argument("setting GMTOffset takes whole hours from -23 to 23, not \"" + std::string(text) + "\"");
      settings.WriteInteger(setting.name, static_cast<int>(value));
      return;
    }
    case SettingType::Flag: {
      // Case and surrounding blanks are ignored, so "  Yes " becomes "yes" and writes true.
      std::string t = ToLowerAscii(Trim(text));
      if (t == "true" || t == "1" || t == "yes") settings.WriteBool(setting.name, true);
      else if (t == "false" || t == "0" || t == "no") settings.WriteBool(setting.name, false);
      else throw wrong();
      return;
    }
    case SettingType::Float: {
      double value;
      // TryParseDouble decides what counts as a number, and anything it rejects throws the type
      // message.
      if (!TryParseDouble(text, value)) throw wrong();
      settings.WriteFloat(setting.name, value);
      return;
    }
  }
}

// Each default here is either its own literal or the value StartupSettings starts with. A change
// to a default in SettingsTable does not reach these reads.
StartupSettings StartupSettings::Read(const TIniReg& s) {
  StartupSettings r;
  r.diag = s.ReadInteger("Diag", 0);
  r.old_log_ext = s.ReadBool("OldLogExt", false);
  r.add_log_src = s.ReadBool("AddLogSrc", false);
  r.nodax_exe = s.ReadString("NodaxExe", r.nodax_exe);
  r.auto_printer = s.ReadString("AutoPrinter", r.auto_printer);
  r.iso_formatting = s.ReadBool("ISOFormatting", false);
  r.smr = s.ReadBool("Smr", true);
  r.use_log_time = s.ReadBool("UseLogTime", false);
  r.gmt_offset = s.ReadInteger("GMTOffset", 0);
  r.print_landscape = s.ReadBool("PrintLandscape", true);
  r.report_interval = s.ReadInteger("ReportInterval", 900);
  r.ras_service = s.ReadString("RasService", "");
  r.use_ras = s.ReadBool("UseRAS", false);
  return r;
}

}  // namespace sm
