#include "support/process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

namespace wadroll::testing {
namespace {

constexpr uid_t kNobody = 65534;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string scratchFile(const char* what) {
  std::string pattern = std::string("/tmp/wadroll-") + what + "-XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd >= 0) {
    close(fd);
  }
  return pattern;
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  const std::string inputPath = scratchFile("in");
  const std::string outputPath = scratchFile("out");
  const std::string errorPath = scratchFile("err");
  if (options.input) {
    std::ofstream(inputPath, std::ios::binary) << *options.input;
  }
  if (options.asNobody) {
    // The child writes these after it has dropped its rights.
    chown(outputPath.c_str(), kNobody, kNobody);
    chown(errorPath.c_str(), kNobody, kNobody);
  }
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(options.input ? inputPath.c_str() : "/dev/null", O_RDONLY);
    const int out = open(outputPath.c_str(), O_WRONLY | O_TRUNC);
    const int err = open(errorPath.c_str(), O_WRONLY | O_TRUNC);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
      _exit(126);
    }
    if (options.fileSizeLimit) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(*options.fileSizeLimit),
                         static_cast<rlim_t>(*options.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.asNobody &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(126);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
      args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  ProcessResult result;
  int status = 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  result.output = slurp(outputPath);
  result.errors = slurp(errorPath);
  std::remove(inputPath.c_str());
  std::remove(outputPath.c_str());
  std::remove(errorPath.c_str());
  return result;
}

ProcessResult runWadrollIn(const std::string& directory, const std::vector<std::string>& words) {
  std::vector<std::string> argv = {wadrollBinary()};
  argv.insert(argv.end(), words.begin(), words.end());
  ProcessOptions options;
  options.workingDirectory = directory;
  return runProcess(argv, options);
}

std::string wadrollBinary() {
#ifdef WADROLL_BINARY
  return WADROLL_BINARY;
#else
  const char* path = getenv("WADROLL_BINARY");
  return path ? path : "build/wadroll";
#endif
}

std::string sourceDirectory() {
#ifdef WADROLL_SOURCE_DIR
  return WADROLL_SOURCE_DIR;
#else
  const char* path = getenv("WADROLL_SOURCE_DIR");
  return path ? path : ".";
#endif
}

bool canRunAsNobody() {
  return geteuid() == 0;
}

}  // namespace wadroll::testing
