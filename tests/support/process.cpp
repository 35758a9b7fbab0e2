/*
 * Starts child processes with fork and execv, waits for them under a time limit and reports how
 * they ended. runProcess is the whole path: it makes scratch files, has startChild put them on the
 * standard streams, waits with waitForChild and then reads the files. With files instead of pipes,
 * a child with much output does not block on a reader. adoptOrphans has to be called before the
 * orphans appear that reapChildren is to count.
 */
#include "support/process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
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

// A copy of the program in a fresh directory that everybody may enter, removed at the end.
class CopyForNobody {
 public:
  CopyForNobody() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "wadroll-bin-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      whyNot_ = "cannot make a directory under " + fs::temp_directory_path().string();
      return;
    }
    directory_ = pattern;
    const std::string copy = directory_ + "/wadroll";
    std::error_code error;
    fs::copy_file(wadrollBinary(), copy, error);
    if (error) {
      whyNot_ = "cannot copy " + wadrollBinary() + ": " + error.message();
      return;
    }
    // mkdtemp gives rights to the owner alone, so without this another user could not enter the
    // directory.
    chmod(directory_.c_str(), 0755);
    chmod(copy.c_str(), 0755);
    // Asked as nobody, so that every directory on the way and a noexec mount count.
    const pid_t child = fork();
    if (child == 0) {
      // The rights cannot be taken back, so only the child gives them up; _exit keeps it from
      // running the exit handlers it inherited.
      _exit(becomeNobody() && access(copy.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      whyNot_ = "the user nobody cannot run programs from " + directory_;
      return;
    }
    // Set only after the last check, so an empty path means that whyNot_ holds the reason.
    path_ = copy;
  }
  ~CopyForNobody() {
    if (!directory_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(directory_, ignored);
    }
  }
  CopyForNobody(const CopyForNobody&) = delete;
  CopyForNobody& operator=(const CopyForNobody&) = delete;

  const std::string& path() const { return path_; }
  const std::string& whyNot() const { return whyNot_; }

 private:
  std::string directory_;
  std::string path_;
  std::string whyNot_;
};

