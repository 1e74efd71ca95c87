// zpmweb over real HTTP: the three paths and nothing else, read-only, the token beyond
// the loopback (bearer header, the one-time link and its cookie), the Host check on
// the loopback, the manager's condition from its status file, and /metrics read by
// the Prometheus client library's own parser.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <regex>

#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/utilities/child_program.h"
#include "tests/utilities/zpmweb/web_process.h"

namespace zpm::test {
namespace {

// The letter k is no hex digit, so the token cannot turn up by chance in the hex value of a login
// link.
const std::string kToken(40, 'k');

// Each test has a home directory of its own, with the status document of a running manager written
// before the test body starts. The WebProcess is a local of the test body, so the server is
// stopped before the directory goes.
class ZpmwebHttp : public ::testing::Test {
 protected:
  ZpmwebHttp() { WriteStatus(RunningDocument(std::time(nullptr))); }
  void WriteStatus(const nlohmann::json& document) { home.Write("ZPMSTAT.JSON", document.dump()); }
  // The mode is set after writing, so that it does not depend on the one the file was created
  // with. The file ends in a newline that the bearer header leaves out, and the header is still
  // accepted: the line end is not part of the token.
  std::string TokenFile(mode_t mode) {
    home.Write("ZPMWEB.KEY", kToken + "\n");
    chmod(home.Path("ZPMWEB.KEY").c_str(), mode);
    return home.Path("ZPMWEB.KEY");
  }
  // Uses a fresh client for each request, so nothing carries over from one check to the next. No
  // answer at all gives -1, which matches no HTTP status; any method not named here is sent as
  // DELETE.
  int Status(const WebProcess& web, const std::string& method, const std::string& path,
             const httplib::Headers& headers = {}) {
    auto client = web.Client();
    httplib::Result result = method == "GET"    ? client->Get(path, headers)
                             : method == "HEAD" ? client->Head(path, headers)
                             : method == "POST" ? client->Post(path, headers, "x", "text/plain")
                             : method == "PUT"  ? client->Put(path, headers, "x", "text/plain")
                                                : client->Delete(path, headers);
    return result ? result->status : -1;
  }

