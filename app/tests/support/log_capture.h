// Everything logged through the default logger while it lives, as text.
#pragma once

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

namespace korvan::app::testing {

// Replaces spdlog's process-wide default logger with one that writes into out_, and puts the old
// one back on destruction. Captures that overlap must therefore end in reverse order of their
// start.
class LogCapture {
 public:
  LogCapture() : previous_(spdlog::default_logger()) {
    auto logger = std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(out_));
    logger->set_pattern("%v");
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(std::move(logger));
  }
  // Runs before out_ is destroyed, so the default logger stops pointing at the stream first.
  ~LogCapture() { spdlog::set_default_logger(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const { return out_.str(); }
  bool has(const std::string& part) const { return text().find(part) != std::string::npos; }
  // How many lines hold `part`.
  std::size_t count(const std::string& part) const {
    std::size_t n = 0;
    const std::string all = text();
    // Moves past the whole match, so matches do not overlap: "aa" is found twice in "aaaa".
    for (std::size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size())) ++n;
    return n;
  }
  void clear() { out_.str({}); }

 private:
  std::ostringstream out_;
  std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace korvan::app::testing
