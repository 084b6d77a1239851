#include "save/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <string>
#include <system_error>

#include "save/utf8.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;

std::atomic<std::uint64_t> g_save_counter{0};

std::string os_text(int err) { return std::error_code(err, std::system_category()).message(); }

bool has_file_name(const fs::path& p) {
  const fs::path name = p.filename();
  return !name.empty() && name != "." && name != "..";
}

// Follows a chain of symbolic links to the path that finally names a file (or nothing
// yet), so the rename replaces the link's destination instead of the link.
bool resolve_links(fs::path& p, int& err) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::error_code ec;
    fs::path to = fs::read_symlink(p, ec);
    if (ec) {
      err = ec.value();
      return false;
    }
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  err = ELOOP;
  return false;
}

// The file name as shown text (invalid UTF-8 as U+FFFD), cut at a character boundary so
// that the whole temporary name stays within the file-name limit.
std::string temp_name_part(const std::string& name, std::size_t room) {
  std::string out;
  std::size_t i = 0;
  while (i < name.size()) {
    const Utf8Step st = utf8_next(name, i);
    const std::size_t add = st.valid ? st.len : 3;
    if (out.size() + add > room) break;
    if (st.valid) out.append(name, i, st.len);
    else out += "\xEF\xBF\xBD";
    i += st.len;
  }
  return out;
}

// ".{name}.{pid}.{n}.tmp", built by appending (GCC 12 warns falsely about "." + std::string).
std::string temp_name(const std::string& name, pid_t pid, std::uint64_t n) {
  std::string tail = ".";
  tail += std::to_string(pid);
  tail += '.';
  tail += std::to_string(n);
  tail += ".tmp";
  const std::size_t limit = NAME_MAX;
  const std::size_t room = limit > tail.size() + 1 ? limit - tail.size() - 1 : 0;
  std::string out = ".";
  out += temp_name_part(name, room);
  out += tail;
  return out;
}

bool write_all(int fd, std::string_view text, int& err) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    done += static_cast<std::size_t>(w);
  }
  return true;
}

// Makes the rename itself durable; the file's data is already on disk, so a directory
// that cannot be synced (some file systems refuse) costs nothing but that guarantee.
void sync_directory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A decimal as std::to_string writes it: digits only, no sign, no leading zero.
template <class T>
std::optional<T> decimal(std::string_view s) {
  if (s.empty() || s[0] < '0' || s[0] > '9' || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The writer of a temporary file named for `name`, when the entry is exactly such a name:
// ".{name}.{pid}.{n}.tmp" with the name shortened as temp_name shortens it.
std::optional<pid_t> temp_writer(const std::string& name, std::string_view entry) {
  constexpr std::string_view suffix = ".tmp";
  if (!entry.ends_with(suffix)) return std::nullopt;
  std::string_view rest = entry.substr(0, entry.size() - suffix.size());
  const std::size_t n_dot = rest.rfind('.');
  if (n_dot == std::string_view::npos) return std::nullopt;
  const std::size_t pid_dot = rest.rfind('.', n_dot == 0 ? 0 : n_dot - 1);
  if (pid_dot == std::string_view::npos || pid_dot >= n_dot) return std::nullopt;
  const auto pid = decimal<pid_t>(rest.substr(pid_dot + 1, n_dot - pid_dot - 1));
  const auto n = decimal<std::uint64_t>(rest.substr(n_dot + 1));
  if (!pid || *pid <= 0 || !n || temp_name(name, *pid, *n) != entry) return std::nullopt;
  return pid;
}

// Whether a process of that id may still be writing. A process that exists counts, even one
// that only reuses the id of a dead writer: its file is then kept until a later start.
bool may_be_running(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

std::uint64_t save_counter_value() { return g_save_counter.load(); }

MaybeMessage write_file_atomically(const fs::path& path, std::string_view text) {
  fs::path target = path;
  int err = 0;
  if (!resolve_links(target, err)) return "Не удалось сохранить: " + os_text(err);
  if (!has_file_name(target)) return "Не удалось сохранить: недопустимый путь «" + path.string() + "».";

  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  if (!fs::exists(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) return "Не удалось сохранить: не удалось создать каталог «" + dir.string() + "»: " + ec.message();
  }

  // A name that is already taken (a leftover, or something planted there) is never
  // opened: the next counter value is tried instead.
  const std::string name = target.filename().string();
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    const std::uint64_t n = g_save_counter.fetch_add(1, std::memory_order_seq_cst);
    temp = dir / temp_name(name, ::getpid(), n);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return "Не удалось сохранить: " + os_text(errno);
  }
  if (fd < 0) return "Не удалось сохранить: " + os_text(EEXIST);

  bool ok = write_all(fd, text, err);
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return "Не удалось сохранить: " + os_text(err);
  }

  if (::rename(temp.c_str(), target.c_str()) != 0) {
    err = errno;
    ::unlink(temp.c_str());
    return "Не удалось сохранить: не удалось заменить файл «" + path.string() + "»: " + os_text(err);
  }
  sync_directory(dir);
  return std::nullopt;
}

std::vector<fs::path> remove_leftover_temporaries(const fs::path& path) {
  fs::path target = path;
  int err = 0;
  if (!resolve_links(target, err) || !has_file_name(target)) return {};
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  const std::string name = target.filename().string();

  std::vector<fs::path> removed;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return removed;
  const int dfd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    const std::optional<pid_t> writer = temp_writer(name, e->d_name);
    if (!writer || may_be_running(*writer)) continue;
    // Only a plain file: a link or a directory of that name was put there by someone else.
    struct stat st;
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlinkat(dfd, e->d_name, 0) == 0) removed.push_back(dir / e->d_name);
  }
  ::closedir(d);
  return removed;
}

}  // namespace korvan
