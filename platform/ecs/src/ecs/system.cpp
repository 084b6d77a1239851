/*
 * Compares and prints the Access records that systems declare from their parameters. add_unique
 * fills the type lists of a record, conflicts intersects the lists of two records, and describe
 * puts one record on a single line.
 */
#include "ecs/system.h"

#include <algorithm>

namespace korvan::ecs {

namespace detail {
// Keeps first-seen order, so a type named by several parameters is listed once, at its first
// place.
void add_unique(std::vector<TypeInfo>& list, TypeInfo t) {
  if (std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
}
}  // namespace detail

namespace {
bool overlap(const std::vector<TypeInfo>& a, const std::vector<TypeInfo>& b) {
  for (const TypeInfo& x : a)
    if (std::find(b.begin(), b.end(), x) != b.end()) return true;
  return false;
}
void list(std::string& out, std::string_view what, const std::vector<TypeInfo>& types) {
  if (types.empty()) return;
  if (!out.empty()) out += "; ";
  out += what;
  out += ' ';
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i) out += ", ";
    out += types[i].name;
  }
}
}  // namespace

// Apart from exclusive access and commands, a conflict needs the same type on both sides and a
// writer or sender on at least one; two readers never conflict.
bool conflicts(const Access& a, const Access& b) {
  if (a.exclusive || b.exclusive) return true;
  if (a.commands && b.commands) return true;
  if (overlap(a.resources_written, b.resources_written) || overlap(a.resources_written, b.resources_read) ||
      overlap(a.resources_read, b.resources_written))
    return true;
  if (overlap(a.components_written, b.components_written) || overlap(a.components_written, b.components_read) ||
      overlap(a.components_read, b.components_written))
    return true;
  // A reader's cursor walks the queue that a sender appends to.
  if (overlap(a.events_sent, b.events_sent) || overlap(a.events_sent, b.events_read) ||
      overlap(a.events_read, b.events_sent))
    return true;
  return false;
}

// Empty lists add nothing: ResMut<A> with Query<const B> and Commands gives "writes A; reads
// components B; commands".
std::string describe(const Access& a) {
  std::string out;
  if (a.exclusive) out = "exclusive world access";
  list(out, "reads", a.resources_read);
  list(out, "writes", a.resources_written);
  list(out, "reads components", a.components_read);
  list(out, "writes components", a.components_written);
  list(out, "reads events", a.events_read);
  list(out, "sends events", a.events_sent);
  if (a.commands) out += out.empty() ? "commands" : "; commands";
  return out;
}

}  // namespace korvan::ecs
