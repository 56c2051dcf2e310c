// smtool's cipher, scrambler and transfer commands, run as a user runs them.
#include <gtest/gtest.h>

#include "core/files.h"
#include "core/ini_reg.h"
#include "download/crypt.h"
#include <cstdio>
#include "download/name_scrambler.h"
#include "download/provisioning_files.h"
#include "loopback_server.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

// Each test runs the smtool binary with a temporary home of its own; settings written to that
// home's registry.ini before a run are read by it.
class SmtoolDownloadTest : public ::testing::Test {
 protected:
  // Written before the tool first runs, so every run in the test sees it.
  SmtoolDownloadTest() {
    // One attempt per fetch keeps the failing cases short.
    TIniReg(home / "registry.ini", "Settings").WriteInteger("HTTPGetRetries", 0);
  }
  test::ToolResult Run(const std::vector<std::string>& args) {
    // Never a proxy between the tool and the loopback server.
    std::vector<std::string> env = test::PrivateHomeEnvironment(home.path());
    env.push_back("http_proxy=http://127.0.0.1:9");
    // The result holds the exit code and the captured standard output and error, which the tests
    // compare exactly.
    return test::RunProgram(SMTOOL_PATH, args, env);
  }
  test::TempDir home;
};

TEST_F(SmtoolDownloadTest, EncryptAndDecryptWithKeyWords) {
  const std::string plain = home.Write("grelm.txt", "GRELM\r\nhost,/grelm,1\r\n");
  // The key word access picks kAccessListKey; the check below compares the tool's output byte for
  // byte with the library enciphering the same text.
  auto enc = Run({"encrypt", plain, home / "grelm.dat", "--key", "access"});
  ASSERT_EQ(enc.exit_code, 0) << enc.err;
  EXPECT_EQ(test::Slurp(home / "grelm.dat"), TCrypt(kAccessListKey).EncryptBytes(test::Slurp(plain)));
  auto dec = Run({"decrypt", home / "grelm.dat", home / "back.txt", "--key", "access"});
  ASSERT_EQ(dec.exit_code, 0) << dec.err;
  EXPECT_EQ(test::Slurp(home / "back.txt"), test::Slurp(plain));

  // Any other text is the key itself.
  ASSERT_EQ(Run({"encrypt", plain, home / "site.enc", "--key=farm key"}).exit_code, 0);
  EXPECT_EQ(TCrypt("farm key").DecryptToStream(home / "site.enc", false), test::Slurp(plain));
  ASSERT_EQ(Run({"encrypt", plain, home / "prov.enc", "--key", "provisioning"}).exit_code, 0);
  EXPECT_EQ(TCrypt(kProvisioningKey).DecryptToStream(home / "prov.enc", false), test::Slurp(plain));
}

TEST_F(SmtoolDownloadTest, DecryptRefusesABrokenFileAndWritesNothing) {
  // Sixteen enciphered bytes and a four-byte trailer; the expected error reads that trailer as a
  // plain length of 255, more than the bytes before it.
  const std::string broken = home.Write("broken.enc", std::string(16, 'x') + std::string("\xff\0\0\0", 4));
  auto r = Run({"decrypt", broken, home / "out", "--key", "access"});
  // A refused file gives exit code 1 and no output file; missing arguments give 2.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "smtool: Crypt error: plain length 255 is beyond the 16 enciphered bytes\n");
  EXPECT_FALSE(FileExists(home / "out"));
  EXPECT_EQ(Run({"decrypt", broken, home / "out"}).exit_code, 2);  // no key
  EXPECT_EQ(Run({"decrypt", broken, "--key", "k"}).exit_code, 2);
}

TEST_F(SmtoolDownloadTest, ScrambleAndUnscramble) {
  // Unscrambling gives the name back in lower case, so the original spelling is lost; a name with
  // a space passes through unchanged.
  EXPECT_EQ(Run({"scramble", "Acc.Dat"}).out, "tee.fts\n");
  EXPECT_EQ(Run({"unscramble", "tee.fts"}).out, "acc.dat\n");
  EXPECT_EQ(Run({"scramble", "My File"}).out, "My File\n");
  EXPECT_EQ(Run({"scramble"}).exit_code, 2);
}

