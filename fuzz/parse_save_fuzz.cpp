// libFuzzer entry: any bytes as save text. A load either refuses with its message or
// gives a state that the save check accepts and that survives writing and reading again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "save/save.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto loaded = korvan::parse_save(text);
  if (!loaded.ok()) return 0;
  if (korvan::validate_game_state(loaded.value())) std::abort();
  auto again = korvan::parse_save(korvan::serialize_state(loaded.value()));
  if (!again.ok() || !(again.value() == loaded.value())) std::abort();
  return 0;
}