// Built without the definitions, the helpers take their values from the environment.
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
  std::vector<std::string> args = argv;
  // Only the program under test is replaced by its copy. When no copy could be made the name is
  // empty, so execv fails and the child ends with status 127.
  if (options.asNobody && !args.empty() && args[0] == wadrollBinary()) {
    args[0] = wadrollBinaryForNobody();
  }
  // O_CLOEXEC closes these descriptors at the exec, while the copies that dup2 makes on 0 to 2 do
  // not carry the flag and stay open. Without input the child reads end of file at once.
  const int in = open(options.input ? inputPath.c_str() : "/dev/null", O_RDONLY | O_CLOEXEC);
  const int out = open(outputPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  const int err = open(errorPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  const pid_t child = startChild({args, options.workingDirectory, in, out, err,
                                  options.fileSizeLimit, options.asNobody, options.environment});
  close(in);
  close(out);
  close(err);
  const ChildEnd end = waitForChild(
      child, std::chrono::seconds(options.timeoutSeconds), [] {}, [] {});
  ProcessResult result;
  result.exitStatus = end.status;
  result.signal = end.signal;
  result.timedOut = end.timedOut;
  result.output = slurp(outputPath);
  result.errors = slurp(errorPath);
  std::remove(inputPath.c_str());
  std::remove(outputPath.c_str());
  std::remove(errorPath.c_str());
  return result;
}

pid_t startChild(const ChildSetup& setup) {
  const pid_t child = fork();
  // The parent leaves here, with -1 when fork failed; what follows runs in the child and ends in
  // execv or _exit.
  if (child != 0) {
    return child;
  }
  const auto place = [](int from, int to) {
    if (from == kInherit) {
      return;
    }
    if (from == kClosed) {
      close(to);
    } else if (from == kDevNull) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, to);
      close(null);
    } else {
      dup2(from, to);
    }
  };
  place(setup.input, STDIN_FILENO);
  place(setup.output, STDOUT_FILENO);
  place(setup.errors, STDERR_FILENO);
  if (!setup.directory.empty() && chdir(setup.directory.c_str()) != 0) {
    _exit(126);
  }
  if (setup.fileSizeLimit) {
    // An ignored signal stays ignored over the exec, so a write past the limit fails with EFBIG
    // instead of killing the child.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(*setup.fileSizeLimit),
                       static_cast<rlim_t>(*setup.fileSizeLimit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Comes after the change of directory, which is made with the caller's rights. Status 126 means
  // that the set-up failed, 127 that the program could not be started.
  if (setup.asNobody && !becomeNobody()) {
    _exit(126);
  }
  for (const std::string& setting : setup.environment) {
    // putenv keeps the pointer itself, so the strings in `setup` must last until the exec.
    putenv(const_cast<char*>(setting.c_str()));
  }
  std::vector<char*> pointers;
  for (const std::string& arg : setup.argv) {
    pointers.push_back(const_cast<char*>(arg.c_str()));
  }
  pointers.push_back(nullptr);
  execv(pointers[0], pointers.data());
  _exit(127);
}

ChildEnd waitForChild(pid_t child, std::chrono::milliseconds limit,
                      const std::function<void()>& whileRunning,
                      const std::function<void()>& beforeReaping) {
  ChildEnd end;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (whileRunning) {
      whileRunning();
    }
    siginfo_t info{};
    // WNOWAIT leaves an ended child unreaped, so beforeReaping can still look at its entry in
    // /proc and its pid is not given to another process. With WNOHANG a running child also gives
    // 0, but si_pid then stays 0.
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == child) {
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      end.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (beforeReaping) {
    beforeReaping();
  }
  int status = 0;
  // Blocks until the child is gone, also after SIGKILL, and collects its resource use.
  wait4(child, &status, 0, &end.usage);
  if (WIFEXITED(status)) {
    end.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  return end;
}

ProcessResult runWadrollIn(const std::string& directory, const std::vector<std::string>& words) {
  std::vector<std::string> argv = {wadrollBinary()};
  argv.insert(argv.end(), words.begin(), words.end());
  ProcessOptions options;
  options.workingDirectory = directory;
  return runProcess(argv, options);
}

void adoptOrphans() {
#ifdef __linux__
  // Orphaned grandchildren then become children of this process, where waitpid(-1) finds them.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}

Children reapChildren(std::chrono::milliseconds within) {
  Children children;
  const auto deadline = std::chrono::steady_clock::now() + within;
  for (;;) {
    // Takes whichever child has ended, so it would also take one that a waitForChild in another
    // thread is waiting for.
    const pid_t ended = waitpid(-1, nullptr, WNOHANG);
    if (ended < 0) {
      return children;  // no child left
    }
    if (ended > 0) {
      ++children.ended;
    } else if (std::chrono::steady_clock::now() >= deadline) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, command, state, parent;
    // The fourth field is the parent's pid, as in 1234 (name) S 1200. A child that ended after the
    // last waitpid counts as running too.
    if (stat >> pid >> command >> state >> parent && parent == std::to_string(getpid())) {
      ++children.running;
    }
  }
  return children;
}

bool canRunAsNobody() {
  return geteuid() == 0;
}

bool becomeNobody() {
  // The user id goes last: once it is given up, the process has no right to change its groups.
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

std::string wadrollBinaryForNobody(std::string* whyNot) {
  // Made at the first call and kept to the end of the program, so later calls give the same path
  // or the same reason.
  static const CopyForNobody copy;
  if (whyNot != nullptr) {
    *whyNot = copy.whyNot();
  }
  return copy.path();
}

WriterThatSendsNothing::WriterThatSendsNothing(std::string path)
    : thread_([this, path = std::move(path)] {
        while (!done_) {
          // Without a reader the opening fails at once (ENXIO) instead of waiting for one.
          const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          // An open that works means that a reader is there; closing without a write gives it end
          // of file.
          if (fd >= 0) {
            ::close(fd);
            return;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }) {}

WriterThatSendsNothing::~WriterThatSendsNothing() {
  // Set before the join: with no reader the thread would otherwise go on trying and the join would
  // not return.
  done_ = true;
  thread_.join();
}

}  // namespace wadroll::testing
