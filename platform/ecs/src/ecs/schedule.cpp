/*
 * Builds the chain of sets and runs it. Registration puts each condition through valid_condition
 * before storing it, so run can take its result as a real verdict. For each set, run checks the
 * set's conditions, runs the systems, advances the tick and then applies the queued commands in
 * registration order.
 */
#include "ecs/schedule.h"

#include <algorithm>

namespace korvan::ecs {

void Schedule::configure_sets(const std::vector<Label>& labels) {
  for (const Label& l : labels) set_for(l);
}

// Linear search, appending when nothing matches. The reference lasts only until the next append to
// sets_, which may reallocate.
Schedule::Set& Schedule::set_for(const Label& label) {
  for (Set& s : sets_)
    if (s.label == label) return s;
  sets_.push_back(Set{label, {}, {}});
  return sets_.back();
}

bool Schedule::valid_condition(World& world, const System& c, const std::string& owner) {
  if (c.returns_bool() && c.access().read_only()) return true;
  world.warn("run condition " + c.name() + " of " + owner + " refused: a condition must return bool and only read");
  return false;
}

bool Schedule::add(World& world, const Label& set, SystemConfig config) {
  // All conditions are tested before set_for is called, so a refused system does not create its
  // set.
  for (const auto& c : config.conditions_)
    if (!valid_condition(world, *c, config.system_->name())) return false;
  set_for(set).systems.push_back(Entry{std::move(config.system_), std::move(config.conditions_)});
  return true;
}

bool Schedule::add_set_condition(World& world, const Label& set, SystemConfig condition) {
  if (!valid_condition(world, *condition.system_, "set " + set.name())) return false;
  set_for(set).conditions.push_back(std::move(condition.system_));
  return true;
}

bool Schedule::add_step(World& world, SystemConfig config) {
  // The position keeps labels apart when the same system is added twice: with two sets present,
  // load becomes "3. load".
  const std::string label = std::to_string(sets_.size() + 1) + ". " + config.system_->name();
  sets_.push_back(Set{Label(label), {}, {}});
  return add(world, sets_.back().label, std::move(config));
}

// Stops at the first false. A condition skipped for a missing resource also returns false, and so
// holds back what it guards.
bool Schedule::check(World& world, const std::vector<std::unique_ptr<System>>& conditions) {
  for (const auto& c : conditions)
    if (!c->run(world)) return false;
  return true;
}

void Schedule::run(World& world) {
  for (Set& set : sets_) {
    if (!check(world, set.conditions)) continue;
    // A system's conditions run just before it, so they see direct writes by earlier systems of
    // the set but not their queued commands.
    for (Entry& e : set.systems)
      if (check(world, e.conditions)) e.system->run(world);
    // Changes applied now are newer than anything the set's systems saw.
    world.advance_tick();
    for (Entry& e : set.systems)
      if (!e.system->commands().empty()) e.system->commands().apply(world);
  }
}

std::size_t Schedule::system_count() const {
  std::size_t n = 0;
  for (const Set& s : sets_) n += s.systems.size();
  return n;
}

std::string Schedule::describe() const {
  std::string out = name_ + "\n";
  for (const Set& s : sets_) {
    out += "  set " + s.label.name();
    for (const auto& c : s.conditions) out += " if " + c->name();
    out += "\n";
    for (const Entry& e : s.systems) {
      out += "    " + e.system->name();
      for (const auto& c : e.conditions) out += " if " + c->name();
      const std::string access = ecs::describe(e.system->access());
      if (!access.empty()) out += ": " + access;
      out += "\n";
    }
  }
  return out;
}

}  // namespace korvan::ecs
