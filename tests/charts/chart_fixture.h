// A small real site for chart tests: TEMP (day x 100 + hour) and RH (50 +
// hour) every 15 minutes from 2026-01-01; the last day ends after 09:45.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "charts/open_chart_view.h"
#include "core/ini_reg.h"
#include "report_fixture.h"

namespace sm::test {

class ChartFixture : public ReportFixture {
 public:
  void MakeChartSite(int days, const std::string& site_ini) {
    MakeSite(days, {"TEMP", "RH"}, [days](const std::string& s, int day, int hour) -> std::string {
      if (day == days - 1 && hour >= 10) return "";
      return std::to_string(s == "TEMP" ? day * 100 + hour : 50 + hour);
    });
    SiteIni("[Airspaces]\r\n1=House(H)\r\n" + site_ini);
    // The site's own template; site.ini's definitions win over it.
    home.Write("sites/Farm/smt.dat", "[Chart Series]\r\nTwice=@MULT(2,TEMP)[0,1,Left,4]\r\nRH=TEMP[0,1,Left,1]\r\n");
  }

  // Two whole days at 15 minutes with an outage on the first day from 10:15
  // to 11:45 (records at 10:00 and 12:00): TEMP (100 x day + hour), CNT a
  // counter reading one more each quarter, DIVISOR (hour mod 4); HOURLY (10
  // + hour) is logged on the hour only and has no outage. The view "Gaps"
  // has one series of each, "@DIV" failing where DIVISOR is 0; the view
  // "Temp" has TEMP alone.
  void MakeGapSite() {
    MakeQuarterSite(2, {"TEMP", "CNT", "DIVISOR", "HOURLY"}, [](const std::string& s, int day, int q) -> std::string {
      const bool outage = day == 0 && q > 40 && q < 48;
      if (s == "HOURLY") return q % 4 == 0 ? std::to_string(10 + q / 4) : "";
      if (outage) return "";
      if (s == "TEMP") return std::to_string(day * 100 + q / 4);
      if (s == "CNT") return std::to_string(day * 96 + q);
      return std::to_string(q / 4 % 4);
    });
    SiteIni("[Airspaces]\r\n1=House(H)\r\n[House]\r\nCharts=Gaps,Temp\r\n"
            "[Gaps]\r\nP=a,b,c,d,50(T,H,C,D)\r\n[Temp]\r\nP=a,b,c,d,50(T)\r\n"
            "[Chart Series]\r\nT=TEMP[0,1,Left,1]\r\nH=HOURLY[0,1,Left,2]\r\nC=^CNT[0,1,Left,3]\r\n"
            "D=@DIV(DIVISOR,100)[0,1,Left,4]\r\n");
  }

  // A long site for views past 50 days: TEMP logged every 15 minutes for
  // `days` days, LongSiteTemp's values. The view "Long" has it as a line
  // (Temp) and as bars (W).
  static constexpr int kPartOutageDay = 30, kUnloggedDay = 40;
  // (7 x day + quarter) mod 50; nothing from 10:15 to 11:45 of day 30 (an
  // outage between records at 10:00 and 12:00) nor on day 40.
  static std::optional<int> LongSiteTemp(int day, int quarter) {
    if (day == kUnloggedDay || (day == kPartOutageDay && quarter > 40 && quarter < 48)) return std::nullopt;
    return (7 * day + quarter) % 50;
  }
  void MakeLongSite(int days) {
    MakeQuarterSite(days, {"TEMP"}, [](const std::string&, int day, int quarter) {
      const std::optional<int> value = LongSiteTemp(day, quarter);
      return value ? std::to_string(*value) : std::string();
    });
    SiteIni("[Airspaces]\r\n1=House(H)\r\n[House]\r\nCharts=Long\r\n[Long]\r\nP=T,C,W,l,50(Temp_In,W)\r\n"
            "[Chart Series]\r\nTemp_In=TEMP[0,1,Left,1]\r\nW=TEMP[1,1,Right,3]\r\n");
  }

  // The stored view status a tool run starts from: the `days` up to past
  // the newest data.
  void StoreNewestDays(int days) {
    TIniReg settings(home / "registry.ini", "Settings");
    settings.WriteFloat("ViewEnd", -1);
    settings.WriteInteger("ViewDays", days);
  }

  // Opens the site and the view with the stored range given.
  bool OpenView(const std::string& view, TDateTime stored_end, int stored_days) {
    graph.reset();  // it holds on to the airspace of the site it was opened in
    site = Open();
    return ShowView(view, stored_end, stored_days);
  }

  // Opens the view on the site already open.
  bool ShowView(const std::string& view, TDateTime stored_end, int stored_days) {
    ctx.stored_status.view_end = stored_end;
    ctx.stored_status.view_days = stored_days;
    return OpenChartView(House(), view, graph, [this](TDateTime s, TDateTime e) { shown = {s, e}; });
  }

  TAirspace& House() { return *site->airspaces.at(0); }
  TMyChart& Pane(size_t i) { return *graph->Charts.at(i); }

  std::unique_ptr<TSite> site;
  std::unique_ptr<TGraphObject> graph;
  ChartRange shown;
};

}  // namespace sm::test