TEST_F(SmtoolDownloadTest, ListAndGetAgainstALoopbackServer) {
  test::LoopbackServer server;
  // The listing holds a parent link, a subfolder, a file whose name has a space and a ".." link;
  // only the subfolder and the file come out as rows.
  server.server().Get("/grelm/data/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(
        "<a href=\"/grelm/\">Parent</a><br>"
        "<a href=\"sub/\">sub</a> 15-Jan-2004 15:41 -<br>"
        "<a href=\"a b.smd\">a b.smd</a> 16-Jan-2004 09:05 12K<br>"
        "<a href=\"../\">..</a><br>",
        "text/html");
  });
  server.server().Get("/grelm/data/x.smd", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("payload", "application/octet-stream");
  });
  // Routes are set before Start, as the server requires.
  server.Start();
  auto list = Run({"list", server.Url() + "/grelm/data"});
  ASSERT_EQ(list.exit_code, 0) << list.err;
  // Names and times that hold a space are quoted, and 12K becomes 12000, so K counts thousands.
  EXPECT_EQ(list.out,
            "name,dir,size,time\n"
            "sub,true,0,\"2004-01-15 15:41\"\n"
            "\"a b.smd\",false,12000,\"2004-01-16 09:05\"\n");
  EXPECT_EQ(list.err, "smtool: 1 link(s) skipped: not a plain file name\n");

  auto get = Run({"get", server.Url() + "/grelm/data/x.smd", home / "x.smd"});
  ASSERT_EQ(get.exit_code, 0) << get.err;
  EXPECT_EQ(test::Slurp(home / "x.smd"), "payload");

  // A 404 gives exit code 1 and leaves no file behind.
  auto missing = Run({"get", server.Url() + "/grelm/data/none.smd", home / "none.smd"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "smtool: Http: Server Error: HTTPGet Error 404: Not Found\n");
  EXPECT_FALSE(FileExists(home / "none.smd"));
}

// The farm's side and the user's side, each with a home of its own, as
// scripts/demo-download runs them.
TEST_F(SmtoolDownloadTest, PublishAndDownloadAsAUserRunsThem) {
  test::TempDir farm_home;
  // The farm's runs use their own home and, unlike Run, add no proxy entry.
  const auto farm = [&](const std::vector<std::string>& args) {
    return test::RunProgram(SMTOOL_PATH, args, test::PrivateHomeEnvironment(farm_home.path()));
  };
  ASSERT_EQ(farm({"settings", "MainLogDir", farm_home / "farm"}).exit_code, 0);
  // Makes the demo site Demo1 with three days of data in the farm's main log folder.
  ASSERT_EQ(farm({"demo", farm_home / "farm", "--days", "3"}).exit_code, 0);
  test::LoopbackServer server;
  CreateDirectories(farm_home / "root");
  // The loopback server serves the publish root as plain files.
  ASSERT_TRUE(server.server().set_mount_point("/", farm_home / "root"));
  server.Start();
  // Publishes the site into the root, naming the server's host and port.
  auto published = farm({"publish", farm_home / "farm/Demo1", "--to", farm_home / "root", "--host", server.HostPort()});
  ASSERT_EQ(published.exit_code, 0) << published.err;

  ASSERT_EQ(Run({"settings", "MainLogDir", home / "user"}).exit_code, 0);
  // With no DownloadHosts set, download fails with 1 and says why.
  auto no_server = Run({"download", "Demo1"});
  EXPECT_EQ(no_server.exit_code, 1);
  EXPECT_NE(no_server.err.find("No download server is set."), std::string::npos);
  ASSERT_EQ(Run({"settings", "DownloadHosts", server.HostPort()}).exit_code, 0);
  ASSERT_EQ(Run({"sites"}).exit_code, 0);  // registers the empty Demo1
  // A site that is not registered is a usage error, 2.
  EXPECT_EQ(Run({"download", "Nowhere"}).exit_code, 2);
  auto download = Run({"download", "Demo1"});
  ASSERT_EQ(download.exit_code, 0) << download.err;
  EXPECT_NE(download.err.find("Demo1 : Retrieving new data..."), std::string::npos);
  // Every data file arrives byte for byte.
  for (const std::string& name : ListFiles(farm_home / "farm/Demo1", "*.smd"))
    EXPECT_EQ(test::Slurp(home / "user/Demo1/" + name), test::Slurp(farm_home / "farm/Demo1/" + name)) << name;
  EXPECT_EQ(test::Slurp(home / "user/smt.dat"), test::Slurp(farm_home / "farm/smt.dat"));
  // The keys stay with the publisher, beside the tree.
  EXPECT_TRUE(FileExists(farm_home / "root.keys"));

  // Exit codes: a file the server cannot deliver leaves the site not up to
  // date (1); a server that does not answer at all is 2.
  const std::string day = ListFiles(farm_home / "farm/Demo1", "*.smd").back();
  test::TempDir blank;
  // Deleted locally so the next run must fetch it again.
  DeleteFile(home / "user/Demo1/" + day);  // lost here: fetched again
  // The served tree names each folder and file by its scrambled name, so the path is built part by
  // part.
  const std::string data_dir = farm_home / "root/" + ScrambleName("Demo1") + "/" + ScrambleName("data") + "/";
  // Moving the file out of the tree makes the server answer 404 for it.
  std::rename((data_dir + ScrambleName(day)).c_str(), (blank / "away").c_str());
  auto missing = Run({"download", "Demo1"});
  EXPECT_EQ(missing.exit_code, 1) << missing.err;
  EXPECT_NE(missing.err.find("smtool: not up to date: Demo1: 1 file(s) failed"), std::string::npos) << missing.err;
  std::rename((blank / "away").c_str(), (data_dir + ScrambleName(day)).c_str());
  EXPECT_EQ(Run({"download", "Demo1"}).exit_code, 0);
  // Nothing answers on that port, so no server is reachable and the exit code is 2.
  ASSERT_EQ(Run({"settings", "DownloadHosts", "127.0.0.1:1"}).exit_code, 0);
  auto unreachable = Run({"download", "Demo1"});
  EXPECT_EQ(unreachable.exit_code, 2) << unreachable.err;
  EXPECT_NE(unreachable.err.find("smtool: no download server answered"), std::string::npos);
}