  TempDir home;
};

TEST_F(ZpmwebHttp, LoopbackServesItsThreePathsReadOnly) {
  WebProcess web("127.0.0.1", {"--home", home.path()});
  ASSERT_TRUE(web.answering());
  for (const char* path : {"/", "/status.json", "/metrics"}) {
    EXPECT_EQ(Status(web, "GET", path), 200) << path;
    EXPECT_EQ(Status(web, "HEAD", path), 200) << path;
  }
  // ZPMSTAT.JSON does exist in the home directory, so its 404 shows that the directory is not
  // served as files. The trailing slash shows that paths must match exactly.
  for (const char* path :
       {"/x", "/status.json/", "/../ZPMSTAT.JSON", "/ZPMSTAT.JSON", "/index.html"}) {
    EXPECT_EQ(Status(web, "GET", path), 404) << path;
  }
  for (const char* method : {"POST", "PUT", "DELETE"}) {
    EXPECT_EQ(Status(web, method, "/"), 405) << method;
    EXPECT_EQ(Status(web, method, "/status.json"), 405) << method;
  }
  // Another site's page that renames itself to 127.0.0.1 sends its own name.
  EXPECT_EQ(Status(web, "GET", "/status.json", {{"Host", "attacker.example:8480"}}), 403);
  // Port 9999 is not the port of this server: the name in the Host header is checked, not the
  // port.
  EXPECT_EQ(Status(web, "GET", "/status.json", {{"Host", "localhost:9999"}}), 200);

  auto client = web.Client();
  httplib::Result json = client->Get("/status.json");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->body, home.Read("ZPMSTAT.JSON"));  // as the manager wrote it
  EXPECT_EQ(json->get_header_value("Zpmgr-Condition"), "running");
  EXPECT_EQ(json->get_header_value("Cache-Control"), "no-store");
  httplib::Result page = client->Get("/");
  ASSERT_TRUE(page);
  std::string policy = page->get_header_value("Content-Security-Policy");
  EXPECT_NE(policy.find("default-src 'none'"), std::string::npos) << policy;
  EXPECT_EQ(page->body.find("http"), std::string::npos) << "the page loads nothing from elsewhere";
}

TEST_F(ZpmwebHttp, BeyondTheLoopbackOnlyTheTokenOpens) {
  std::string token_file = TokenFile(0600);
  WebProcess web("0.0.0.0", {"--home", home.path(), "--token-file", token_file});
  ASSERT_TRUE(web.answering());
  const httplib::Headers bearer = {{"Authorization", "Bearer " + kToken}};
  const httplib::Headers wrong = {{"Authorization", "Bearer " + std::string(40, 'x')}};
  for (const char* path : {"/", "/status.json", "/metrics"}) {
    EXPECT_EQ(Status(web, "GET", path), 401) << path;
    EXPECT_EQ(Status(web, "GET", path, wrong), 401) << path;
    // The cookie has the right name but holds the token itself. It is refused, since the cookie
    // takes a value of its own, handed out at login.
    EXPECT_EQ(Status(web, "GET", path, {{"Cookie", "zpmweb=" + kToken}}), 401) << path;
    EXPECT_EQ(Status(web, "GET", path, bearer), 200) << path;
  }
  // With the token the usual 404 and 405 appear. Without it a POST gets 401 and not 405, so a
  // stranger learns nothing about paths or methods.
  EXPECT_EQ(Status(web, "GET", "/x", bearer), 404);
  EXPECT_EQ(Status(web, "POST", "/status.json", bearer), 405);
  EXPECT_EQ(Status(web, "POST", "/status.json"), 401);

  // The one-time link: its cookie opens the page, the link itself only once.
  ChildResult link = RunChild(UtilityPath("zpmweb"),
                              {"--link", "--listen", "0.0.0.0:" + std::to_string(web.port()),
                               "--home", home.path(), "--token-file", token_file},
                              "/");
  ASSERT_EQ(link.exit_code, 0) << link.output;
  // The match holds iterators into link.output, so link has to stay alive and unchanged while
  // match is used.
  std::smatch match;
  ASSERT_TRUE(std::regex_search(link.output, match, std::regex("/\\?login=([0-9a-f.]+)")))
      << link.output;
  EXPECT_EQ(link.output.find(kToken), std::string::npos) << "the link never holds the token";
  auto client = web.Client();
  httplib::Result login = client->Get("/?login=" + match[1].str());
  ASSERT_TRUE(login);
  // The client does not follow redirects by default, so the 303 and its Set-Cookie header can be
  // seen here.
  EXPECT_EQ(login->status, 303);
  std::string cookie = login->get_header_value("Set-Cookie");
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;
  EXPECT_EQ(cookie.find(kToken), std::string::npos) << cookie;
  // Cuts the attributes off: a browser sends back only name=value. The foreign cookie placed in
  // front below shows that the server finds its own in any position.
  std::string pair = cookie.substr(0, cookie.find(';'));
  EXPECT_EQ(Status(web, "GET", "/", {{"Cookie", "other=1; " + pair}}), 200);
  EXPECT_EQ(Status(web, "GET", "/?login=" + match[1].str()), 401) << "used once already";
}

// Exit code 1 stands for a refusal to serve, 2 for a command line that is wrong in itself.
// RunChild waits for the child to end, so each of these calls relies on zpmweb giving up by
// itself.
TEST_F(ZpmwebHttp, RefusesATokenOthersMayReadAndABindWithoutOne) {
  std::string port = std::to_string(FreePort());
  std::string token_file = TokenFile(0644);
  ChildResult readable = RunChild(UtilityPath("zpmweb"),
                                  {"--listen", "0.0.0.0:" + port, "--token-file", token_file}, "/");
  EXPECT_EQ(readable.exit_code, 1);
  // The home directory given here does not exist, so no token can be found in it.
  ChildResult missing = RunChild(
      UtilityPath("zpmweb"), {"--listen", "0.0.0.0:" + port, "--home", home.path() + "/none"}, "/");
  EXPECT_EQ(missing.exit_code, 1);
  // Port 0 is turned down as a bad argument, just like the unknown option below.
  EXPECT_EQ(RunChild(UtilityPath("zpmweb"), {"--listen", "127.0.0.1:0"}, "/").exit_code, 2);
  EXPECT_EQ(RunChild(UtilityPath("zpmweb"), {"--bind"}, "/").exit_code, 2);
}

TEST_F(ZpmwebHttp, TheManagersConditionFromItsStatusFile) {
  WebProcess web("127.0.0.1", {"--home", home.path()});
  ASSERT_TRUE(web.answering());
  // Joins the condition and its time so that one comparison checks both. The same server process
  // answers all the calls, so the changing results show that it reads the status file again after
  // each write.
  auto condition = [&] {
    httplib::Result result = web.Client()->Get("/status.json");
    return result ? result->get_header_value("Zpmgr-Condition") + " " +
                        result->get_header_value("Zpmgr-Since")
                  : std::string("no answer");
  };
  std::time_t now = std::time(nullptr);
  nlohmann::json document = RunningDocument(now);
  EXPECT_EQ(condition(), "running 2027-01-03 12:00:00");

  // Only the unix time moves back, by 60 seconds; the local text stays. The condition therefore
  // follows from the number, while the time reported is the text as written.
  document["last_poll"]["unix"] = now - 60;  // a program runs, or it hangs
  WriteStatus(document);
  EXPECT_EQ(condition(), "not-polling 2027-01-03 12:00:00");

  // The number is far above the highest process id Linux gives out, 4194304, so no live process
  // can have it by chance. The time reported is still that of the last poll.
  document["pid"] = 0x3FFFFFFF;  // killed: no such process any more
  WriteStatus(document);
  EXPECT_EQ(condition(), "not-running 2027-01-03 12:00:00");

  // With a "stopped" entry present, the time reported moves from the last poll to the stop,
  // 12:05:00.
  document["running"] = false;  // ended in order
  document["stopped"] = {{"unix", now}, {"local", "2027-01-03 12:05:00"}};
  WriteStatus(document);
  EXPECT_EQ(condition(), "not-running 2027-01-03 12:05:00");

  // The server keeps running without its file: it answers 503 and names the condition instead of
  // failing the connection.
  std::remove(home.Path("ZPMSTAT.JSON").c_str());
  httplib::Result none = web.Client()->Get("/status.json");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 503);
  EXPECT_EQ(none->get_header_value("Zpmgr-Condition"), "no-status");
}

