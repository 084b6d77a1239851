#include "save/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "save/atomic_write.h"
#include "save/envelope.h"
#include "save/json_text.h"
#include "save/saved_at.h"
#include "save/state_json.h"
#include "save/validate.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;

const char* const kNotUtf8 = "Сохранение повреждено: файл не является корректным UTF-8 текстом.";
const std::string kMiB = std::to_string(kMaxSaveBytes >> 20) + " МиБ";
const std::string kTooLarge = "Сохранение слишком велико: файл больше " + kMiB + ".";
// One text whatever the size, so that autosave reports it once.
const std::string kWouldNotLoad =
    "Не удалось сохранить: сохранение больше " + kMiB + ", игра не смогла бы его загрузить.";

SaveResult<std::string> read_failure(const fs::path& path, const std::string& why) {
  return SaveResult<std::string>::failure("Не удалось прочитать сохранение «" + path.string() + "»: " + why);
}

// Reads a regular file of at most kMaxSaveBytes. Opening never waits (a FIFO has no
// writer to wait for) and nothing that is not a regular file is read at all.
SaveResult<std::string> read_save_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) return SaveResult<std::string>::failure("Сохранение не найдено: «" + path.string() + "».");
    return read_failure(path, std::error_code(err, std::system_category()).message());
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat st;
  if (::fstat(fd, &st) != 0) return read_failure(path, std::error_code(errno, std::system_category()).message());
  if (S_ISDIR(st.st_mode)) return read_failure(path, std::error_code(EISDIR, std::system_category()).message());
  if (!S_ISREG(st.st_mode)) return read_failure(path, "это не обычный файл");
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxSaveBytes) return SaveResult<std::string>::failure(kTooLarge);

  std::string bytes;
  bytes.resize(static_cast<std::size_t>(st.st_size) + 1);  // one more: notices a file that grew
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (bytes.size() > kMaxSaveBytes) return SaveResult<std::string>::failure(kTooLarge);
      bytes.resize(std::min<std::size_t>(bytes.size() * 2, kMaxSaveBytes + 1));
    }
    const ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return read_failure(path, std::error_code(errno, std::system_category()).message());
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  if (got > kMaxSaveBytes) return SaveResult<std::string>::failure(kTooLarge);
  bytes.resize(got);
  return bytes;
}

}  // namespace

SaveResult<GameState> load_game(const fs::path& path) {
  SaveResult<std::string> bytes = read_save_file(path);
  if (!bytes.ok()) return SaveResult<GameState>::failure(bytes.error());
  if (!is_valid_utf8(bytes.value())) return SaveResult<GameState>::failure(kNotUtf8);
  return load_envelope(bytes.value());
}

// Text in memory is bytes too, so it gets the same UTF-8 check as a file.
SaveResult<GameState> parse_save(std::string_view text) {
  if (!is_valid_utf8(text)) return SaveResult<GameState>::failure(kNotUtf8);
  return load_envelope(text);
}

std::string serialize_state(const GameState& s) { return write_envelope(s, saved_at_now()); }

// The edits are judged as the records they are: a tree of hundreds of thousands of edit
// objects would cost the frame far more than the check itself.
MaybeMessage validate_game_state(const GameState& s) {
  if (s.version != kStateVersion) return "Неподдерживаемая версия состояния мира.";
  SaveResult<JsonValue> tree = state_to_json_value_without_edits(s);
  if (!tree.ok()) return "Не удалось проверить состояние: " + tree.error();
  return validate_state_value(tree.value(), s.voxel_edits);
}

MaybeMessage save_game(const fs::path& path, const GameState& s) {
  if (MaybeMessage m = validate_game_state(s)) return "Не удалось сохранить: некорректное состояние: " + *m;
  const std::string text = write_envelope(s, saved_at_now());
  // What the game writes it must be able to load: the old file stays rather than a new one
  // that the next start would refuse.
  if (text.size() > kMaxSaveBytes) return kWouldNotLoad;
  return write_file_atomically(path, text);
}

}  // namespace korvan
