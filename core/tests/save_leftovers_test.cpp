// Leftovers of interrupted saves: the temporary files of a writer that died are removed at the
// next start, and nothing else is: not a live writer's, not another save's, not a look-alike.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "save/atomic_write.h"
#include "save_folder.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;

using testing::listing;
using testing::write_bytes;

// A process id that belonged to a process and belongs to none now.
pid_t dead_pid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// A child that lives until it is told to go.
struct LiveChild {
  LiveChild() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::close(fds[1]);
      char c;
      while (::read(fds[0], &c, 1) < 0) {
      }
      ::_exit(0);
    }
    ::close(fds[0]);
    release = fds[1];
  }
  ~LiveChild() {
    if (pid <= 0) return;
    ::close(release);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  pid_t pid = -1;
  int release = -1;
};

std::string temp_of(const std::string& name, pid_t pid, std::uint64_t n) {
  return "." + name + "." + std::to_string(pid) + "." + std::to_string(n) + ".tmp";
}

class SaveLeftovers : public testing::SaveFolderTest {
 protected:
  // A real save killed while it writes: the child may write one byte, and the second kills it
  // (SIGXFSZ), after the temporary file was made and before it was renamed.
  pid_t interrupted_save(const fs::path& target) {
    const pid_t child = ::fork();
    if (child == 0) {
      const rlimit no_core{0, 0}, one_byte{1, 1};
      ::setrlimit(RLIMIT_CORE, &no_core);
      ::setrlimit(RLIMIT_FSIZE, &one_byte);
      write_file_atomically(target, "{\"format\":\"project-korvan-save\"}");
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not interrupted";
    return child;
  }
};

// What the writer itself leaves behind when it dies, for names short, long (shortened in the
// temporary name) and not valid UTF-8 (shown with U+FFFD there).
TEST_F(SaveLeftovers, ADeadWritersFileGoes) {
  const std::string long_name = std::string(120, 'a') + std::string(65, 'z') + "ж" + std::string(60, 'q');
  for (const std::string& name : {std::string("savegame.json"), long_name, std::string("save\xFF.json")}) {
    SCOPED_TRACE(name.size());
    const fs::path target = dir_ / name;
    write_bytes(target, "the player's game");
    const std::uint64_t n = save_counter_value();
    const pid_t writer = interrupted_save(target);
    const std::vector<std::string> before = listing(dir_);
    ASSERT_EQ(before.size(), 2u);
    const std::string leftover = before[0] == name ? before[1] : before[0];
    if (name == "savegame.json") {
      EXPECT_EQ(leftover, temp_of(name, writer, n));
    }

    EXPECT_EQ(remove_leftover_temporaries(target), std::vector<fs::path>{dir_ / leftover});
    EXPECT_EQ(listing(dir_), std::vector<std::string>{name});
    fs::remove(target);
  }
}

// The save path is a link: the writer works beside the file it finally names, and so does this.
TEST_F(SaveLeftovers, ThroughALinkTheDestinationsDirectoryIsCleaned) {
  fs::create_directory(dir_ / "real");
  write_bytes(dir_ / "real" / "save.json", "old");
  fs::create_symlink("real/save.json", dir_ / "link.json");
  interrupted_save(dir_ / "link.json");
  ASSERT_EQ(listing(dir_ / "real").size(), 2u);
  EXPECT_EQ(remove_leftover_temporaries(dir_ / "link.json").size(), 1u);
  EXPECT_EQ(listing(dir_ / "real"), std::vector<std::string>{"save.json"});
  EXPECT_EQ(listing(dir_), (std::vector<std::string>{"link.json", "real"}));
}

// A process that exists may be writing right now, or may have taken over a dead writer's id:
// either way its files stay.
TEST_F(SaveLeftovers, ALiveWritersFileStays) {
  LiveChild child;
  ASSERT_GT(child.pid, 0);
  const std::vector<std::string> live = {temp_of("savegame.json", ::getpid(), 0),
                                         temp_of("savegame.json", child.pid, 3)};
  for (const std::string& name : live) write_bytes(dir_ / name, "half a save");
  EXPECT_TRUE(remove_leftover_temporaries(dir_ / "savegame.json").empty());
  for (const std::string& name : live) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
}

TEST_F(SaveLeftovers, NothingButTheWritersPatternIsTouched) {
  const std::string d = std::to_string(dead_pid());
  const std::string ours = ".savegame.json." + d + ".0.tmp";
  const std::vector<std::string> others = {
      "savegame.json",
      "notes.txt",
      "savegame.json." + d + ".0.tmp",  // no leading dot
      ours + "~",
      ".savegame.json." + d + ".0.TMP",
      ".savegame.json." + d + ".tmp",  // no counter
      ".savegame.json." + d + "..tmp",
      ".savegame.json.0" + d + ".0.tmp",  // zeros the writer never writes
      ".savegame.json." + d + ".00.tmp",
      ".savegame.json.+" + d + ".0.tmp",
      ".savegame.json.-" + d + ".0.tmp",
      ".savegame.json.0.0.tmp",  // no process has id 0
      ".savegame.json." + d + ".18446744073709551616.tmp",
      ".savegame.json." + d + ".1e3.tmp",
      ".savegame.jsonx." + d + ".0.tmp",  // other saves' temporary files
      ".savegame.jso." + d + ".0.tmp",
      ".other.json." + d + ".0.tmp",
      ".savegame.json.bak." + d + ".0.tmp",
      "..savegame.json." + d + ".0.tmp",
  };
  for (const std::string& name : others) write_bytes(dir_ / name, "keep");
  // The writer's names, but not files it makes: a directory and a link (whose file stays too).
  fs::create_directory(dir_ / (".savegame.json." + d + ".1.tmp"));
  write_bytes(dir_ / "victim", "precious");
  fs::create_symlink("victim", dir_ / (".savegame.json." + d + ".2.tmp"));
  write_bytes(dir_ / ours, "half a save");
  const std::vector<std::string> kept = listing(dir_);

  EXPECT_EQ(remove_leftover_temporaries(dir_ / "savegame.json"), std::vector<fs::path>{dir_ / ours});
  std::vector<std::string> expected = kept;
  std::erase(expected, ours);
  EXPECT_EQ(listing(dir_), expected);
  EXPECT_TRUE(fs::is_directory(dir_ / (".savegame.json." + d + ".1.tmp")));
  EXPECT_TRUE(fs::is_symlink(dir_ / (".savegame.json." + d + ".2.tmp")));
}

// A long name is shortened by one rule; the same name shortened otherwise is someone else's.
TEST_F(SaveLeftovers, ALongNameMatchesOnlyAsTheWriterShortensIt) {
  const std::string name(250, 'n');
  const std::string d = std::to_string(dead_pid());
  const std::string tail = "." + d + ".0.tmp";
  const std::size_t room = 255 - tail.size() - 1;  // the longest file name less the dot and tail
  const std::string ours = std::string(".") + name.substr(0, room) + tail;
  const std::string shorter = std::string(".") + name.substr(0, room - 1) + tail;
  write_bytes(dir_ / ours, "x");
  write_bytes(dir_ / shorter, "x");
  EXPECT_EQ(remove_leftover_temporaries(dir_ / name), std::vector<fs::path>{dir_ / ours});
  EXPECT_EQ(listing(dir_), std::vector<std::string>{shorter});
}

TEST_F(SaveLeftovers, PathsWithoutAFolderToCleanAreHarmless) {
  EXPECT_TRUE(remove_leftover_temporaries(dir_ / "missing" / "savegame.json").empty());
  EXPECT_TRUE(remove_leftover_temporaries("").empty());
  EXPECT_TRUE(remove_leftover_temporaries(dir_ / "..").empty());
}

}  // namespace
}  // namespace korvan
