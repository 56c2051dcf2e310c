// smtool sync as a user runs it: what it prints, its exit code, and the
// local files it leaves alone whatever goes wrong.
#include <gtest/gtest.h>

#include "core/files.h"
#include "fleet_fixture.h"
#include "site/site_registration.h"
#include "support/run_tool.h"

namespace sm {
namespace {

class SmtoolSyncTest : public test::FleetSiteFixture, public ::testing::Test {
 protected:
  void SetUp() override {
    if (!db.available()) GTEST_SKIP() << "no PostgreSQL server: " << db.why_not();
    WriteDay(FirstDay());
    WriteDay(FirstDay() + 1);
  }
  test::ToolResult Smtool(const std::vector<std::string>& args) {
    return test::RunProgram(SMTOOL_PATH, args, test::PrivateHomeEnvironment(home.path()));
  }
  std::string Local() { return test::FolderSnapshot(home / "sites") + test::Slurp(home / "registry.ini"); }

  test::TestDatabase db;
};

TEST_F(SmtoolSyncTest, SyncsThroughTheStoredConnectionStringWhichNeverHoldsAPassword) {
  auto refused = Smtool({"settings", "DatabaseURL", "postgresql://sm:secret@localhost/" + db.name()});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("~/.pgpass"), std::string::npos) << refused.err;
  EXPECT_EQ(test::Slurp(home / "registry.ini").find("secret"), std::string::npos);

  ASSERT_EQ(Smtool({"settings", "DatabaseURL", db.conninfo()}).exit_code, 0);
  auto run = Smtool({"sync"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "site,files,records,day values,result\nFarm,2,384,4,in step\n");
  auto again = Smtool({"sync", "farm"});
  EXPECT_EQ(again.out, "site,files,records,day values,result\nFarm,0,0,0,in step\n");
}

TEST_F(SmtoolSyncTest, FailuresNameTheCauseExitOneAndChangeNoLocalFile) {
  // A role that may log in but make nothing.
  db.Query("DROP ROLE IF EXISTS sm_test_reader");
  db.Query("CREATE ROLE sm_test_reader LOGIN PASSWORD 'reader'");
  test::TestDatabase foreign;
  foreign.Query("CREATE VIEW sm_day_values AS SELECT 1 AS day");
  // Farm synced once, then its folder renamed to Barn: Barn is Farm.
  ASSERT_EQ(Smtool({"sync", "--database", db.conninfo()}).exit_code, 0);

  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::string host = " host=localhost";
  const std::vector<Case> cases = {
      {{"--database", "host=127.0.0.1 port=1 connect_timeout=5"}, "cannot reach the database: "},
      {{"--database", db.conninfo() + host + " user=postgres password=wrong"}, "password authentication failed"},
      {{"--database", db.conninfo() + host + " user=sm_test_reader password=reader"}, "permission denied"},
      {{"--database", foreign.conninfo()}, "already holds sm_day_values that this program did not make"},
      {{"--database", db.conninfo(), "Ghost"}, "no registered site is called Ghost"},
  };
  const std::string before = Local();
  for (const Case& c : cases) {
    std::vector<std::string> args = {"sync"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto run = Smtool(args);
    EXPECT_EQ(run.exit_code, 1) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("wrong"), std::string::npos) << "the password shows: " << run.err;
    EXPECT_EQ(Local(), before) << c.says;
  }

  RenameFile(folder, home / "sites/Barn");
  UnregisterSite(ctx, "Farm");
  RegisterSite(ctx, home / "sites/Barn");
  const std::string renamed = Local();
  auto run = Smtool({"sync", "--database", db.conninfo()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("Barn: site Barn was synced as Farm, a name no longer registered"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "site,files,records,day values,result\nBarn,0,0,0,failed\n");
  EXPECT_EQ(Local(), renamed);
  EXPECT_EQ(db.Query("SELECT site FROM sm_sites").rows.size(), 1u);
}

}  // namespace
}  // namespace sm
