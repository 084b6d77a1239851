/*
 * Derives world-space placement and visibility for whole hierarchies, walking each one down from
 * its root. Both passes have the same shape: add the derived component where it is missing, fetch
 * the pools, then descend from each parentless entity with an explicit stack. A stack entry pairs
 * an entity with its parent's finished result, so a parent is resolved before its children.
 * Results are recomputed from the source components on each run rather than updated incrementally.
 */
#include "ecs/transform.h"

#include "ecs/query.h"

namespace korvan::ecs {

glm::mat4 Transform::matrix() const {
  glm::mat4 m = glm::mat4_cast(rotation);
  // Scaling the rotation's columns equals multiplying by the scale on the right, so a point is
  // scaled first, then rotated, then moved.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(translation, 1.0f);
  return m;
}

namespace {
// Adds the derived component D to every entity that has S but not D yet.
template <class S, class D>
void complete(World& world, std::vector<Entity>& missing) {
  missing.clear();
  world.query<Entity, With<S>, Without<D>>().each([&](Entity e) { missing.push_back(e); });
  // Inserting inside the query would change the storage being walked, hence the list gathered
  // first.
  for (Entity e : missing) world.insert(e, D{});
}
}  // namespace

void propagate_transforms(World& world, Local<std::vector<std::pair<Entity, glm::mat4>>> stack_local) {
  auto& stack = *stack_local;
  {
    std::vector<Entity> missing;  // allocates only when there is something to add
    complete<Transform, GlobalTransform>(world, missing);
  }
  Pool<Transform>& transforms = world.pool<Transform>();
  Pool<GlobalTransform>& globals = world.pool<GlobalTransform>();
  world.query<Entity, const Transform, GlobalTransform, Without<Parent>>().each(
      [&](Entity root, const Transform& t, GlobalTransform& g) {
        g.matrix = t.matrix();
        stack.clear();
        for (Entity c : world.children_of(root)) stack.emplace_back(c, g.matrix);
        while (!stack.empty()) {
          // Copies the entry, because pop_back destroys the original.
          auto [e, parent] = stack.back();
          stack.pop_back();
          const Transform* local = transforms.get(e.index);
          // The parent goes on the left: with a parent moved by 5 on x and a child by 2, the child
          // lands at 7.
          const glm::mat4 m = local ? parent * local->matrix() : parent;
          // An entity without a GlobalTransform stores nothing but still hands m to its children.
          if (GlobalTransform* cg = globals.get(e.index)) cg->matrix = m;
          for (Entity c : world.children_of(e)) stack.emplace_back(c, m);
        }
      });
}

void propagate_visibility(World& world, Local<std::vector<std::pair<Entity, bool>>> stack_local) {
  auto& stack = *stack_local;
  {
    std::vector<Entity> missing;  // allocates only when there is something to add
    complete<Visibility, InheritedVisibility>(world, missing);
  }
  Pool<Visibility>& own = world.pool<Visibility>();
  Pool<InheritedVisibility>& inherited = world.pool<InheritedVisibility>();
  auto resolve = [](const Visibility* v, bool parent) {
    // Down a chain of Hidden, Inherited, Visible this yields false, false, true.
    if (!v || *v == Visibility::Inherited) return parent;
    return *v == Visibility::Visible;
  };
  world.query<Entity, const Visibility, InheritedVisibility, Without<Parent>>().each(
      [&](Entity root, const Visibility& v, InheritedVisibility& iv) {
        iv.visible = resolve(&v, true);
        stack.clear();
        for (Entity c : world.children_of(root)) stack.emplace_back(c, iv.visible);
        while (!stack.empty()) {
          auto [e, parent] = stack.back();
          stack.pop_back();
          const bool shown = resolve(own.get(e.index), parent);
          if (InheritedVisibility* ci = inherited.get(e.index)) ci->visible = shown;
          for (Entity c : world.children_of(e)) stack.emplace_back(c, shown);
        }
      });
}

}  // namespace korvan::ecs
