/*
 * Saves and loads real files in the folder dir_ and looks at what is left on disk afterwards. The
 * rule under test is that the target holds either the old content or one complete new save:
 * save_game checks the state and its size, writes a temporary file beside the target and then puts
 * it in the target's place. The counter that numbers the temporary names shows from outside how
 * far a save got, since a refusal before that step leaves it unchanged. File listings show whether
 * a temporary file stayed behind.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <tuple>

#include "engine/new_game.h"
#include "save/atomic_write.h"
#include "save/finish_load.h"
#include "save/save.h"
#include "save_folder.h"

namespace korvan {
namespace testing {
GameState varied_state();
GameState loadable_state();
}  // namespace testing
namespace {

namespace fs = std::filesystem;

using testing::listing;
using testing::read_bytes;
using testing::write_bytes;

using SaveFile = testing::SaveFolderTest;

TEST_F(SaveFile, SaveThenLoadLeavesOnlyTheTarget) {
  const GameState s = testing::loadable_state();
  const fs::path target = dir_ / "savegame.json";
  ASSERT_EQ(save_game(target, s), std::nullopt);
  EXPECT_EQ(listing(dir_), std::vector<std::string>{"savegame.json"});
  auto back = load_game(target);
  ASSERT_TRUE(back.ok()) << back.error();
  GameState expected = s;
  // Loading repairs derived parts, so the expected state gets the same repair before the
  // comparison.
  finish_loaded_state(expected);
  EXPECT_EQ(back.value(), expected);
  const std::string text = read_bytes(target);
  EXPECT_TRUE(text.starts_with("{\"format\":\"project-korvan-save\",\"version\":7,\"savedAt\":\""));
  // The two braces close the state and the envelope; nothing may follow, not even a line break.
  EXPECT_TRUE(text.ends_with("}}"));
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The mask can be read only by setting a new one, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // The save gets the usual rights of a new file, not narrower ones left over from the temporary
  // file: 0644 under a mask of 022, 0600 under 077.
  EXPECT_EQ(st.st_mode & 0777, 0644 & ~mask);
}

TEST_F(SaveFile, SaveWithoutDirectoryWritesIntoTheCurrentOne) {
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  const MaybeMessage m = save_game("savegame.json", new_game(3));
  // Put back before the assertion, because a failed ASSERT leaves the test and the later tests
  // would run in the wrong folder.
  fs::current_path(old);
  ASSERT_EQ(m, std::nullopt);
  EXPECT_EQ(listing(dir_), std::vector<std::string>{"savegame.json"});
}

TEST_F(SaveFile, MissingDirectoriesAreCreated) {
  const fs::path target = dir_ / "a" / "b" / "c.json";
  ASSERT_EQ(save_game(target, new_game(3)), std::nullopt);
  EXPECT_TRUE(load_game(target).ok());
}

TEST_F(SaveFile, RefusedSavesLeaveTheOldFileAlone) {
  const fs::path target = dir_ / "savegame.json";
  write_bytes(target, "old text");
  GameState v6 = new_game(1);
  v6.version = 6;
  const std::uint64_t before = save_counter_value();
  EXPECT_EQ(save_game(target, v6),
            "Не удалось сохранить: некорректное состояние: Неподдерживаемая версия состояния мира.");
  EXPECT_EQ(save_counter_value(), before);  // refused before naming a temporary file
  // An empty path, the root and a path that ends in ".." name no file that could be written, so
  // each is refused with the path shown.
  EXPECT_EQ(save_game("", new_game(1)), "Не удалось сохранить: недопустимый путь «».");
  EXPECT_EQ(save_game("/", new_game(1)), "Не удалось сохранить: недопустимый путь «/».");
  const std::string up = (dir_ / "x" / "..").string();
  EXPECT_EQ(save_game(up, new_game(1)), "Не удалось сохранить: недопустимый путь «" + up + "».");
  EXPECT_EQ(read_bytes(target), "old text");
  EXPECT_EQ(listing(dir_), std::vector<std::string>{"savegame.json"});
}

// What the game writes it must load: a save at the read limit is written and loads, one past
// it is refused before any file is touched, with one message whatever its size.
TEST_F(SaveFile, TheSaveLimitIsTheLoadLimit) {
  const fs::path target = dir_ / "savegame.json";
  const std::string kRefused = "Не удалось сохранить: сохранение больше 64 МиБ, игра не смогла бы его загрузить.";
  // Any text is a building id: a long one makes the save exactly as long as wanted.
  GameState small = new_game(5);
  BuildingState b;
  b.id = "x";
  b.kind = BuildingType::storage;
  b.x = 20.5f;
  b.z = 20.5f;
  small.buildings.push_back(b);
  const std::size_t small_size = serialize_state(small).size();
  for (const std::size_t over : {std::size_t{1}, std::size_t{1} << 20, std::size_t{0}}) {
    ASSERT_EQ(save_game(target, new_game(5)), std::nullopt);
    const std::string old = read_bytes(target);
    GameState s = small;
    // Every extra letter adds one byte to the text, and the + 1 makes up for the one letter the
    // small save already has. With a limit of 100, a small save of 30 and over = 1, the id gets 72
    // letters, and 30 - 1 + 72 is 101. The date keeps its length between two saves, so the sum
    // holds.
    s.buildings[0].id = std::string(kMaxSaveBytes + over - small_size + 1, 'x');
    // The state itself must pass, so that the refusal below can come only from the size.
    ASSERT_EQ(validate_game_state(s), std::nullopt);
    const std::uint64_t before = save_counter_value();
    if (over == 0) {
      ASSERT_EQ(save_game(target, s), std::nullopt);
      ASSERT_EQ(fs::file_size(target), kMaxSaveBytes);
      const SaveResult<GameState> back = load_game(target);
      ASSERT_TRUE(back.ok()) << back.error();
      EXPECT_EQ(back.value().buildings[0].id, s.buildings[0].id);
      continue;
    }
    EXPECT_EQ(save_game(target, s), kRefused) << over;
    EXPECT_EQ(save_counter_value(), before) << "refused before naming a temporary file";
    EXPECT_EQ(read_bytes(target), old);
    EXPECT_EQ(listing(dir_), std::vector<std::string>{"savegame.json"});
  }
}

TEST_F(SaveFile, EachSaveTakesOneCounterValue) {
  const std::uint64_t before = save_counter_value();
  ASSERT_EQ(save_game(dir_ / "a.json", new_game(1)), std::nullopt);
  ASSERT_EQ(save_game(dir_ / "b.json", new_game(1)), std::nullopt);
  // A save that meets no taken name uses exactly one value, which the test with the planted link
  // relies on to predict the next name.
  EXPECT_EQ(save_counter_value(), before + 2);
}

TEST_F(SaveFile, SavesFromSeveralThreadsNeverShareATemporaryFile) {
  const fs::path target = dir_ / "savegame.json";
  std::vector<GameState> states = {new_game(1), new_game(2), new_game(3), new_game(4)};
  // Each thread counts in its own int. Separate elements of this vector may be written at the same
  // time; vector<bool> would not allow that, since it packs several flags into one word.
  std::vector<int> failures(states.size());
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < states.size(); ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i)
        if (save_game(target, states[t])) ++failures[t];
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures, std::vector<int>(states.size(), 0));
  auto loaded = load_game(target);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  // Which thread comes last is open, so any of the four states will do, as long as it is whole.
  EXPECT_NE(std::find(states.begin(), states.end(), loaded.value()), states.end());
  EXPECT_EQ(listing(dir_), std::vector<std::string>{"savegame.json"});
}

TEST_F(SaveFile, UnwritableDirectoryGivesTheSystemText) {
  fs::path target;
  if (::geteuid() != 0) {
    const fs::path ro = dir_ / "ro";
    fs::create_directory(ro);
    target = ro / "savegame.json";
    write_bytes(target, "old text");
    // Without write permission on the folder no temporary file can be created, though the old save
    // in it can still be read.
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
  } else {
    // Permissions do not stop root; /proc refuses new files to everyone.
    target = "/proc/version";
  }
  const std::string old = read_bytes(target);
  const MaybeMessage m = save_game(target, new_game(1));
  ASSERT_TRUE(m.has_value());
  EXPECT_TRUE(m->starts_with("Не удалось сохранить: ")) << *m;
  // The system's reason differs between the two branches, so the test asks only that some text
  // follows the prefix.
  EXPECT_GT(m->size(), std::string("Не удалось сохранить: ").size());
  EXPECT_EQ(read_bytes(target), old);
}

TEST_F(SaveFile, DirectoryThatCannotBeCreated) {
  write_bytes(dir_ / "file", "x");
  // A regular file stands where a folder is needed, so the folder below it cannot be created, not
  // even by root.
  const fs::path sub = dir_ / "file" / "sub";
  EXPECT_EQ(save_game(sub / "s.json", new_game(1)),
            "Не удалось сохранить: не удалось создать каталог «" + sub.string() + "»: Not a directory");
}

TEST_F(SaveFile, TargetThatIsADirectory) {
  const fs::path target = dir_ / "savegame.json";
  fs::create_directory(target);
  write_bytes(target / "inside", "keep");
  EXPECT_EQ(save_game(target, new_game(1)),
            "Не удалось сохранить: не удалось заменить файл «" + target.string() + "»: Is a directory");
  EXPECT_EQ(read_bytes(target / "inside"), "keep");
  EXPECT_EQ(listing(dir_), std::vector<std::string>{"savegame.json"});  // no temporary file left
}

TEST_F(SaveFile, SymlinkedTargetKeepsTheLink) {
  fs::create_directory(dir_ / "real");
  const fs::path real = dir_ / "real" / "save.json";
  write_bytes(real, "old");
  const fs::path link = dir_ / "link.json";
  // The relative link is resolved from the folder the link is in. Replacing the link's own name
  // would turn it into a regular file, so the save has to go to the file it points to.
  fs::create_symlink("real/save.json", link);
  ASSERT_EQ(save_game(link, new_game(5)), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(load_game(real).value(), new_game(5));
  EXPECT_EQ(listing(dir_ / "real"), std::vector<std::string>{"save.json"});
}

TEST_F(SaveFile, PlantedLinkAtTheTemporaryNameIsNeverFollowed) {
  const fs::path target = dir_ / "savegame.json";
  const fs::path victim = dir_ / "victim";
  write_bytes(victim, "precious");
  const std::uint64_t n = save_counter_value();
  // Foretells the name the next save tries first, from the process id and the present counter:
  // process 4321 at value 5 gives ".savegame.json.4321.5.tmp".
  const std::string planted = ".savegame.json." + std::to_string(::getpid()) + "." + std::to_string(n) + ".tmp";
  fs::create_symlink(victim, dir_ / planted);
  ASSERT_EQ(save_game(target, new_game(9)), std::nullopt);
  EXPECT_EQ(read_bytes(victim), "precious");
  EXPECT_EQ(fs::read_symlink(dir_ / planted), victim);
  EXPECT_EQ(load_game(target).value(), new_game(9));
  // Value n met the planted link and n + 1 made the name that worked.
  EXPECT_EQ(save_counter_value(), n + 2);  // the taken name cost one value
}

TEST_F(SaveFile, LongTargetNameGetsAShortenedTemporaryName) {
  const fs::path target = dir_ / (std::string(120, 'a') + std::string(65, 'z') + "ж" + std::string(60, 'q'));
  // 120 + 65 + 60 letters of one byte and one of two. The full temporary name would add two dots
  // around the name, the process id, a dot, the number and ".tmp", at least 9 bytes, which makes
  // 256 where common Linux file systems allow 255.
  ASSERT_EQ(target.filename().string().size(), 247u);
  ASSERT_EQ(save_game(target, new_game(2)), std::nullopt);
  EXPECT_EQ(load_game(target).value(), new_game(2));
  EXPECT_EQ(listing(dir_).size(), 1u);
}

TEST_F(SaveFile, LoadRefusals) {
  const fs::path missing = dir_ / "none.json";
  EXPECT_EQ(load_game(missing).error(), "Сохранение не найдено: «" + missing.string() + "».");

  const fs::path empty = dir_ / "empty.json";
  write_bytes(empty, "");
  EXPECT_EQ(load_game(empty).error(), "Файл сохранения пуст.");

  const fs::path latin1 = dir_ / "latin1.json";
  // 0xE9 is a whole letter in Latin-1, but in UTF-8 it opens a longer sequence, which the quote
  // after it breaks off.
  write_bytes(latin1, "{\"format\":\"\xE9\"}");
  EXPECT_EQ(load_game(latin1).error(), "Сохранение повреждено: файл не является корректным UTF-8 текстом.");

  EXPECT_EQ(load_game(dir_).error(), "Не удалось прочитать сохранение «" + dir_.string() + "»: Is a directory");

  // Neither blocks nor reads without end.
  const fs::path fifo = dir_ / "fifo.json";
  // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so a loader
  // that just opened and read would hang on either.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EQ(load_game(fifo).error(), "Не удалось прочитать сохранение «" + fifo.string() + "»: это не обычный файл");
  EXPECT_EQ(load_game("/dev/zero").error(), "Не удалось прочитать сохранение «/dev/zero»: это не обычный файл");

  // Too large: refused by its size, unread (the file is sparse).
  const fs::path big = dir_ / "big.json";
  { std::ofstream(big).put(' '); }
  // Growing the file adds NUL bytes after the single space without storing them. At exactly the
  // limit these bytes are read and turn out to be no JSON.
  fs::resize_file(big, 65u << 20);
  EXPECT_EQ(load_game(big).error(), "Сохранение слишком велико: файл больше 64 МиБ.");
  fs::resize_file(big, kMaxSaveBytes + 1);
  EXPECT_EQ(load_game(big).error(), "Сохранение слишком велико: файл больше 64 МиБ.");
  fs::resize_file(big, kMaxSaveBytes);  // at the limit it is read, and judged as text
  EXPECT_EQ(load_game(big).error(), "Сохранение повреждено: некорректный JSON.");

  const fs::path bom = dir_ / "bom.json";
  const std::string st = "\xEF\xBB\xBF";
  ASSERT_EQ(save_game(bom, new_game(4)), std::nullopt);
  // The old content is read in full before write_bytes is called, so the same path can serve as
  // source and target.
  write_bytes(bom, st + read_bytes(bom));
  EXPECT_EQ(load_game(bom).value(), new_game(4));
}

// A child saves in a loop and is killed at random moments: whatever moment it dies, the
// target holds one complete save of the states it was writing.
TEST_F(SaveFile, KilledSaverNeverLeavesAPartialFile) {
  GameState big = new_game(77);
  big.time = 1.0f;
  // 768 rows of 4 blocks make 3072 edits, so writing this state takes longer and a kill is more
  // likely to fall in the middle of it.
  for (i32 z = -384; z < 384; ++z)
    for (i32 x = -2; x < 2; ++x) big.voxel_edits.push_back({x, 140, z, BlockKind::stone});
  // The loops add the edits row by row, while a valid save needs them strictly sorted by x, then
  // y, then z.
  std::sort(big.voxel_edits.begin(), big.voxel_edits.end(),
            [](const VoxelEdit& a, const VoxelEdit& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
  std::vector<GameState> states = {new_game(11), testing::loadable_state(), big};
  const fs::path target = dir_ / "savegame.json";
  // One save timed here sets the range of the kill moments, whatever the machine's load.
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(save_game(target, states[2]), std::nullopt);
  const auto one_save = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  // Kill moments spread over up to four times one measured save, but at least 2000 microseconds: a
  // save of 500 gives 2000, one of 3000 gives 12000. So some children die in their first save and
  // others after several.
  const unsigned max_delay = static_cast<unsigned>(std::max<std::int64_t>(2000, 4 * one_save.count()));
  ASSERT_EQ(save_game(target, states[0]), std::nullopt);
  std::vector<GameState> expected = states;
  // Loaded states come back repaired, so they are looked up among repaired copies.
  for (GameState& e : expected) finish_loaded_state(e);

  std::mt19937 rng(7);
  std::vector<bool> seen(expected.size());
  for (int round = 0; round < 50; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child's loop has no end, so only the signal stops it and it never returns into the test
    // framework.
    if (child == 0) {
      // Never states[0] first, so a single finished save shows in the target.
      for (std::size_t i = 1;; ++i) save_game(target, states[i % states.size()]);
    }
    ::usleep(std::uniform_int_distribution<unsigned>(0, max_delay)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone makes sure that nobody is still writing when the target is
    // loaded, and leaves no zombie behind.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto loaded = load_game(target);
    ASSERT_TRUE(loaded.ok()) << "round " << round << ": " << loaded.error();
    const auto it = std::find(expected.begin(), expected.end(), loaded.value());
    ASSERT_NE(it, expected.end()) << "round " << round;
    // Marks which state was found, so that the count at the end can tell whether the target ever
    // changed.
    seen[static_cast<std::size_t>(it - expected.begin())] = true;
  }
  // The children did replace the file now and then, so the kills met real saves.
  EXPECT_GE(std::count(seen.begin(), seen.end(), true), 2);
  // Only the target and temporary files of killed savers are there.
  for (const std::string& name : listing(dir_))
    EXPECT_TRUE(name == "savegame.json" || (name.starts_with(".savegame.json.") && name.ends_with(".tmp"))) << name;
}

}  // namespace
}  // namespace korvan
