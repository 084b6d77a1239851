/*
 * Takes each count from the instance number a temporary probe entity is given.
 */
#include "render/object_counts.h"

#include <filament/Engine.h>
#include <filament/LightManager.h>
#include <filament/RenderableManager.h>
#include <filament/TransformManager.h>
#include <utils/EntityManager.h>

namespace korvan::render {

FilamentCounts count_filament_objects(filament::Engine& engine) {
  auto& rcm = engine.getRenderableManager();
  auto& tcm = engine.getTransformManager();
  FilamentCounts out;
  const utils::Entity probe = utils::EntityManager::get().create();
  tcm.create(probe);
  // Instance 0 means no component, so numbering starts at 1: with 5 transforms held, the probe
  // gets 6, and 6 - 1 = 5.
  out.transforms = tcm.getInstance(probe).asValue() - 1;
  // Without geometry or culling a renderable needs no bounds and makes nothing in the backend.
  filament::RenderableManager::Builder(0).culling(false).castShadows(false).receiveShadows(false).build(engine, probe);
  out.renderables = rcm.getInstance(probe).asValue() - 1;
  // This destroys only the probe's components; the entity itself goes back to the entity manager
  // separately.
  engine.destroy(probe);
  utils::EntityManager::get().destroy(probe);
  for (uint32_t i = 1; i <= out.renderables; ++i)
    out.primitives += rcm.getPrimitiveCount(filament::RenderableManager::Instance(i));
  out.lights = engine.getLightManager().getComponentCount();
  return out;
}

}  // namespace korvan::render
