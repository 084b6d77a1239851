/*
 * Carries the state of the ECS world into the renderer's scene and ties the app's loop to a
 * window. sync_scene sets a renderable or light for each matching entity, stamps its key in
 * SyncState with the number of the pass, and then removes the keys with an older stamp.
 * publish_presented_frames turns the renderer's count of presented frames into events.
 * add_render_plugin registers both as systems, and set_window_runner installs the loop that pumps
 * input, updates the app and then renders.
 */
#include "render/ecs_sync.h"

#include <chrono>
#include <cmath>
#include <cstring>

namespace korvan::render {

using namespace korvan::ecs;

namespace {

// Both are column-major.
mat4f to_mat4f(const glm::mat4& m) {
  mat4f out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c][r] = m[c][r];
  return out;
}

// An entity without a visibility of its own follows its nearest ancestor that has one.
bool shown(World& world, Entity e, const InheritedVisibility* v) {
  if (v) return v->visible;
  // Ancestors that have no InheritedVisibility are stepped over, so a plain grouping node passes
  // on what lies above it. If none is found up to the root, the entity is shown.
  for (Entity p = world.parent_of(e); !p.is_null(); p = world.parent_of(p))
    if (const InheritedVisibility* pv = world.get<InheritedVisibility>(p)) return pv->visible;
  return true;
}

}  // namespace

void sync_scene(World& world, SyncState& st) {
  RenderContext* ctx = world.resource<RenderContext>();
  if (!ctx || !ctx->renderer) return;
  Renderer& r = *ctx->renderer;
  Scene& scene = r.scene();
  // Number of this pass. Each entry set below is stamped with it, and an entry left with another
  // number is dropped near the end.
  const uint64_t frame = ++st.frame;

  world
      .query<Entity, const Mesh3d, const MeshMaterial3d, const GlobalTransform, Opt<const InheritedVisibility>,
             Opt<const NotShadowCaster>, Opt<const NotShadowReceiver>>()
      .each([&](Entity e, const Mesh3d& mesh, const MeshMaterial3d& mat, const GlobalTransform& g,
                const InheritedVisibility* vis, const NotShadowCaster* no_cast, const NotShadowReceiver* no_recv) {
        RenderableDesc d;
        d.mesh = mesh.mesh;
        d.material = mat.material;
        d.transform = to_mat4f(g.matrix);
        d.visible = shown(world, e, vis);
        d.casts_shadow = !no_cast;
        d.receives_shadow = !no_recv;
        const Key k = entity_key(e);
        scene.set_renderable(k, d);
        st.seen[k] = frame;
      });

  // Shared by the three light queries. The stamp matters as much as the set_light call: without it
  // the light would be removed again in the same pass.
  auto light = [&](Entity e, const LightDesc& d) {
    const Key k = entity_key(e);
    scene.set_light(k, d);
    st.seen[k] = frame;
  };
  world
      .query<Entity, const DirectionalLight, const GlobalTransform, Opt<const CascadeShadowConfig>,
             Opt<const InheritedVisibility>>()
      .each([&](Entity e, const DirectionalLight& l, const GlobalTransform& g, const CascadeShadowConfig* cascades,
                const InheritedVisibility* vis) {
        LightDesc d;
        d.type = LightType::Sun;
        d.color = l.color;
        d.intensity = l.illuminance;
        d.casts_shadows = l.shadows_enabled;
        d.shadows.constant_bias = l.shadow_depth_bias;
        d.shadows.normal_bias = l.shadow_normal_bias;
        // Without a config the shadow defaults of LightDesc stand. The copy takes its size from
        // the target array, so both bounds arrays must keep the same element type and length.
        if (cascades) {
          d.shadows.cascades = cascades->cascades;
          std::memcpy(d.shadows.bounds, cascades->bounds, sizeof d.shadows.bounds);
          d.shadows.near_hint = cascades->min_distance;
        }
        d.transform = to_mat4f(g.matrix);
        d.visible = shown(world, e, vis);
        light(e, d);
      });
  world.query<Entity, const PointLight, const GlobalTransform, Opt<const InheritedVisibility>>().each(
      [&](Entity e, const PointLight& l, const GlobalTransform& g, const InheritedVisibility* vis) {
        LightDesc d;
        d.type = LightType::Point;
        d.color = l.color;
        d.intensity = l.intensity;
        d.range = l.range;
        d.transform = to_mat4f(g.matrix);
        d.visible = shown(world, e, vis);
        light(e, d);
      });
  world.query<Entity, const SpotLight, const GlobalTransform, Opt<const InheritedVisibility>>().each(
      [&](Entity e, const SpotLight& l, const GlobalTransform& g, const InheritedVisibility* vis) {
        LightDesc d;
        d.type = LightType::Spot;
        d.color = l.color;
        d.intensity = l.intensity;
        d.range = l.range;
        d.inner_cone = l.inner_angle;
        d.outer_cone = l.outer_angle;
        d.transform = to_mat4f(g.matrix);
        d.visible = shown(world, e, vis);
        light(e, d);
      });

  // Names of scene entries, for look-ups by tests.
  world.query<Entity, const Name>().each([&](Entity e, const Name& n) {
    const Key k = entity_key(e);
    // Runs after the queries above, so an entry made in this pass is named at once. Entities with
    // no scene entry are passed over, and an unchanged name is not set again.
    if (scene.contains(k) && scene.name(k) != n.value) scene.set_name(k, n.value);
  });

  // Entries whose entity is gone, or no longer drawable, release their Filament objects.
  for (auto it = st.seen.begin(); it != st.seen.end();) {
    // In pass 42 an entry still stamped 41 was not matched by any query above, so it goes. erase
    // returns the next position, which is why only the other branch advances the iterator.
    if (it->second != frame) {
      scene.remove(it->first);
      it = st.seen.erase(it);
    } else {
      ++it;
    }
  }

  // The first camera is the one drawn; without a camera the last view stays.
  bool have_camera = false;
  world.query<const Camera3d, const GlobalTransform, Opt<const DistanceFog>>().each(
      [&](const Camera3d& c, const GlobalTransform& g, const DistanceFog* fog) {
        // each() goes on through the remaining matches, so the flag turns away any further
        // cameras.
        if (have_camera) return;
        have_camera = true;
        scene.set_camera({c.fov_y, c.near, c.far, to_mat4f(g.matrix)});
        // Starts from the defaults and is sent even when the camera has no DistanceFog, so
        // settings from an earlier frame do not linger.
        FogDesc f;
        if (fog) {
          f.enabled = true;
          f.color = fog->color;
          f.sun_color = fog->directional_light_color;
          f.sun_exponent = fog->directional_light_exponent;
          f.start = fog->start;
          f.end = fog->end;
        }
        scene.set_fog(f);
      });

  if (const AmbientLight* a = world.resource<AmbientLight>()) scene.set_ambient({a->color, a->brightness});
  // The clear colour and, below, the sample count reach the renderer only when they differ from
  // the value last sent, which SyncState remembers.
  if (const ClearColor* c = world.resource<ClearColor>(); c && !(c->color == st.clear)) {
    st.clear = c->color;
    r.set_clear_color(c->color);
  }
  if (const DirectionalShadowMap* m = world.resource<DirectionalShadowMap>()) scene.set_shadow_map_size(m->size);
  if (const Msaa* m = world.resource<Msaa>(); m && m->samples != st.msaa) {
    st.msaa = m->samples;
    r.set_msaa(m->samples);
  }
}