// The exposition parsed by prometheus_client (Debian's python3-prometheus-client),
// each sample printed as "name{labels} value".
std::string ParsedMetrics(const std::string& text, TempDir& dir) {
  dir.Write("metrics.txt", text);
  ShellResult parsed = RunShell(
      "/usr/bin/python3 -c 'import sys\n"
      "from prometheus_client.parser import text_string_to_metric_families as families\n"
      "for f in families(open(sys.argv[1]).read()):\n"
      "  for s in f.samples:\n"
      "    labels = \",\".join(k + \"=\" + v for k, v in sorted(s.labels.items()))\n"
      "    print(\"%s %s{%s} %g\" % (f.type, s.name, labels, s.value))' " +
      dir.Path("metrics.txt"));
  EXPECT_EQ(parsed.status, 0) << parsed.output;
  return parsed.output;
}

TEST_F(ZpmwebHttp, MetricsInThePrometheusTextFormat) {
  WebProcess web("127.0.0.1", {"--home", home.path()});
  ASSERT_TRUE(web.answering());
  httplib::Result metrics = web.Client()->Get("/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_EQ(metrics->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
  std::string parsed = ParsedMetrics(metrics->body, home);
  // The numbers come from RunningDocument: nodes 1 and 3 wait, which gives 2, and node 2 is in a
  // mail session. No node is frozen, yet that state is still reported, as 0. The age has no line
  // end in its pattern, so a fraction of a second such as 0.4 passes too.
  for (const char* sample :
       {"gauge zpmgr_up{} 1\n", "gauge zpmgr_polling{} 1\n",
        "gauge zpmgr_last_poll_age_seconds{} 0", "gauge zpmgr_nodes{state=waiting} 2\n",
        "gauge zpmgr_nodes{state=mail_session} 1\n", "gauge zpmgr_nodes{state=frozen} 0\n",
        "gauge zpmgr_mail_waiting{} 1\n", "gauge zpmgr_fax_waiting{} 0\n",
        "counter zpmgr_tosses_total{} 7\n", "counter zpmgr_scans_total{} 3\n",
        "counter zpmgr_sessions_started_total{} 12\n"}) {
    EXPECT_NE(parsed.find(sample), std::string::npos) << sample << "\n" << parsed;
  }
  std::remove(home.Path("ZPMSTAT.JSON").c_str());
  // Unlike /status.json, which answers 503 without the file, /metrics still gives a text that
  // parses, with zpmgr_up at 0.
  parsed = ParsedMetrics(web.Client()->Get("/metrics")->body, home);
  EXPECT_NE(parsed.find("gauge zpmgr_up{} 0\n"), std::string::npos) << parsed;
}

}  // namespace
}  // namespace zpm::test