TEST_F(SmtoolDownloadTest, ReportsAndKeysNeverLieInTheServedTree) {
  CreateDirectories(home / "root");
  // A reports file inside the served tree is refused as a usage error.
  EXPECT_EQ(Run({"serve", home / "root", "--reports", home / "root/reports.log"}).exit_code, 2);
  ASSERT_EQ(Run({"demo", home / "farm", "--days", "1"}).exit_code, 0);
  // Keys inside the root are refused: exit code 1 and no key file written.
  auto inside = Run({"publish", home / "farm/Demo1", "--to", home / "root", "--host", "h", "--keys", home / "root/k"});
  EXPECT_EQ(inside.exit_code, 1);
  EXPECT_FALSE(FileExists(home / "root/k"));
}

TEST_F(SmtoolDownloadTest, ProvisionTakesInADroppedInitFile) {
  const std::string desktop = home / "Desktop";
  const std::string file = home.Write("Desktop/orvex data/sminit.dat",
                                      TCrypt(kProvisioningKey).EncryptBytes(InitFileBytes({"farmer", "pw", {{"north", "n1", 2}}})));
  std::vector<std::string> env = test::PrivateHomeEnvironment(home.path());
  // Points the tool at the test's desktop, where the init file was placed.
  env.push_back("STALLMINDER_DESKTOP=" + desktop);
  // The main log folder is set first, so the site's path below is home/data/.
  ASSERT_EQ(test::RunProgram(SMTOOL_PATH, {"settings", "MainLogDir", home / "data"}, env).exit_code, 0);
  auto r = test::RunProgram(SMTOOL_PATH, {"provision"}, env);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // One line for the user and one for each site taken in.
  EXPECT_EQ(r.out, "user farmer\nsite north id n1 server 2 path " + home / "data/" + "\n");
  // The file is deleted once taken in.
  EXPECT_FALSE(FileExists(file));
  EXPECT_TRUE(DirectoryExists(home / "data/north"));
}

}  // namespace
}  // namespace sm