void sync_scene_system(World& world, Local<SyncState> state) { sync_scene(world, *state); }

void publish_presented_frames(Res<RenderContext> ctx, EventWriter<FramePresented> out, Local<PresentedSeen> seen) {
  if (!ctx->renderer) return;
  const Renderer& r = *ctx->renderer;
  const uint64_t frames = r.frames_presented();
  if (frames <= seen->frames) return;
  const double time = r.last_presented_at();
  const uint64_t n = frames - seen->frames;
  // Several frames may have been presented since the last run, but only the newest time is known,
  // so the others are spaced evenly. Going from 10 frames at 1.00 s to 12 at 1.04 s gives n = 2
  // and a step of 0.02, and events at 1.02 and 1.04. While no frame has been seen yet the step is
  // 0, so each event carries the newest time and an interval of 0.
  const double step = seen->frames == 0 ? 0.0 : (time - seen->time) / double(n);
  for (uint64_t i = 1; i <= n; ++i) out.send(FramePresented{time - step * double(n - i), float(step)});
  *seen = PresentedSeen{frames, time};
}

void add_render_plugin(App& app, Renderer& renderer) {
  // Only a pointer is stored, so the renderer must outlive the app's updates.
  app.insert_resource(RenderContext{&renderer});
  // An Input that is already there is kept, since inserting another would replace it and lose its
  // state.
  if (!app.world().has_resource<window::Input>()) app.insert_resource(window::Input{});
  app.add_event<FramePresented>();
  app.add_systems(Stage::PostUpdate, Label("Render"), system<sync_scene_system>(), system<publish_presented_frames>());
}

void set_window_runner(App& app, window::Window& window, Renderer& renderer) {
  // The loop holds references to the window and the renderer, so both must live until the runner
  // returns.
  app.set_runner([&window, &renderer](App& a) {
    if (!a.world().has_resource<window::Input>()) a.insert_resource(window::Input{});
    FrameStats clock;
    clock.tick();
    while (true) {
      // Fetched afresh on each turn, because a system may have replaced the resource during the
      // last update.
      window::Input& input = *a.world().resource<window::Input>();
      if (!window.pump(input)) return 0;
      renderer.resize(uint32_t(window.width()), uint32_t(window.height()));
      // Wall time, so that game time keeps pace while no frame is drawn.
      a.update(float(clock.tick()));
      // Checked between update and render, so a request to quit ends the loop without drawing
      // another frame. Closing the window instead ends it above with code 0.
      if (auto code = a.exit_code()) return *code;
      // A frame not drawn returns at once; without a pause the loop would spin, running
      // updates microseconds apart, too short for a single-precision game clock to
      // advance by. The pause ends early when the frame in flight reaches the screen.
      if (!renderer.render_frame()) renderer.wait_for_frame(std::chrono::milliseconds(4));
    }
  });
}

}  // namespace korvan::render
