/*
 * Lists and stores the airspace's noted constants in its site.ini section; an absent constant
 * reads as "1", as SiteConstant also assumes.
 */
#include "airspace/properties.h"

namespace sm {

PropertyValues ReadProperties(const TAirspace& airspace) {
  PropertyValues values;
  for (const std::string& name : airspace.scope.constant_names())
    values.emplace_back(name, airspace.site().site_ini.ReadString(airspace.name, name, "1"));
  return values;
}

void WriteProperties(TAirspace& airspace, const PropertyValues& values) {
  airspace.site().site_ini.SaveChange([&](IniFile& ini) {
    for (const auto& [name, value] : values) ini.WriteString(airspace.name, name, value);
  });
}

}  // namespace sm
