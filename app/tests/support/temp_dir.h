// A fresh directory under the system's temporary folder, removed with everything in it
// (permissions restored first, for tests that lock it).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace korvan::app::testing {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "korvan-test-XXXXXX").native();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

}  // namespace korvan::app::testing
