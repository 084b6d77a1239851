// An entity's name: how the shell finds its named roots and how tests and the self-play
// driver look entities up. One component for every layer, so a name is set once.
#pragma once

#include <string>

namespace korvan::ecs {

struct Name {
  std::string value;
};

}  // namespace korvan::ecs
