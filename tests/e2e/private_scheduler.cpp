/*
 * Runs a throwaway cupsd under a temporary directory, so that tests can print to real queues and
 * read back the bytes each job delivered. The constructor writes the configuration, forks the
 * daemon and polls until it answers; if a step it checks fails, it leaves a reason in
 * unavailable_, to be looked at before anything else is called. A queue's jobs pass through the
 * shell backend below into files under out/, which Documents reads. The process id and the frozen
 * flag are shared by Freeze, Thaw and Stop.
 */
#include "e2e/private_scheduler.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace lumivant::e2e {

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Stores each job's document as "<device path>.<job id, six digits>", whole once it is there.
constexpr char kBackend[] =
    "#!/bin/sh\n"
    "if [ $# -eq 0 ]; then echo 'direct testfile \"Unknown\" \"Test file\"'; exit 0; fi\n"
    "out=\"${DEVICE_URI#testfile:}.$(printf %06d \"$1\")\"\n"
    "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
    "mv \"$out.part\" \"$out\"\n";

}  // namespace

PrivateScheduler::PrivateScheduler() {
  if (geteuid() != 0) {
    unavailable_ = "the private print scheduler needs root (its backends run as root)";
    return;
  }
  if (!fs::exists("/usr/sbin/cupsd") || !fs::exists("/usr/lib/cups/daemon")) {
    unavailable_ = "cupsd is not installed (packages cups-daemon, cups-client)";
    return;
  }
  char name[] = "/tmp/lumivant-cups-XXXXXX";
  if (mkdtemp(name) == nullptr) {
    unavailable_ = "no temporary directory";
    return;
  }
  base_ = name;
  const fs::path base(base_);
  for (const char* dir : {"etc", "lib/backend", "spool/tmp", "state", "cache", "log", "out"}) {
    fs::create_directories(base / dir);
  }
  fs::create_symlink("/usr/lib/cups/daemon", base / "lib/daemon");
  fs::create_symlink("/usr/lib/cups/notifier", base / "lib/notifier");
  WriteFile(base / "lib/backend/testfile", kBackend);
  // CUPS runs a backend as root only when group and others have no access to it.
  chmod((base / "lib/backend/testfile").c_str(), 0700);
  // mkdtemp makes the directory with mode 0700, which would keep out the lp user that the
  // configuration names.
  chmod(base_.c_str(), 0755);
  socket_ = base_ + "/cups.sock";
  WriteFile(base / "etc/cups-files.conf",
            "ServerRoot " + base_ + "/etc\nServerBin " + base_ + "/lib\nRequestRoot " + base_ +
                "/spool\nTempDir " + base_ + "/spool/tmp\nStateDir " + base_ + "/state\nCacheDir " +
                base_ + "/cache\nErrorLog " + base_ + "/log/error_log\nAccessLog " + base_ +
                "/log/access_log\nPageLog " + base_ + "/log/page_log\nPrintcap " + base_ +
                "/printcap\nServerKeychain " + base_ +
                "/ssl\nCreateSelfSignedCerts no\nFileDevice Yes\nSystemGroup root\nUser lp\n"
                "Group lp\n");
  WriteFile(base / "etc/cupsd.conf",
            "Listen " + socket_ +
                "\nBrowsing No\nBrowseLocalProtocols none\nWebInterface No\n"
                "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                "  </Limit>\n</Policy>\n");
  pid_ = fork();
  if (pid_ == 0) {
    execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (base_ + "/etc/cupsd.conf").c_str(), "-s",
          (base_ + "/etc/cups-files.conf").c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit keeps the child from running the parent's exit handlers
    // or flushing its copied output buffers.
    _exit(127);
  }
  // Ready once its socket answers; it takes tens of milliseconds.
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (fs::exists(socket_) && Client("lpstat -r 2>/dev/null | grep -q 'scheduler is running'")) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A reason set here also makes the destructor keep the directory, so the log named can still be
  // read.
  unavailable_ = "cupsd did not start (see " + base_ + "/log/error_log)";
}

PrivateScheduler::~PrivateScheduler() {
  Stop();
  if (!base_.empty() && unavailable_.empty()) {
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
}

bool PrivateScheduler::Client(const std::string& command) const {
  const std::string line = "CUPS_SERVER='" + socket_ + "' " + command;
  // The variable applies to the first program of the command only, and in a pipeline the last
  // program's status decides the result.
  return std::system(line.c_str()) == 0;
}

bool PrivateScheduler::AddQueue(const std::string& name) {
  // The device path becomes the file's stem: job 7 on queue Chart ends up as out/Chart.000007. The
  // raw model passes the bytes on unfiltered.
  return Client("lpadmin -p " + name + " -E -v testfile:" + base_ + "/out/" + name +
                " -m raw >/dev/null 2>&1");
}

std::vector<std::string> PrivateScheduler::Documents(const std::string& queue) const {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(base_) / "out")) {
    const std::string file = entry.path().filename().string();
    // The dot keeps a queue named Chart2 out of Chart's results, and a .part file is still being
    // written.
    if (file.starts_with(queue + ".") && !file.ends_with(".part")) files.push_back(entry.path());
  }
  // Zero-padded ids make name order job order: 000009 sorts before 000010.
  std::sort(files.begin(), files.end());
  std::vector<std::string> documents;
  for (const fs::path& file : files) documents.push_back(ReadFile(file));
  return documents;
}

void PrivateScheduler::Freeze() {
  if (pid_ > 0) kill(pid_, SIGSTOP);
  frozen_ = true;
}

void PrivateScheduler::Thaw() {
  if (pid_ > 0) kill(pid_, SIGCONT);
  frozen_ = false;
}

void PrivateScheduler::Stop() {
  if (pid_ <= 0) return;
  // A stopped process does not act on SIGTERM until it is continued, so waitpid would block.
  if (frozen_) Thaw();
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  // Makes a second call, such as the destructor's, do nothing.
  pid_ = -1;
}

}  // namespace lumivant::e2e
